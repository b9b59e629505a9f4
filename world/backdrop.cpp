/*
 * Builds a level's backdrop from a parsed definition: sprite items at listed positions or
 * scattered without overlap, tiled large pictures, and layers of randomly placed stars, each layer
 * given its scroll scale. Build and its helpers take every random value from the shared generator
 * in one fixed order, so the same sequence of draws rebuilds the same backdrop. Update turns each
 * instance by its own per-update step, Show toggles everything, and SetFrameForNode changes the
 * frame of the single marked item. Free, called by Load, Build and the destructor, deletes star
 * sprites, releases their sheets and sets the used layers back to a scroll scale of 1.
 */
#include "backdrop.h"

#include <algorithm>
#include <cmath>

#include "console.h"
#include "gamecontext.h"
#include "mathutil.h"
#include "random.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"
#include "tiledsprite.h"
#include "worldinterface.h"

namespace
{
// The frame rate the turning rates are given for.
constexpr float kFrameRate = 25.0f;
// Bounds closer than this are equal.
constexpr float kSameBound = 0.0001f;

// A value between the bounds in steps of a thousandth; the lower bound when there is no range
// (equal bounds, or an upper one below the lower) to draw from.
float DrawThousandths(float low, float high)
{
    // With low 0.5 and high 1.5 the range is 1000, so the result runs from 0.5 to 1.499. The test
    // !(range >= 1) also catches NaN. When no range exists nothing is drawn, which shifts every
    // later draw.
    const float range = (high - low) * 1000.0f;
    if (!(range >= 1.0f) || range > 32767.0f * 1000.0f)
        return low;
    return low + static_cast<float>(Random() % static_cast<int32_t>(range)) / 1000.0f;
}

// The play rate: the lower bound when the bounds are equal, else a whole step above it.
float DrawPlayRate(float low, float high)
{
    // With low 2 and high 5, Random() % 3 gives 0 to 2, so the result is 2 to 4 after truncation
    // and never reaches high. A range below 1 returns low without a draw.
    if (std::fabs(high - low) < kSameBound)
        return low;
    const float range = high - low;
    if (!(range >= 1.0f) || range > 32767.0f)
        return low;
    return static_cast<float>(static_cast<int32_t>(low + static_cast<float>(Random() % static_cast<int32_t>(range))));
}

void LogOnce(bool& logged, const char* text)
{
    // The flag is set only once text is printed, so a call made before any console exists can
    // still print later. One flag serves every backdrop.
    if (logged || g_pConsole == nullptr)
        return;
    logged = true;
    g_pConsole->PrintText(text);
}

bool g_wideItemLogged = false;
} // namespace

CBackdrop::CBackdrop() = default;

CBackdrop::~CBackdrop()
{
    Free();
}

bool CBackdrop::Load(const CBlock& block, std::string& problem)
{
    // Freeing first means a failed parse leaves an empty backdrop.
    Free();
    CBackdropDef def;
    if (!def.Parse(block, problem))
        return false;
    Build(def);
    return true;
}

void CBackdrop::Build(const CBackdropDef& def)
{
    Free();
    std::vector<int32_t> scattered;
    // Sprite items come first, then tiled pictures, then stars, and the random draws follow that
    // order.
    for (const CBackdropSpriteItem& item : def.m_sprites)
    {
        auto sheet = std::make_unique<CSpriteDef>();
        sheet->LoadFile(item.m_sheet.c_str(), true);
        BuildSpriteItem(item, *sheet, scattered);
        // The sheet is kept in m_defs because each instance holds a pointer to it.
        m_defs.push_back(std::move(sheet));
    }
    for (const CBackdropBigItem& item : def.m_bigSprites)
    {
        auto tiled = std::make_unique<CTiledSpriteDef>();
        tiled->m_def.LoadFile(item.m_sheet.c_str(), true);
        tiled->m_tilesAcross = item.m_tilesAcross;
        tiled->m_tilesDown = item.m_tilesDown;
        tiled->m_firstFrame = item.m_firstFrame;
        tiled->m_displayLayer = item.m_displayLayer;
        tiled->m_tileWidth = tiled->m_def.m_width;
        tiled->m_tileHeight = tiled->m_def.m_height;
        for (const CVector2& at : item.m_positions)
        {
            auto picture = std::make_unique<CTiledSprite>();
            picture->CreateInLayer(tiled.get(), item.m_displayLayer);
            picture->SetPosition(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
            m_tiledSprites.push_back(std::move(picture));
        }
        m_tiledDefs.push_back(std::move(tiled));
    }

    // Item layers 0 to maxLayer share the definition's view scale. Star layers take the layer
    // numbers above them, one per star layer.
    const int32_t maxLayer = def.GetMaxItemLayer();
    if (g_pSpriteManager != nullptr)
        for (int32_t layer = 0; layer <= maxLayer; ++layer)
            g_pSpriteManager->SetLayerScrollScale(static_cast<uint32_t>(layer), def.m_viewScale);

    // Stars lie anywhere in the level's world.
    const int32_t worldWidth = GetGameContext().GetWorldWidth();
    // The guard keeps the modulo below from dividing by zero. Both x and y are drawn modulo the
    // world's width, so stars fill a square of that width.
    const int32_t width = worldWidth > 0 ? worldWidth : 1;
    int32_t layer = maxLayer + 1;
    for (const CBackdropStarLayer& starLayer : def.m_starLayers)
    {
        if (g_pSpriteManager != nullptr)
            g_pSpriteManager->SetLayerScrollScale(static_cast<uint32_t>(layer), starLayer.m_scaleMovement);
        for (const CBackdropStars& stars : starLayer.m_stars)
        {
            SpriteSheetHandle sheet = -1;
            // A star group whose sheet is missing or fails to load is skipped, but its layer still
            // advances.
            if (g_pSpriteManager == nullptr || stars.m_sheet.empty() ||
                !g_pSpriteManager->LoadDefinition(stars.m_sheet.c_str(), true, sheet))
                continue;
            m_starSheets.push_back(sheet);
            for (int32_t i = 0; i < stars.m_numStars; ++i)
            {
                CRenderSprite* star = nullptr;
                if (!g_pSpriteManager->CreateSprite(layer, sheet, star))
                    break;
                star->m_x = static_cast<float>(Random() % width);
                star->m_y = static_cast<float>(Random() % width);
                star->m_frame = stars.m_frame;
                star->m_colour = 0xFFFFFFFFu;
                star->m_scaleX = 1.0f;
                star->m_scaleY = 1.0f;
                m_stars.push_back(star);
            }
        }
        ++layer;
    }
    // With maxLayer 2 and three star layers this gives 6, the count Free later resets.
    m_layerCount = static_cast<int32_t>(def.m_starLayers.size()) + maxLayer + 1;
}

void CBackdrop::BuildSpriteItem(const CBackdropSpriteItem& item, const CSpriteDef& def,
                                std::vector<int32_t>& scattered)
{
    // Half the larger side of a frame: how far the sprite reaches from its centre.
    const int32_t radius = std::max<int32_t>(def.m_width, def.m_height) / 2;
    if (!item.m_randomPlacement)
    {
        for (size_t i = 0; i < item.m_positions.size(); ++i)
        {
            // The marked item is the instance at the first listed position, and its index is the
            // instance count before it is added.
            if (item.m_marked && i == 0)
                m_markedItem = GetInstanceCount();
            AddInstance(item, def, item.m_positions[i], static_cast<float>(radius));
        }
        return;
    }
    // A sprite as wide as the square has nowhere to go inside it.
    const int32_t span = kScatterSize - 2 * radius;
    if (span <= 0)
    {
        LogOnce(g_wideItemLogged, "A backdrop item too large to scatter is left out");
        return;
    }
    for (int32_t n = 0; n < item.m_numInsts; ++n)
    {
        // Each try costs two draws. If every try collides, this instance is dropped, so fewer than
        // m_numInsts may appear.
        for (int32_t attempt = 0; attempt < kPlacementTries; ++attempt)
        {
            // x is drawn before y, each in a statement of its own: the order of a call's
            // arguments is left to the compiler, and a run must repeat whatever built it.
            const int32_t x = Random() % span + radius;
            // Coordinates run from radius to radius + span - 1, which keeps the whole sprite
            // inside the square.
            const int32_t y = Random() % span + radius;
            const CVector2 at(static_cast<float>(x), static_cast<float>(y));
            bool clear = true;
            for (int32_t other : scattered)
            {
                const CItem& placed = m_instances[static_cast<size_t>(other)];
                CVector2 there;
                placed.m_instance->GetPosition(there);
                const float dx = there.x - at.x;
                const float dy = there.y - at.y;
                // Two sprites overlap when their centres are closer than the sum of their radii.
                // Only scattered instances are checked, not those at listed positions.
                if (std::sqrt(dx * dx + dy * dy) < static_cast<float>(radius) + placed.m_radius)
                {
                    clear = false;
                    break;
                }
            }
            if (clear)
            {
                scattered.push_back(GetInstanceCount());
                AddInstance(item, def, at, static_cast<float>(radius));
                break;
            }
        }
    }
}

void CBackdrop::AddInstance(const CBackdropSpriteItem& item, const CSpriteDef& def, const CVector2& at, float radius)
{
    CItem made;
    made.m_radius = radius;
    made.m_instance = std::make_unique<CSpriteInstance>(&def, item.m_displayLayer);
    CSpriteInstance& instance = *made.m_instance;
    instance.SetPosition(at, 1.0f, 1.0f);
    CRenderSprite* sprite = instance.GetRenderSprite();
    int32_t frame = item.m_frame;
    // Draws come in a fixed order: frame (random placement with random frame only), direction,
    // play rate, angle, then width and height scale. A frame count of 0 or 0xFFFF draws no frame.
    if (item.m_randomPlacement && item.m_randomFrame && def.m_frameCount > 0 && def.m_frameCount != 0xFFFF)
        frame = Random() % def.m_frameCount;
    instance.m_forwards = (Random() & 1) != 0;
    instance.m_looping = true;
    instance.m_forceRotate = true;
    const float rate = DrawPlayRate(item.m_playRateLow, item.m_playRateHigh);
    // The play rate is clamped into the int16 field's range.
    instance.m_playRate = static_cast<int16_t>(std::max(-32768.0f, std::min(32767.0f, rate)));
    // The step is in degrees per update: a play rate of 4 running forwards gives 4 × 0.001 × 25 =
    // 0.1, and backwards gives -0.1.
    made.m_turnStep = static_cast<float>(instance.m_playRate) * 0.001f * kFrameRate * (instance.m_forwards ? 1.0f : -1.0f);
    if (item.m_randomPlacement && item.m_randomRotation)
        made.m_angle = static_cast<float>(Random() % 359);
    CVector2 scale = item.m_scaleLow;
    if (item.m_randomPlacement && item.m_randomScale)
    {
        // Width before height, in that order whatever the compiler.
        const float scaleX = DrawThousandths(item.m_scaleLow.x, item.m_scaleHigh.x);
        const float scaleY = DrawThousandths(item.m_scaleLow.y, item.m_scaleHigh.y);
        scale = CVector2(scaleX, scaleY);
    }
    if (sprite != nullptr)
    {
        sprite->m_frame = frame;
        sprite->m_scaleX = scale.x;
        sprite->m_scaleY = scale.y;
        sprite->m_angle = DegreesToRadians(made.m_angle);
    }
    m_instances.push_back(std::move(made));
}

void CBackdrop::Show(bool show)
{
    // Stars and tiled pictures are switched with SetVisible, while instances use Show and Hide.
    for (CRenderSprite* star : m_stars)
        star->SetVisible(show);
    for (const std::unique_ptr<CTiledSprite>& picture : m_tiledSprites)
        picture->SetVisible(show);
    for (CItem& item : m_instances)
        show ? item.m_instance->Show() : item.m_instance->Hide();
}

void CBackdrop::Update()
{
    for (CItem& item : m_instances)
    {
        if (item.m_turnStep == 0.0f)
            continue;
        // Kept within a turn so that the angle never loses its precision.
        item.m_angle = std::fmod(item.m_angle + item.m_turnStep, 360.0f);
        if (CRenderSprite* sprite = item.m_instance->GetRenderSprite())
            sprite->m_angle = DegreesToRadians(item.m_angle);
    }
}

void CBackdrop::SetFrameForNode(int32_t zone, int32_t nodeType)
{
    CSpriteInstance* marked = GetMarkedItem();
    if (marked == nullptr || marked->GetRenderSprite() == nullptr)
        return;
    // Normal and transfer nodes use the zone number itself as the frame. Listed types map to fixed
    // frames, and any other type leaves the frame as it was.
    int32_t frame = zone;
    switch (nodeType)
    {
    case MAP_NODE_NORMAL:
    case MAP_NODE_TRANSFER: frame = zone; break;
    case 3:
    case MAP_NODE_BOSS: frame = kBossFrame; break;
    case MAP_NODE_DANGER:
    case MAP_NODE_DANGER_B:
    case MAP_NODE_GRAVITY_WELL: frame = kDangerFrame; break;
    case MAP_NODE_ALIEN_1:
    case MAP_NODE_ALIEN_2: frame = kAlienFrame; break;
    default: return;
    }
    marked->GetRenderSprite()->m_frame = frame;
}

void CBackdrop::Free()
{
    // Without a sprite manager, the star pointers and sheet handles are only dropped.
    if (g_pSpriteManager != nullptr)
    {
        for (CRenderSprite* star : m_stars)
            g_pSpriteManager->DeleteSprite(star);
        for (SpriteSheetHandle sheet : m_starSheets)
            g_pSpriteManager->ReleaseDefinition(sheet);
        // The layers scroll with the camera again, as they did before the level.
        for (int32_t layer = 0; layer < m_layerCount; ++layer)
            g_pSpriteManager->SetLayerScrollScale(static_cast<uint32_t>(layer), 1.0f);
    }
    m_stars.clear();
    m_starSheets.clear();
    // Zeroing the layer count means a second Free resets no layers.
    m_layerCount = 0;
    m_tiledSprites.clear();
    m_tiledDefs.clear();
    // The instances go before the definitions they draw.
    m_instances.clear();
    m_defs.clear();
    m_markedItem = -1;
}

CSpriteInstance* CBackdrop::GetMarkedItem() const
{
    return GetInstance(m_markedItem);
}

CSpriteInstance* CBackdrop::GetInstance(int32_t index) const
{
    // Out of range, including the -1 of no marked item, gives null.
    if (index < 0 || index >= GetInstanceCount())
        return nullptr;
    return m_instances[static_cast<size_t>(index)].m_instance.get();
}

float CBackdrop::GetTurnStep(int32_t index) const
{
    // Out of range gives 0, the same as an item that does not turn.
    if (index < 0 || index >= GetInstanceCount())
        return 0.0f;
    return m_instances[static_cast<size_t>(index)].m_turnStep;
}
