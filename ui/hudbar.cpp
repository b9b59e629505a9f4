/*
 * Runs one heads-up bar. Load or InitPlain sets its size, alarm levels and colours. Show and Hide
 * switch the fill and background flags. SetValue stores the clamped value, and Draw reads it
 * through GetRatio. Each frame, Update re-anchors the bar at the view corner plus m_offset and
 * drives the icon through SetIconVisible and ToggleIcon, while UpdateBlink flips the fill flag
 * instead. ToggleIcon and UpdateBlink time their periods from the same m_lastBlinkTime.
 */
#include "hudbar.h"

#include <cmath>

#include "blocktree.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "renderer.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"
#include "spritemanager.h"

namespace
{
// Bars wait while a chat window waits and while the game flow has them off.
bool MayDraw()
{
    CGameFlow* flow = GetGameContext().GetFrontEnd();
    // A missing front end counts as bars enabled, but the chat window check applies either way.
    return (flow == nullptr || flow->GetFlags().m_barsEnabled) && GetMissionState().m_chatWindowDone;
}

// A size in pixels as the renderer takes it; a negative one draws nothing.
uint32_t PixelSize(float size)
{
    // Truncates toward zero, so 2.9 gives 2, and zero or negative sizes give 0 instead of reaching
    // the unsigned cast.
    return size > 0.0f ? static_cast<uint32_t>(size) : 0u;
}
} // namespace

CVector2 CHudBar::GetViewCorner()
{
    CGameContext& context = GetGameContext();
    const CVector2 view = context.GetCameraPosition();
    // The camera position is floored so the anchor lands on whole pixels: a camera at (10.7, 3.2)
    // on a 640 x 480 screen gives (650, 483).
    return CVector2(std::floor(view.x) + static_cast<float>(context.GetScreenWidth()),
                    std::floor(view.y) + static_cast<float>(context.GetScreenHeight()));
}

CHudBar::CHudBar() = default;
CHudBar::~CHudBar() = default;

void CHudBar::Load(const CBlock& block)
{
    // Loading clears both draw flags and leaves m_shown as it was, so nothing is painted until
    // Show sets the flags again.
    m_drawFill = false;
    m_drawBackground = false;
    const CBlock* iconBlock = nullptr;
    if (block.FindBlock("icon", iconBlock) || block.FindBlock("block", iconBlock))
    {
        // The old instance goes first because it was built from a raw pointer into the definition
        // that the next line replaces.
        m_pIcon.reset();
        m_pIconDef = std::make_unique<CSpriteDef>();
        m_pIconDef->Load(*iconBlock, true);
        m_pIcon = std::make_unique<CSpriteInstance>(m_pIconDef.get(), kIconLayer);
        // A fresh icon starts hidden until Update shows it or blinks it.
        m_iconVisible = false;
        int32_t frame = 0;
        // The start frame is read from the icon's block, not the bar's, and is applied only when
        // the instance has a render sprite.
        if (iconBlock->GetInt("startFrame", frame))
            if (CRenderSprite* sprite = m_pIcon->GetRenderSprite())
                sprite->m_frame = frame;
    }
    block.GetInt("barWidth", m_barWidth);
    block.GetInt("barHeight", m_barHeight);
    block.GetVector2("offset", m_offset);
    block.GetFloat("flashOnLessThan", m_flashOnLessThan);
    block.GetFloat("flashOnGreaterThan", m_flashOnGreaterThan);
    // Load always ends with grey colours, a darker background under a lighter fill, whatever the
    // block holds.
    for (int32_t i = 0; i < 3; ++i)
    {
        m_backgroundColour[i] = 0.37f;
        m_fillColour[i] = 0.62f;
    }
}

void CHudBar::InitPlain()
{
    CGameContext& context = GetGameContext();
    m_barWidth = 5;
    m_barHeight = 50;
    // A level of 0 switches the low alarm off, and the high level of 1 is passed only by a ratio
    // above 1.
    m_flashOnLessThan = 0.0f;
    m_flashOnGreaterThan = 1.0f;
    // Minus the screen size cancels the size that GetViewCorner adds, so the anchor becomes the
    // camera's floored top-left corner.
    m_offset = CVector2(-static_cast<float>(context.GetScreenWidth()), -static_cast<float>(context.GetScreenHeight()));
    for (float& channel : m_backgroundColour)
        channel = 0.06f;
    m_fillColour[0] = 0.0f;
    m_fillColour[1] = 1.0f;
    m_fillColour[2] = 0.0f;
}

void CHudBar::SetValue(float maximum, float value)
{
    m_maximum = maximum;
    // With a maximum of 100, a value of -5 is stored as 0 and 130 as 100.
    m_value = value < 0.0f ? 0.0f : (value > maximum ? maximum : value);
}

void CHudBar::SetPosition(CVector2& point)
{
    if (m_pIcon != nullptr)
    {
        m_pIcon->SetPosition(point, 1.0f, 1.0f);
        // The icon stays at the original point, and only the bar's foot and the caller's point
        // move up.
        point.y -= static_cast<float>(m_pIconDef->m_height);
    }
    m_position = point;
}

void CHudBar::Show()
{
    CGameHud* hud = GetGameContext().GetHud();
    // Without a visible heads-up display, Show changes nothing, and the bar stays hidden until it
    // is shown again.
    if (hud == nullptr || !hud->IsVisible())
        return;
    m_drawFill = true;
    m_drawBackground = true;
    m_shown = true;
}

void CHudBar::Hide()
{
    // Hide also hides the icon. Show leaves the icon for Update to reveal.
    SetIconVisible(false);
    m_drawFill = false;
    m_drawBackground = false;
    m_shown = false;
}

float CHudBar::GetRatio() const
{
    // A zero maximum gives 0 instead of dividing by zero, so Draw paints no fill.
    return m_maximum != 0.0f ? m_value / m_maximum : 0.0f;
}

void CHudBar::SetIconVisible(bool visible)
{
    if (m_pIcon == nullptr)
        return;
    if (visible)
        m_pIcon->Show();
    else
        m_pIcon->Hide();
    m_iconVisible = visible;
}

void CHudBar::ToggleIcon(uint32_t now)
{
    // Unsigned subtraction keeps the test right when the clock wraps. With the last blink at 0,
    // calls at 100 and 260 toggle only at 260.
    if (now - m_lastBlinkTime <= kBlinkPeriod)
        return;
    m_lastBlinkTime = now;
    SetIconVisible(!m_iconVisible);
}

void CHudBar::Update()
{
    if (!MayDraw() || !m_shown)
        return;
    CVector2 point = GetViewCorner() + m_offset;
    // The flag is recomputed each update, so it reflects only the latest ratio.
    m_flashing = false;
    if (m_pIcon != nullptr)
    {
        m_pIcon->SetPosition(point, 1.0f, 1.0f);
        point.y -= static_cast<float>(m_pIconDef->m_height);
    }
    const uint32_t now = GetGameContext().GetGameTime();
    const float ratio = GetRatio();
    // Each alarm level blinks the icon while the value lies past it and shows it otherwise.
    const auto alarm = [&](bool past) {
        if (past)
        {
            m_flashing = true;
            ToggleIcon(now);
        }
        else
        {
            SetIconVisible(true);
        }
    };
    if (m_flashOnLessThan > 0.0f)
        alarm(ratio < m_flashOnLessThan);
    if (m_flashOnGreaterThan > 0.0f)
        alarm(ratio > m_flashOnGreaterThan);
    // With both levels off, the icon is simply kept visible.
    if (m_flashOnLessThan <= 0.0f && m_flashOnGreaterThan <= 0.0f)
        SetIconVisible(true);
    // Each update of a shown bar replaces any position that SetPosition gave.
    m_position = point;
}

void CHudBar::UpdateBlink()
{
    const uint32_t now = GetGameContext().GetGameTime();
    if (now - m_lastBlinkTime > kBlinkPeriod)
    {
        // The phase flips at most once per period: with the last blink at 1000, calls at 1200 and
        // 1251 flip only at 1251.
        m_blinkPhase = !m_blinkPhase;
        m_lastBlinkTime = now;
    }
    // The fill follows the phase on every call, overriding Show. The background flag is untouched,
    // so the empty bar stays while the fill blinks.
    m_drawFill = m_blinkPhase;
}

void CHudBar::Draw(int32_t viewX, int32_t viewY, bool scaled)
{
    if (!MayDraw() || g_pRenderer == nullptr)
        return;
    const float sx = scaled ? g_screenScaleX : 1.0f;
    const float sy = scaled ? g_screenScaleY : 1.0f;
    // The bar stands on its foot, centred on it.
    const float x = m_position.x - static_cast<float>(viewX) - static_cast<float>(m_barWidth / 2);
    float y = m_position.y - static_cast<float>(viewY) - static_cast<float>(m_barHeight);
    // Truncation comes before scaling: an x of 12.7 at scale 1.5 gives 18.
    const int32_t left = static_cast<int32_t>(std::trunc(x) * sx);
    const uint32_t width = PixelSize(static_cast<float>(m_barWidth) * sx);
    if (m_drawBackground)
        g_pRenderer->DrawRectRGBA(left, static_cast<int32_t>(std::trunc(y) * sy), width,
                                  PixelSize(static_cast<float>(m_barHeight) * sy), m_backgroundColour[0],
                                  m_backgroundColour[1], m_backgroundColour[2], 1.0f, false);
    // The filled part grows from the foot.
    const float fill = static_cast<float>(m_barHeight) * GetRatio();
    // This moves y from the bar's top to the fill's top. With a bar height of 50 and a ratio of
    // 0.25 from a top at 100, the fill is 12.5 and y becomes 137.5. That truncates to 137, and the
    // ceiled height of 13 reaches the foot at 150.
    y += static_cast<float>(m_barHeight) - fill;
    if (m_drawFill)
        g_pRenderer->DrawRectRGBA(left, static_cast<int32_t>(std::trunc(y) * sy), width,
                                  PixelSize(std::trunc(std::ceil(fill)) * sy), m_fillColour[0], m_fillColour[1],
                                  m_fillColour[2], 1.0f, false);
}
