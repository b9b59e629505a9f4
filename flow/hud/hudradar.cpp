/*
 * Keeps one frame sprite and a fixed pool of blip sprites for the radar. Load builds the frame and
 * every blip from the block's sprite definitions. An object claims a blip with AddBlip, then moves
 * and colours it each frame with UpdateBlip, and gives it back with RemoveBlip; each call passes
 * the index AddBlip returned together with the object, whose id is checked against the blip's
 * owner. Update places the frame and every blip in use at a centre worked out from the screen's
 * corner, and each blip's own offset inside the frame comes from UpdateBlip. Both Update and
 * UpdateBlip do nothing while the radar is hidden.
 */
#include "hudradar.h"

#include <cmath>

#include "asteroiddef.h"
#include "blocktree.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "hudbar.h"
#include "objectfactory.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"

// The pool starts with empty slots, so until Load gives them sprites AddBlip finds none it can use
// and returns -1.
CHudRadar::CHudRadar() : m_blips(std::make_unique<CBlip[]>(kNumBlips)) {}
CHudRadar::~CHudRadar() = default;

void CHudRadar::Load(const CBlock& block)
{
    // The old frame and blips go before the definitions they were made from are replaced below, so
    // no sprite is left holding a definition that no longer exists.
    m_pFrame.reset();
    for (int32_t i = 0; i < kNumBlips; ++i)
        m_blips[i] = CBlip();
    m_pFrameDef = std::make_unique<CSpriteDef>();
    m_pBlipDef = std::make_unique<CSpriteDef>();
    const CBlock* child = nullptr;
    if (block.FindBlock("frame", child))
        m_pFrameDef->Load(*child, true);
    m_pFrame = std::make_unique<CSpriteInstance>(m_pFrameDef.get(), kFrameLayer);
    if (block.FindBlock("icon", child))
        m_pBlipDef->Load(*child, true);
    const CBlock* instance = nullptr;
    // A missing "iconInst" leaves instance null, and every blip is then created plainly from the
    // icon definition.
    block.FindBlock("iconInst", instance);
    for (int32_t i = 0; i < kNumBlips; ++i)
    {
        auto sprite = std::make_unique<CSpriteInstance>();
        if (instance != nullptr)
            sprite->Load(*instance, m_pBlipDef.get(), kBlipLayerOffset);
        else
            sprite->Create(m_pBlipDef.get(), kBlipLayerOffset);
        // A blip is always an offset from the radar's centre.
        sprite->m_relativePosition = true;
        sprite->Hide();
        if (CRenderSprite* render = sprite->GetRenderSprite())
            render->SetPixelSnap();
        m_blips[i].m_pSprite = std::move(sprite);
    }
}

void CHudRadar::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_pFrame != nullptr)
    {
        if (visible)
            m_pFrame->Show();
        else
            m_pFrame->Hide();
    }
    for (int32_t i = 0; i < kNumBlips; ++i)
    {
        CBlip& blip = m_blips[i];
        if (blip.m_pSprite == nullptr)
            continue;
        if (!visible)
            blip.m_pSprite->Hide();
        else if (blip.m_inUse)
            blip.m_pSprite->Show();
    }
}

void CHudRadar::Update()
{
    if (!m_visible || m_pFrameDef == nullptr)
        return;
    const CVector2 corner = CHudBar::GetViewCorner();
    // The frame's far corner sits kFrameMargin pixels in from the screen's corner: for a corner at
    // (640, 480) and a 100 by 80 frame, the centre is (640 - 52, 480 - 42) = (588, 438).
    m_centreX = static_cast<int32_t>(corner.x) - (m_pFrameDef->m_width / 2 + kFrameMargin);
    m_centreY = static_cast<int32_t>(corner.y) - (m_pFrameDef->m_height / 2 + kFrameMargin);
    const CVector2 centre(static_cast<float>(m_centreX), static_cast<float>(m_centreY));
    m_pFrame->SetPosition(centre, 1.0f, 1.0f);
    for (int32_t i = 0; i < kNumBlips; ++i)
    {
        if (m_blips[i].m_inUse && m_blips[i].m_pSprite != nullptr)
            m_blips[i].m_pSprite->SetPosition(centre, 1.0f, 1.0f);
    }
}

int32_t CHudRadar::AddBlip(const CGameObject& object)
{
    for (int32_t i = 0; i < kNumBlips; ++i)
    {
        CBlip& blip = m_blips[i];
        if (blip.m_inUse || blip.m_pSprite == nullptr)
            continue;
        blip.m_inUse = true;
        blip.m_owner = object.GetId();
        // A reused blip starts at the centre and stays hidden until UpdateBlip shows it, so its
        // previous owner's offset is never drawn.
        blip.m_pSprite->m_offset = CVector2();
        blip.m_pSprite->Hide();
        return i;
    }
    return -1;
}

bool CHudRadar::IsOwnBlip(int32_t index, const CGameObject& object) const
{
    // Checking the owner's id means that an index kept by an object whose blip was removed and
    // handed to another object matches nothing.
    return index >= 0 && index < kNumBlips && m_blips[index].m_inUse && m_blips[index].m_owner == object.GetId();
}

CHudRadar::CBlipStyle CHudRadar::GetBlipStyle(const CGameObject& object)
{
    switch (object.GetKind())
    {
    case OBJECT_KIND_PLAYER_SHIP:
        return {0xFF00FF00u, 2.0f};
    case OBJECT_KIND_STATION:
        return {0xFF00FFFFu, 2.0f};
    case OBJECT_KIND_ENEMY_DRONE:
        return {0xFF540000u, 1.0f};
    case OBJECT_KIND_ENEMY_FIGHTER:
        return {0xFFA80000u, 1.0f};
    case OBJECT_KIND_ASTEROID:
        switch (object.GetConfiguration())
        {
        case ASTEROID_SMALL:
            return {0xFF404040u, 1.0f};
        case ASTEROID_MEDIUM:
            return {0xFF808080u, 1.0f};
        case ASTEROID_LARGE:
        case ASTEROID_EXPLOSIVE:
            return {0xFFC0C0C0u, 1.0f};
        case ASTEROID_WRECK_POD:
        case ASTEROID_DRIVE_POD:
            return {0xFFFA9F00u, 2.0f};
        default:
            // Gems, crew, the aliens' stations and goods, equipment pods.
            return {0xFFFFFF00u, 1.0f};
        }
    default:
        // Motherships, the bosses and the rest.
        return {0xFFFF0000u, 1.0f};
    }
}

void CHudRadar::UpdateBlip(int32_t index, const CGameObject& object)
{
    if (!m_visible || !IsOwnBlip(index, object) || m_pFrameDef == nullptr)
        return;
    CSpriteInstance& sprite = *m_blips[index].m_pSprite;
    // The square world maps onto -1 .. 1 on each axis.
    const float half = static_cast<float>(GetGameContext().GetWorldWidth()) * 0.5f;
    // A world of zero or negative width has no mapping, so the blip keeps its last place.
    if (half <= 0.0f)
        return;
    const CVector2& position = object.GetBody().m_position;
    // In a world 2000 wide, x 1500 gives (1500 - 1000) / 1000 = 0.5. With a 100-pixel frame the
    // offset is then 0.5 * (50 - 8) = 21 pixels right of the centre.
    const float nx = (position.x - half) / half;
    const float ny = (position.y - half) / half;
    sprite.m_offset = CVector2(nx * static_cast<float>(m_pFrameDef->m_width / 2 - kBlipMargin),
                               ny * static_cast<float>(m_pFrameDef->m_height / 2 - kBlipMargin));
    sprite.Show();
    if (CRenderSprite* render = sprite.GetRenderSprite())
    {
        const CBlipStyle style = GetBlipStyle(object);
        render->m_colour = style.m_colour;
        render->m_scaleX = style.m_scale;
        render->m_scaleY = style.m_scale;
    }
}

void CHudRadar::RemoveBlip(int32_t index, const CGameObject& object)
{
    if (!IsOwnBlip(index, object))
        return;
    CBlip& blip = m_blips[index];
    // An owned blip is in use, and AddBlip only hands out blips that have a sprite, so the sprite
    // here is not null.
    blip.m_pSprite->Hide();
    blip.m_inUse = false;
    blip.m_owner = kNoObjectId;
}

int32_t CHudRadar::GetBlipsInUse() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < kNumBlips; ++i)
        count += m_blips[i].m_inUse ? 1 : 0;
    return count;
}

const CSpriteInstance* CHudRadar::GetBlip(int32_t index) const
{
    return index >= 0 && index < kNumBlips ? m_blips[index].m_pSprite.get() : nullptr;
}

bool CHudRadar::IsBlipInUse(int32_t index) const
{
    return index >= 0 && index < kNumBlips && m_blips[index].m_inUse;
}
