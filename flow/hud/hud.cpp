/*
 * Builds and drives the heads-up display of a level from its three parts: the radar, the table of
 * bars and the station icons. Loading gives each parsed block of the file to the bar, radar or
 * icons whose keyword the block's name begins with. Showing, the per-frame update and drawing fan
 * out to those parts. The mission's permission keeps the station's bars and icons hidden. The
 * remaining methods pass the game's bar, icon and radar calls to the part that owns them, and
 * ignore bar indices outside the table.
 */
#include "hud.h"

#include <cstring>

#include "blockfile.h"
#include "blocktree.h"
#include "dataerror.h"
#include "gamecontext.h"
#include "linkedlist.h"
#include "missionstate.h"
#include "textparse.h"

const char* const CHud::kBlockNames[] = {
    "HEALTH_BAR",         "SHIELD_BAR",        "ENERGY_BAR",  "GEM_BAR", "STATION_HEALTH_BAR", "STATION_NGEM_BAR",
    "STATION_RGEM_BAR",   "STATION_VRGEM_BAR", "BATTERY_BAR", "RADAR",   "STATION_ICONS",
};
// The keyword count must equal kNumBlockNames, so that kRadarBlock and kStationIconsBlock index
// the "RADAR" and "STATION_ICONS" entries.
static_assert(sizeof(CHud::kBlockNames) / sizeof(CHud::kBlockNames[0]) == CHud::kNumBlockNames,
              "one keyword per bar, the radar and the station icons");

CHud::CHud()
    : m_pRadar(std::make_unique<CHudRadar>()), m_bars(std::make_unique<CHudBar[]>(kNumBars)),
      m_pStationIcons(std::make_unique<CHudStationIcons>())
{
}

CHud::~CHud() = default;

int32_t CHud::MatchBlockName(const char* name)
{
    if (name == nullptr)
        return -1;
    // A longer name that begins with a keyword is that keyword's block; the first keyword in
    // the table's order wins.
    for (int32_t i = 0; i < kNumBlockNames; ++i)
    {
        const int32_t length = static_cast<int32_t>(std::strlen(kBlockNames[i]));
        // A name shorter than the keyword never matches. For example, "HEALTH_BAR_2" is 12
        // characters long and its first 10 equal "HEALTH_BAR", so it gives 0.
        if (static_cast<int32_t>(std::strlen(name)) >= length && StrNICmp(name, kBlockNames[i], length) == 0)
            return i;
    }
    return -1;
}

void CHud::Load(const char* fileName)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    // A missing name or an unreadable file leaves the display as it was built, with no bar, radar
    // or icon loaded.
    if (fileName == nullptr || !LoadBlockFileChunks(fileName, text, starts))
        return;
    CDataFileScope scope(fileName);
    starts.ResetCursor();
    const char16_t* start = nullptr;
    for (; starts.GetCurrent(start); starts.Next())
    {
        const char16_t* position = start;
        CBlock* block = nullptr;
        // A block that does not parse is left out; the rest of the file is still read.
        if (!ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel))
            continue;
        char name[CBlockNode::kNameAsciiSize] = {};
        block->GetNameAscii(name);
        const int32_t match = MatchBlockName(name);
        // Indices below kNumBars are bar indices, because the table lists the bars first in bar
        // order.
        if (match >= 0 && match < kNumBars)
            m_bars[match].Load(*block);
        else if (match == kRadarBlock)
            m_pRadar->Load(*block);
        else if (match == kStationIconsBlock)
            m_pStationIcons->Load(*block);
        // Every parsed block is freed once its part has read it, including blocks whose name
        // matches no keyword.
        FreeBlock(block);
    }
}

void CHud::SetVisible(bool visible)
{
    m_visible = visible;
    m_pRadar->SetVisible(visible);
    if (visible)
    {
        // Everything is shown first and the station's part is then hidden again when not allowed,
        // so the bars from kFirstStationBar to kLastStationBar end up hidden.
        m_pStationIcons->Show(-1);
        for (int32_t i = 0; i < kNumBars; ++i)
            m_bars[i].Show();
        // The station's part waits until the mission lets the station show on the display.
        if (!GetMissionState().m_permissions.m_stationHudAllowed)
        {
            for (int32_t i = kFirstStationBar; i <= kLastStationBar; ++i)
                m_bars[i].Hide();
            m_pStationIcons->Hide(-1);
        }
    }
    else
    {
        m_pStationIcons->Hide(-1);
        for (int32_t i = 0; i < kNumBars; ++i)
            m_bars[i].Hide();
    }
}

void CHud::Update()
{
    m_pRadar->Update();
    for (int32_t i = 0; i < kNumBars; ++i)
        m_bars[i].Update();
    m_pStationIcons->Update();
    bool anyShown = false;
    // Only icons 0 to 3 count here: the summary shows while any one of them is shown.
    for (int32_t i = 0; i < 4; ++i)
        anyShown = anyShown || m_pStationIcons->IsShown(i);
    m_pStationIcons->SetSummaryVisible(anyShown);
}

void CHud::Draw(int32_t viewX, int32_t viewY)
{
    CGameContext& context = GetGameContext();
    const bool* frozen = context.GetFrozenFlag();
    CGameFlow* flow = context.GetFrontEnd();
    // A missing frozen flag or game flow does not stop drawing; only a set flag or bars switched
    // off do.
    if ((frozen != nullptr && *frozen) || !m_visible || (flow != nullptr && !flow->GetFlags().m_barsEnabled) ||
        !GetMissionState().m_chatWindowDone)
        return;
    // Without a mission controller, no scene check is made.
    if (CGameMissions* missions = context.GetMissionController())
        if (missions->IsScenePlaying())
            return;
    // Only the bars are drawn here; the radar and the station icons are not drawn by this method.
    for (int32_t i = 0; i < kNumBars; ++i)
        m_bars[i].Draw(viewX, viewY, false);
}

CHudBar* CHud::GetBar(int32_t index)
{
    // For example, index 9 (kRadarBlock) gives null, so SetBarValue and ShowBar do nothing and
    // IsBarFlashing returns false.
    return index >= 0 && index < kNumBars ? &m_bars[index] : nullptr;
}

void CHud::SetBarValue(HudBar bar, float maximum, float value)
{
    if (CHudBar* target = GetBar(bar))
        target->SetValue(maximum, value);
}

void CHud::ShowBar(HudBar bar, bool show)
{
    CHudBar* target = GetBar(bar);
    if (target == nullptr)
        return;
    if (show)
        target->Show();
    else
        target->Hide();
}

bool CHud::IsBarFlashing(HudBar bar)
{
    const CHudBar* target = GetBar(bar);
    return target != nullptr && target->IsFlashing();
}

void CHud::ShowStationIcon(int32_t icon, bool show)
{
    if (show)
        m_pStationIcons->Show(icon);
    else
        m_pStationIcons->Hide(icon);
}

void CHud::SetStationIconBlink(int32_t icon, bool blink)
{
    // The icons take the blink flag first and the icon second.
    m_pStationIcons->SetBlink(blink, icon);
}

int32_t CHud::AddRadarBlip(CGameObject& object)
{
    // The returned blip is what UpdateRadarBlip and RemoveRadarBlip are later given, together with
    // the same object.
    return m_pRadar->AddBlip(object);
}

void CHud::UpdateRadarBlip(int32_t blip, CGameObject& object)
{
    m_pRadar->UpdateBlip(blip, object);
}

void CHud::RemoveRadarBlip(int32_t blip, CGameObject& object)
{
    m_pRadar->RemoveBlip(blip, object);
}
