// The heads-up display: its file read block by block (names matched on their keyword, a block
// that does not parse skipped, a sheet of too few frames giving fewer icons), the radar mapping
// the world onto its frame with blips coloured by what they show and answering only to their
// own objects, the station icons with the display's own summary icon and their blinking, the
// station's part held back until the mission allows it, and the bars drawn only when nothing
// covers the play field. The display runs on a real sprite manager over a recording renderer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "asteroiddef.h"
#include "console.h"
#include "gameobject.h"
#include "hud.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "spriteinstance.h"
#include "testgamecontext.h"

namespace
{
void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Records the filled rectangles the bars draw.
class CRectRenderer final : public CRecordingRenderer
{
public:
    void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float, float, float,
                      bool) override
    {
        m_rects.push_back({x, y, static_cast<int32_t>(width), static_cast<int32_t>(height), red});
    }
    struct CRect
    {
        int32_t x, y, w, h;
        float red;
    };
    std::vector<CRect> m_rects;
};

// An object of any kind (an asteroid's kind as its configuration), where the test puts it.
class CBlipObject final : public CGameObject
{
public:
    CBlipObject(int32_t kind, int32_t configuration, ObjectId id, const CVector2& position)
        : CGameObject(kind), m_configuration(configuration)
    {
        m_header.m_id = id;
        m_body.m_position = position;
    }
    int32_t GetConfiguration() const override { return m_configuration; }
    int32_t m_configuration;
};

// A mission controller whose scene the test starts and stops.
class CSceneMissions final : public CStandInMissions
{
public:
    bool IsScenePlaying() override { return m_scene; }
    bool m_scene = false;
};

class HudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
        m_previousRenderer = g_pRenderer;
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        ASSERT_TRUE(m_sprites.Initialise(&m_renderer));
        g_pRenderer = &m_renderer;
        m_context.m_pHud = &m_hud;
        m_context.m_pMissions = &m_missions;
        m_context.m_pFrontEnd = &m_flow;
        m_context.m_screenWidth = 800;
        m_context.m_screenHeight = 600;
        m_context.m_camera = CVector2(1000.4f, 2000.6f);
        SetMissionState(&m_mission);
        // One sheet of sixteen 16 x 16 frames serves every piece.
        m_sheet = WriteSheet("pieces.spr", 16);
    }
    void TearDown() override
    {
        SetMissionState(nullptr);
        m_hud = CHudHolder();
        m_sprites.Shutdown();
        g_pRenderer = m_previousRenderer;
        g_pConsole = m_previousConsole;
    }

    std::string WriteSheet(const std::string& name, int32_t frames)
    {
        CSpriteSheetSource source;
        source.m_frameWidth = 16;
        source.m_frameHeight = 16;
        CSheetPage page;
        page.m_width = 64;
        page.m_height = 64;
        page.m_pixels.assign(64 * 64, 0xFFFFFFFFu);
        source.m_pages.push_back(page);
        for (int32_t i = 0; i < frames; ++i)
            source.m_frames.push_back({0, static_cast<float>(i / 4) * 0.25f, static_cast<float>(i % 4) * 0.25f});
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteSheetFile(path, source));
        return path;
    }
    std::string Definition(const std::string& sheet, int32_t width, int32_t height, int32_t frames) const
    {
        return "\t\twidth\t" + std::to_string(width) + "\n\t\theight\t" + std::to_string(height) + "\n\t\tnumFrames\t" +
               std::to_string(frames) + "\n\t\tspriteFile\t" + sheet + "\n";
    }
    std::string Bar(const std::string& name, int32_t x, const std::string& extra = "") const
    {
        return name + "\n{\n\ticon\n\t{\n" + Definition(m_sheet, 16, 16, 9) + "\t\tstartFrame\t1\n\t}\n" +
               "\tbarWidth\t8\n\tbarHeight\t40\n\toffset\t" + std::to_string(x) + ", -12\n" + extra + "}\n";
    }
    std::string Radar() const
    {
        return "RADAR\n{\n\tframe\n\t{\n" + Definition(m_sheet, 128, 96, 1) + "\t}\n\ticon\n\t{\n" +
               Definition(m_sheet, 4, 4, 1) + "\t}\n\ticonInst\n\t{\n\t\tinvisible\ttrue\n\t}\n}\n";
    }
    std::string StationIcons(const std::string& sheet, int32_t frames) const
    {
        std::string text = "STATION_ICONS\n{\n" + Definition(sheet, 20, 20, frames);
        for (int32_t i = 0; i < 6; ++i)
            text += "\ticonPos" + std::to_string(i) + "\t" + std::to_string(-118 + 21 * i) + ", -150\n";
        return text + "}\n";
    }
    // Every block the display reads; the bars' names carry a suffix, as a longer name may.
    std::string FullFile() const
    {
        std::string text;
        for (int32_t i = 0; i < CHud::kNumBars; ++i)
            text += Bar(std::string(CHud::kBlockNames[i]) + "_A", -300 + 20 * i,
                        i == 0 ? "\tflashOnLessThan\t0.25\n" : "");
        return text + Radar() + StationIcons(m_sheet, 6);
    }
    CHud& Load(const std::string& text)
    {
        const std::string path = m_folder.File("hud.txt");
        WriteTextFile(path, text);
        m_hud.m_pHud = std::make_unique<CHud>();
        m_hud.m_pHud->Load(path.c_str());
        return *m_hud.m_pHud;
    }
    static const CRenderSprite* Sprite(const CSpriteInstance* instance)
    {
        return instance != nullptr ? instance->GetRenderSprite() : nullptr;
    }

    // The display under test, reached by the context as the game's own.
    struct CHudHolder final : public CStandInHud
    {
        std::unique_ptr<CHud> m_pHud;
        bool IsVisible() override { return m_pHud != nullptr && m_pHud->IsVisible(); }
    };

    // In the working folder: the display's file names its sheets as the game's data does.
    CTempFolder m_folder{CTempFolder::Place::WorkingFolder};
    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CRectRenderer m_renderer;
    CRenderer* m_previousRenderer = nullptr;
    CSpriteManager m_sprites;
    CTestGameContext m_context;
    CHudHolder m_hud;
    CSceneMissions m_missions;
    CStandInGameFlow m_flow;
    CMissionState m_mission;
    std::string m_sheet;
};
} // namespace

TEST_F(HudTest, BlockNamesMatchOnTheirKeyword)
{
    const struct
    {
        const char* name;
        int32_t match;
    } cases[] = {
        {"HEALTH_BAR", 0},           {"health_bar_of_the_ship", 0}, {"STATION_HEALTH_BAR", 4},
        {"STATION_NGEM_BAR2", 5},    {"station_vrgem_bar", 7},      {"BATTERY_BAR", 8},
        {"RADARS", CHud::kRadarBlock}, {"Station_Icons", CHud::kStationIconsBlock}, {"HEALTH", -1},
        {"EFFECT", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, CHud::MatchBlockName(c.name)) << c.name;
}

TEST_F(HudTest, EveryBlockIsReadAndOneThatDoesNotParseIsSkipped)
{
    // A block with a line that is no value line, in the middle of the file.
    std::string text = FullFile();
    const size_t radar = text.find("RADAR");
    text.insert(radar, "GEM_BAR_BROKEN\n{\n\tbarWidth\t99\n\t!oops\n}\n");
    CHud& hud = Load(text);
    EXPECT_EQ(8, hud.GetBar(HUD_BAR_CARGO)->m_barWidth) << "the broken block changed nothing";
    for (int32_t i = 0; i < CHud::kNumBars; ++i)
    {
        EXPECT_TRUE(hud.GetBar(i)->HasIcon()) << "bar " << i;
        EXPECT_EQ(40, hud.GetBar(i)->m_barHeight);
    }
    EXPECT_FLOAT_EQ(0.25f, hud.GetBar(HUD_BAR_HULL)->m_flashOnLessThan);
    EXPECT_EQ(6, hud.GetStationIcons()->GetIconCount());
    EXPECT_EQ(nullptr, hud.GetBar(9));
    EXPECT_EQ(nullptr, hud.GetBar(-1));
}

TEST_F(HudTest, MissingBlocksAndShortSheetsLeaveWorkingEmptyPieces)
{
    // No battery block, and an icon sheet of four frames for the six icons.
    std::string text;
    for (int32_t i = 0; i < HUD_BAR_BATTERY; ++i)
        text += Bar(CHud::kBlockNames[i], -300 + 20 * i);
    text += StationIcons(WriteSheet("four.spr", 4), 4);
    CHud& hud = Load(text);
    const CHudBar& battery = *hud.GetBar(HUD_BAR_BATTERY);
    EXPECT_FALSE(battery.HasIcon());
    EXPECT_EQ(0, battery.m_barWidth);
    EXPECT_EQ(0, battery.m_barHeight);
    CHudStationIcons& icons = *hud.GetStationIcons();
    EXPECT_EQ(4, icons.GetIconCount());
    // Everything still runs on the pieces that are there.
    hud.SetVisible(true);
    hud.ShowStationIcon(5, true);
    hud.SetStationIconBlink(4, true);
    hud.Update();
    hud.Draw(1000, 2000);
    EXPECT_TRUE(icons.IsIconVisible(0));
    EXPECT_FALSE(icons.IsIconVisible(5));
    // No radar block: blips are refused.
    CBlipObject rock(OBJECT_KIND_ASTEROID, ASTEROID_SMALL, 7, CVector2());
    EXPECT_EQ(-1, hud.AddRadarBlip(rock));
}

TEST_F(HudTest, TheStationsPartWaitsUntilTheMissionAllowsIt)
{
    CHud& hud = Load(FullFile());
    m_mission.m_permissions.m_stationHudAllowed = false;
    hud.SetVisible(true);
    for (int32_t i = 0; i < CHud::kNumBars; ++i)
        EXPECT_EQ(i < HUD_BAR_STATION || i > HUD_BAR_STATION_VERY_RARE_GEMS, hud.GetBar(i)->IsShown()) << "bar " << i;
    for (int32_t i = 0; i < CHudStationIcons::kNumIcons; ++i)
        EXPECT_FALSE(hud.GetStationIcons()->IsShown(i)) << "icon " << i;

    m_mission.m_permissions.m_stationHudAllowed = true;
    hud.SetVisible(true);
    for (int32_t i = 0; i < CHud::kNumBars; ++i)
        EXPECT_TRUE(hud.GetBar(i)->IsShown()) << "bar " << i;
    hud.SetVisible(false);
    EXPECT_FALSE(hud.GetBar(HUD_BAR_HULL)->IsShown());
    // Hidden, nothing shows again at the ship's or station's request.
    hud.ShowBar(HUD_BAR_HULL, true);
    hud.ShowStationIcon(0, true);
    EXPECT_FALSE(hud.GetBar(HUD_BAR_HULL)->IsShown());
    EXPECT_FALSE(hud.GetStationIcons()->IsShown(0));
}

TEST_F(HudTest, TheRadarMapsTheWorldOntoItsFrame)
{
    CHud& hud = Load(FullFile());
    hud.SetVisible(true);
    m_context.m_worldWidth = 4096;
    CBlipObject middle(OBJECT_KIND_ASTEROID, ASTEROID_MEDIUM, 1, CVector2(2048.0f, 2048.0f));
    CBlipObject corner(OBJECT_KIND_ASTEROID, ASTEROID_MEDIUM, 2, CVector2(0.0f, 0.0f));
    CBlipObject far(OBJECT_KIND_ASTEROID, ASTEROID_MEDIUM, 3, CVector2(4096.0f, 3072.0f));
    const int32_t a = hud.AddRadarBlip(middle);
    const int32_t b = hud.AddRadarBlip(corner);
    const int32_t c = hud.AddRadarBlip(far);
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    const CHudRadar& radar = *hud.GetRadar();
    EXPECT_FALSE(Sprite(radar.GetBlip(a))->IsVisible()) << "hidden until its first update";
    hud.UpdateRadarBlip(a, middle);
    hud.UpdateRadarBlip(b, corner);
    hud.UpdateRadarBlip(c, far);
    hud.Update();
    // The frame sits 2 pixels inside the screen's bottom-right corner: 128 x 96 round
    // (1000 + 800 - 66, 2000 + 600 - 50).
    EXPECT_EQ(1734, radar.GetCentreX());
    EXPECT_EQ(2550, radar.GetCentreY());
    const CRenderSprite* blipA = Sprite(radar.GetBlip(a));
    const CRenderSprite* blipB = Sprite(radar.GetBlip(b));
    const CRenderSprite* blipC = Sprite(radar.GetBlip(c));
    ASSERT_TRUE(blipA != nullptr && blipB != nullptr && blipC != nullptr);
    EXPECT_TRUE(blipA->IsVisible());
    EXPECT_FLOAT_EQ(1734.0f, blipA->m_x);
    EXPECT_FLOAT_EQ(2550.0f, blipA->m_y);
    // 8 pixels inside the frame: (64 - 8, 48 - 8) up and left of the centre.
    EXPECT_FLOAT_EQ(1734.0f - 56.0f, blipB->m_x);
    EXPECT_FLOAT_EQ(2550.0f - 40.0f, blipB->m_y);
    EXPECT_FLOAT_EQ(1734.0f + 56.0f, blipC->m_x);
    EXPECT_FLOAT_EQ(2550.0f + 20.0f, blipC->m_y);

    // Hidden, the radar hides every blip and shows those in use again.
    hud.SetVisible(false);
    EXPECT_FALSE(blipA->IsVisible());
    hud.SetVisible(true);
    EXPECT_TRUE(blipA->IsVisible());
}

TEST_F(HudTest, BlipsTakeTheirColourAndSizeFromWhatTheyShow)
{
    const struct
    {
        int32_t kind;
        int32_t configuration;
        uint32_t colour;
        float scale;
    } cases[] = {
        {OBJECT_KIND_PLAYER_SHIP, -1, 0xFF00FF00u, 2.0f},
        {OBJECT_KIND_STATION, -1, 0xFF00FFFFu, 2.0f},
        {OBJECT_KIND_ENEMY_DRONE, -1, 0xFF540000u, 1.0f},
        {OBJECT_KIND_ENEMY_FIGHTER, 0, 0xFFA80000u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_SMALL, 0xFF404040u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_MEDIUM, 0xFF808080u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_LARGE, 0xFFC0C0C0u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_EXPLOSIVE, 0xFFC0C0C0u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_WRECK_POD, 0xFFFA9F00u, 2.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_DRIVE_POD, 0xFFFA9F00u, 2.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_NORMAL_GEM, 0xFFFFFF00u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_CREW_MAN, 0xFFFFFF00u, 1.0f},
        {OBJECT_KIND_ASTEROID, ASTEROID_EQUIPMENT_POD, 0xFFFFFF00u, 1.0f},
        {OBJECT_KIND_ENEMY_MOTHERSHIP, 2, 0xFFFF0000u, 1.0f},
        {OBJECT_KIND_DISC_BOSS, 6, 0xFFFF0000u, 1.0f},
        {OBJECT_KIND_WORM, -1, 0xFFFF0000u, 1.0f},
    };
    CHud& hud = Load(FullFile());
    hud.SetVisible(true);
    ObjectId id = 100;
    for (const auto& c : cases)
    {
        CBlipObject object(c.kind, c.configuration, ++id, CVector2(100.0f, 100.0f));
        const CHudRadar::CBlipStyle style = CHudRadar::GetBlipStyle(object);
        EXPECT_EQ(c.colour, style.m_colour) << c.kind << " " << c.configuration;
        EXPECT_FLOAT_EQ(c.scale, style.m_scale);
        const int32_t blip = hud.AddRadarBlip(object);
        hud.UpdateRadarBlip(blip, object);
        const CRenderSprite* sprite = Sprite(hud.GetRadar()->GetBlip(blip));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(c.colour, sprite->m_colour);
        EXPECT_FLOAT_EQ(c.scale, sprite->m_scaleX);
        EXPECT_FLOAT_EQ(c.scale, sprite->m_scaleY);
        hud.RemoveRadarBlip(blip, object);
    }
}

TEST_F(HudTest, ABlipAnswersOnlyToItsOwnObject)
{
    CHud& hud = Load(FullFile());
    hud.SetVisible(true);
    CBlipObject first(OBJECT_KIND_ASTEROID, ASTEROID_SMALL, 11, CVector2());
    CBlipObject second(OBJECT_KIND_ASTEROID, ASTEROID_SMALL, 12, CVector2());
    const int32_t blip = hud.AddRadarBlip(first);
    ASSERT_EQ(0, blip);
    // Another object (one whose header still holds an old index) touches nothing.
    hud.UpdateRadarBlip(blip, second);
    EXPECT_FALSE(Sprite(hud.GetRadar()->GetBlip(blip))->IsVisible());
    hud.RemoveRadarBlip(blip, second);
    EXPECT_TRUE(hud.GetRadar()->IsBlipInUse(blip));
    // Freed once by its owner; freeing again, or -1, does nothing.
    hud.RemoveRadarBlip(blip, first);
    EXPECT_FALSE(hud.GetRadar()->IsBlipInUse(blip));
    const int32_t again = hud.AddRadarBlip(second);
    EXPECT_EQ(blip, again) << "the freed blip is taken first";
    hud.RemoveRadarBlip(blip, first);
    hud.RemoveRadarBlip(-1, second);
    EXPECT_TRUE(hud.GetRadar()->IsBlipInUse(again));

    // All 500 in use: the next object gets none.
    for (int32_t i = 1; i < CHudRadar::kNumBlips; ++i)
        ASSERT_EQ(i, hud.AddRadarBlip(first));
    EXPECT_EQ(-1, hud.AddRadarBlip(first));
    EXPECT_EQ(CHudRadar::kNumBlips, hud.GetRadar()->GetBlipsInUse());
}

TEST_F(HudTest, StationIconsBlinkAndTheSummaryFollowsTheFirstFour)
{
    CHud& hud = Load(FullFile());
    hud.SetVisible(true);
    CHudStationIcons& icons = *hud.GetStationIcons();
    hud.ShowStationIcon(-1, false);
    hud.Update();
    EXPECT_FALSE(icons.IsIconVisible(CHudStationIcons::kSummaryIcon));
    for (int32_t icon : {0, 1, 2, 3})
    {
        hud.ShowStationIcon(icon, true);
        hud.Update();
        EXPECT_TRUE(icons.IsIconVisible(CHudStationIcons::kSummaryIcon)) << "icon " << icon;
        hud.ShowStationIcon(icon, false);
        hud.Update();
        EXPECT_FALSE(icons.IsIconVisible(CHudStationIcons::kSummaryIcon)) << "icon " << icon;
    }
    // Icon 4 is not one of the station's own.
    hud.ShowStationIcon(4, true);
    hud.Update();
    EXPECT_FALSE(icons.IsIconVisible(CHudStationIcons::kSummaryIcon));

    // Blinking toggles once more than 500 ms of game time have passed.
    m_context.m_gameTime = 1000;
    hud.SetStationIconBlink(4, true);
    std::vector<uint32_t> toggles;
    bool visible = icons.IsIconVisible(4);
    for (uint32_t t = 1000; t <= 3000; t += 100)
    {
        m_context.m_gameTime = t;
        hud.Update();
        if (icons.IsIconVisible(4) != visible)
            toggles.push_back(t);
        visible = icons.IsIconVisible(4);
    }
    EXPECT_EQ((std::vector<uint32_t>{1600, 2200, 2800}), toggles);
    // Stopped, it stays as it was and then shows steadily.
    hud.SetStationIconBlink(4, false);
    EXPECT_FALSE(icons.IsBlinking(4));
    EXPECT_FALSE(icons.IsIconVisible(4));
    hud.Update();
    EXPECT_TRUE(icons.IsIconVisible(4));
}

TEST_F(HudTest, BarsAreDrawnOnlyWhileNothingCoversThePlayField)
{
    CHud& hud = Load(FullFile());
    const auto drawn = [&]() {
        m_renderer.m_rects.clear();
        hud.Update();
        hud.Draw(1000, 2000);
        return m_renderer.m_rects.size();
    };
    EXPECT_EQ(0u, drawn()) << "hidden";
    hud.SetVisible(true);
    for (int32_t i = 0; i < CHud::kNumBars; ++i)
        hud.SetBarValue(static_cast<HudBar>(i), 100.0f, 50.0f);
    EXPECT_EQ(2u * CHud::kNumBars, drawn()) << "background and fill of every bar";
    // The hull bar, half full: 40 high standing on its icon, the lower 20 filled.
    const CRectRenderer::CRect& background = m_renderer.m_rects[0];
    const CRectRenderer::CRect& fill = m_renderer.m_rects[1];
    EXPECT_EQ(800 - 300 - 4, background.x);
    EXPECT_EQ(600 - 12 - 16 - 40, background.y);
    EXPECT_EQ(40, background.h);
    EXPECT_EQ(20, fill.h);
    EXPECT_EQ(background.y + 20, fill.y);
    EXPECT_NEAR(0.37f, background.red, 0.001f);
    EXPECT_NEAR(0.62f, fill.red, 0.001f);

    m_context.m_worldFrozen = true;
    EXPECT_EQ(0u, drawn()) << "docked";
    m_context.m_worldFrozen = false;
    m_missions.m_scene = true;
    EXPECT_EQ(0u, drawn()) << "a scene plays";
    m_missions.m_scene = false;
    m_mission.m_chatWindowDone = false;
    EXPECT_EQ(0u, drawn()) << "a chat window waits";
    m_mission.m_chatWindowDone = true;
    m_flow.GetFlags().m_barsEnabled = false;
    EXPECT_EQ(0u, drawn()) << "the game flow has the bars off";
    m_flow.GetFlags().m_barsEnabled = true;
    // The ship hides its shield bar: one bar fewer.
    hud.ShowBar(HUD_BAR_SHIELD, false);
    EXPECT_EQ(2u * (CHud::kNumBars - 1), drawn());
    EXPECT_FALSE(hud.IsBarFlashing(HUD_BAR_HULL));
    hud.SetBarValue(HUD_BAR_HULL, 100.0f, 10.0f);
    hud.Update();
    EXPECT_TRUE(hud.IsBarFlashing(HUD_BAR_HULL));
}
