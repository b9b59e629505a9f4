/*
 * Draws one project's payment history as a textured trail. Show stores the rectangle and marks the
 * request; Draw checks the request and the renderer, drops a texture that belongs to an earlier
 * renderer and loads it again. BuildLine then maps the samples into m_vertices, scaled to the back
 * buffer, and the renderer's DrawTrail draws count less one segments through them. m_pTextureOwner
 * ties the texture to the renderer that loaded it, so that only that renderer releases it.
 */
#include "projectgraph.h"

#include <cmath>

#include "research.h"
#include "spritemanager.h"
#include "trailparams.h"

CProjectGraph::CProjectGraph()
{
    LoadTexture();
}

CProjectGraph::~CProjectGraph()
{
    ReleaseTexture();
}

void CProjectGraph::LoadTexture()
{
    // Loads at most once: nothing is done without a renderer or with a texture already held.
    if (g_pRenderer == nullptr || m_texture != -1)
        return;
    TextureHandle texture = -1;
    // On failure m_texture stays -1, and the next Draw tries again.
    if (g_pRenderer->LoadTexture(kTextureFile, true, 0, 0, TEXTUREKIND_OPAQUE, true, texture, nullptr, nullptr))
    {
        m_texture = texture;
        m_pTextureOwner = g_pRenderer;
    }
}

void CProjectGraph::ReleaseTexture()
{
    // A renderer started since then holds no such texture.
    if (m_texture != -1 && g_pRenderer != nullptr && g_pRenderer == m_pTextureOwner)
        g_pRenderer->ReleaseTexture(m_texture);
    m_texture = -1;
    m_pTextureOwner = nullptr;
}

void CProjectGraph::Show(const CVector2& position, const CVector2& size)
{
    m_position = position;
    m_size = size;
    m_visible = true;
}

bool CProjectGraph::BuildLine(const CCostHistory& history, const CVector3& total, int32_t rate, uint32_t start,
                              bool upgrade, float scaleX, float scaleY, int32_t& count)
{
    count = 0;
    const int32_t samples = history.GetCount();
    if (samples <= 1 || rate <= 0)
        return false;
    // The projected length: the time the rest would take at this rate, after the time spent.
    const CCostSample& last = history.GetLast();
    // Both values are truncated, so fractions of a gem do not count. With 60 left at rate 2000,
    // 300 is added to the time already spent.
    const double left = std::trunc(static_cast<double>(CostValue(total))) -
                        std::trunc(static_cast<double>(CostValue(last.m_paid)));
    const double span = left * 10000.0 / static_cast<double>(rate) + static_cast<double>(last.m_time - start);
    const double totalGems = static_cast<double>(total.x) + total.y + total.z;
    if (!(span > 0.0) || !(totalGems > 0.0) || !std::isfinite(span) || !std::isfinite(totalGems))
        return false;
    // The upgrade's line sits a little left of and above the manufacture's.
    const float shiftX = upgrade ? -5.0f : 0.0f;
    const float shiftY = upgrade ? -4.0f : 0.0f;
    for (int32_t i = 0; i < samples; ++i)
    {
        const CCostSample& sample = history.GetSample(i);
        // The sample's share of the projected length: 0 at the start, 1 at the projected end.
        const double along = static_cast<double>(sample.m_time - start) / span;
        const double paid = (static_cast<double>(sample.m_paid.x) + sample.m_paid.y + sample.m_paid.z) / totalGems;
        const float x = m_position.x + static_cast<float>(along * m_size.x) + shiftX;
        // The paid share is subtracted, so the line rises from the bottom-left corner as more is
        // paid.
        const float y = m_position.y - static_cast<float>(paid * m_size.y) + shiftY;
        // Virtual-screen positions are turned into back-buffer positions by the scales passed in.
        m_vertices[static_cast<size_t>(i)] = CVector2(x * scaleX, y * scaleY);
    }
    count = samples;
    return true;
}

void CProjectGraph::Draw(const CCostHistory& history, const CVector3& total, int32_t rate, uint32_t start,
                         bool upgrade)
{
    // A start of 0 draws nothing.
    if (!m_visible || start == 0 || g_pRenderer == nullptr)
        return;
    if (m_pTextureOwner != g_pRenderer)
    {
        // The renderer was started again since the texture was loaded.
        m_texture = -1;
        m_pTextureOwner = nullptr;
    }
    LoadTexture();
    int32_t count = 0;
    if (m_texture == -1 || !BuildLine(history, total, rate, start, upgrade, g_screenScaleX, g_screenScaleY, count))
        return;
    static const CVector2 kNoOffset(0.0f, 0.0f);
    static const CVector3 kUpgradeColour(255.0f, 0.0f, 0.0f);
    static const CVector3 kManufactureColour(0.0f, 255.0f, 0.0f);
    const CVector3& colour = upgrade ? kUpgradeColour : kManufactureColour;
    TrailParams params;
    params.texture = m_texture;
    params.viewTopLeft = &kNoOffset;
    params.width = 3.0f;
    params.startColour = &colour;
    params.endColour = &colour;
    params.startAlpha = 255.0f;
    params.endAlpha = 255.0f;
    // BuildLine succeeded, so count is at least 2 and at least one segment is drawn.
    params.segmentCount = static_cast<uint32_t>(count - 1);
    params.points = m_vertices.data();
    g_pRenderer->DrawTrail(params);
}
