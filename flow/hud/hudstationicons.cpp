/*
 * Keeps up to six icon sprites, one per frame of a sheet, each with a shown flag and a blink start
 * time. Show, Hide and SetBlink set these flags; Show and Hide also switch the sprite at once.
 * Update, called every frame, turns the flags into visibility: a steady icon is shown each frame
 * or hidden on a shared half-second tick, and a blinking icon flips its sprite every half second
 * on its own phase.
 */
#include "hudstationicons.h"

#include <algorithm>
#include <cstdio>

#include "blocktree.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "hudbar.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"

namespace
{
bool IsGameHudVisible()
{
    CGameHud* hud = GetGameContext().GetHud();
    return hud != nullptr && hud->IsVisible();
}
} // namespace

CHudStationIcons::CHudStationIcons() = default;
CHudStationIcons::~CHudStationIcons() = default;

// Icons past the sheet's frame count have no sprite, so any visibility change on them is ignored.
void CHudStationIcons::SetVisible(CStationIcon& icon, bool visible)
{
    if (icon.m_pIcon == nullptr)
        return;
    if (visible)
        icon.m_pIcon->Show();
    else
        icon.m_pIcon->Hide();
}

bool CHudStationIcons::IsVisible(const CStationIcon& icon)
{
    const CRenderSprite* sprite = icon.m_pIcon != nullptr ? icon.m_pIcon->GetRenderSprite() : nullptr;
    return sprite != nullptr && sprite->IsVisible();
}

void CHudStationIcons::Load(const CBlock& block)
{
    // Dropping the old sprites first means none of them outlives the definition that is replaced
    // next.
    for (CStationIcon& icon : m_icons)
        icon = CStationIcon();
    m_pIconDef = std::make_unique<CSpriteDef>();
    m_pIconDef->Load(block, true);
    int32_t drawPlane = 0;
    int32_t startFrame = 0;
    block.GetInt("drawPlane", drawPlane);
    block.GetInt("startFrame", startFrame);
    // One icon per frame of the sheet, never more than the six the display works on.
    const int32_t count = std::min<int32_t>(m_pIconDef->m_frameCount, kNumIcons);
    for (int32_t i = 0; i < count; ++i)
    {
        CStationIcon& icon = m_icons[i];
        icon.m_pIcon = std::make_unique<CSpriteInstance>(m_pIconDef.get(), drawPlane + kBaseLayer);
        icon.m_pIcon->m_relativePosition = true;
        char key[16];
        std::snprintf(key, sizeof(key), "iconPos%i", static_cast<int>(i));
        CVector2 offset;
        // A missing "iconPos" key leaves the offset as CVector2 was constructed.
        block.GetVector2(key, offset);
        icon.m_pIcon->m_offset = offset;
        if (CRenderSprite* sprite = icon.m_pIcon->GetRenderSprite())
            sprite->m_frame = startFrame + i;
    }
}

void CHudStationIcons::Update()
{
    const CVector2 anchor = CHudBar::GetViewCorner();
    const uint32_t now = GetGameContext().GetGameTime();
    // Unsigned subtraction keeps this right as the clock wraps. With the last tick at 600 and now
    // at 1200, the gap of 600 is over 500, so this is a tick, and the next one comes after 1700.
    const bool tick = now - m_lastToggleTime > kBlinkPeriod;
    if (tick)
        m_lastToggleTime = now;
    for (CStationIcon& icon : m_icons)
    {
        if (icon.m_blinkSince != 0)
            continue;
        // An icon that is neither shown nor blinking is hidden only on a tick. A sprite switched
        // on directly, such as the summary through SetSummaryVisible, therefore stays up until the
        // next tick.
        if (icon.m_shown)
            SetVisible(icon, true);
        else if (tick)
            SetVisible(icon, false);
    }
    for (CStationIcon& icon : m_icons)
    {
        if (icon.m_pIcon == nullptr)
            continue;
        icon.m_pIcon->SetPosition(anchor, 1.0f, 1.0f);
        // A blinking icon that has been hidden keeps still. Each toggle restarts that icon's own
        // count.
        if (icon.m_shown && icon.m_blinkSince != 0 && now - icon.m_blinkSince > kBlinkPeriod)
        {
            icon.m_blinkSince = now;
            SetVisible(icon, !IsVisible(icon));
        }
    }
}

void CHudStationIcons::Show(int32_t index)
{
    // Unlike SetBlink, which marks the icon shown even while the heads-up display is hidden.
    if (!IsGameHudVisible())
        return;
    for (int32_t i = 0; i < kNumIcons; ++i)
    {
        if (index != -1 && index != i)
            continue;
        m_icons[i].m_shown = true;
        SetVisible(m_icons[i], true);
    }
}

void CHudStationIcons::Hide(int32_t index)
{
    for (int32_t i = 0; i < kNumIcons; ++i)
    {
        if (index != -1 && index != i)
            continue;
        m_icons[i].m_shown = false;
        SetVisible(m_icons[i], false);
    }
}

void CHudStationIcons::SetBlink(bool on, int32_t index)
{
    if (index < 0 || index >= kNumIcons)
        return;
    CStationIcon& icon = m_icons[index];
    if (!on)
    {
        icon.m_blinkSince = 0;
        return;
    }
    // Game time 0 would read as not blinking: a blink begun at the very start counts from 1.
    if (icon.m_blinkSince == 0)
        icon.m_blinkSince = std::max<uint32_t>(GetGameContext().GetGameTime(), 1);
    // A blink that is already running keeps its phase when it is switched on again.
    icon.m_shown = true;
}

bool CHudStationIcons::IsShown(int32_t index) const
{
    return index >= 0 && index < kNumIcons && m_icons[index].m_shown;
}

bool CHudStationIcons::IsBlinking(int32_t index) const
{
    return index >= 0 && index < kNumIcons && m_icons[index].m_blinkSince != 0;
}

bool CHudStationIcons::IsIconVisible(int32_t index) const
{
    return index >= 0 && index < kNumIcons && IsVisible(m_icons[index]);
}

int32_t CHudStationIcons::GetIconCount() const
{
    return static_cast<int32_t>(
        std::count_if(std::begin(m_icons), std::end(m_icons), [](const CStationIcon& icon) { return icon.m_pIcon != nullptr; }));
}

void CHudStationIcons::SetSummaryVisible(bool visible)
{
    // Only the sprite changes, not m_shown. If the icon is shown, Update forces it visible again;
    // otherwise Update hides it at the next tick.
    SetVisible(m_icons[kSummaryIcon], visible);
}
