/*
 * Each buffer keeps its vertices in its own vector. Draw and DrawIndexed copy the vertices they
 * cover and hand them to the renderer's RecordDraw. RecordDraw stamps each draw with the texture
 * and mode bound at that moment, so a test sees state and draws in one order. Textures are kept by
 * handle with their pixels until released or restarted.
 */
#include "recordingrenderer.h"

#include <algorithm>
#include <cstdio>

CRecordingVertexBuffer::CRecordingVertexBuffer(CRecordingRenderer& renderer, int32_t id, uint32_t size)
    : m_renderer(renderer), m_id(id), m_vertices(size / sizeof(RenderVertex))
{
}

bool CRecordingVertexBuffer::Lock(RenderVertex*& vertices)
{
    // Scripted refusals are checked first and do not touch m_locked: with m_refuseLocks at 2, two
    // locks fail and the third succeeds.
    if (m_refuseLocks > 0)
    {
        --m_refuseLocks;
        return false;
    }
    // A second Lock without an Unlock between them fails.
    if (m_locked)
        return false;
    m_locked = true;
    vertices = m_vertices.data();
    return true;
}

bool CRecordingVertexBuffer::Draw(int32_t, uint32_t vertexCount)
{
    // A draw while locked is refused and nothing is recorded.
    if (m_locked)
        return false;
    // A count past the buffer is recorded as such, so a test sees the overrun.
    std::vector<RenderVertex> drawn(m_vertices.begin(),
                                    m_vertices.begin() + std::min<size_t>(vertexCount, m_vertices.size()));
    // Asking for 5 vertices from a 3-vertex buffer records 3 copied vertices followed by 2
    // value-initialised ones.
    if (vertexCount > m_vertices.size())
        drawn.resize(vertexCount);
    m_renderer.RecordDraw(m_id, false, std::move(drawn));
    return true;
}

bool CRecordingVertexBuffer::DrawIndexed(int32_t, uint32_t indexCount, int32_t indexSize, const void* indices)
{
    // Only 16-bit indices are accepted; any other index size records nothing.
    if (m_locked || indexSize != INDEXSIZE_16)
        return false;
    std::vector<RenderVertex> drawn;
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        const uint16_t index = static_cast<const uint16_t*>(indices)[i];
        // An index past the buffer records a default vertex instead of reading outside the vector.
        drawn.push_back(index < m_vertices.size() ? m_vertices[index] : RenderVertex{});
    }
    m_renderer.RecordDraw(m_id, true, std::move(drawn));
    return false;
}

CRecordingRenderer::CRecordingRenderer()
{
    // The default render variables are used, except that the renderer never reports fullscreen.
    SetDefaultRenderVars(m_vars);
    m_vars.fullscreen = false;
}

CRecordingRenderer::~CRecordingRenderer()
{
    // The renderer owns every buffer it made. ReleaseVertexBuffer only counts releases, so a
    // released buffer stays usable until the renderer is destroyed.
    for (CRecordingVertexBuffer* buffer : m_buffers)
        delete buffer;
}

bool CRecordingRenderer::CreateTexture(bool, int32_t, int32_t, TextureKind kind, bool linearFilter, int32_t width,
                                       int32_t height, PixelFormat, const void* pixels, const uint32_t*,
                                       TextureHandle& texture)
{
    // With the default of 0, only a zero-width request is refused.
    if (width == m_refusedTextureWidth)
        return false;
    CTexture made;
    made.m_width = width;
    made.m_height = height;
    made.m_kind = kind;
    made.m_linear = linearFilter;
    const auto* source = static_cast<const uint32_t*>(pixels);
    // Whatever the pixel format, the pixels are read as width times height 32-bit values, so a 2x3
    // texture copies 6. The palette is ignored.
    made.m_pixels.assign(source, source + static_cast<size_t>(width) * static_cast<size_t>(height));
    // Handles count up from 0 and are never reused, even after a release or a restart.
    texture = m_nextTexture++;
    m_textures[texture] = std::move(made);
    return true;
}

void CRecordingRenderer::ReleaseTexture(TextureHandle texture)
{
    // Handle -1 is ignored. Any other handle is logged as released even if it is unknown.
    if (texture == -1)
        return;
    m_released.push_back(texture);
    m_textures.erase(texture);
}

void CRecordingRenderer::SetTexture(TextureHandle texture, bool)
{
    m_bound = texture;
    // m_bound is stamped into every later draw until the next SetTexture.
    m_states.push_back("texture " + std::to_string(texture));
}

void CRecordingRenderer::SetTextureModulate()
{
    m_alphaMask = false;
    m_states.push_back("modulate");
}

void CRecordingRenderer::SetTextureAlphaMask()
{
    m_alphaMask = true;
    m_states.push_back("alphamask");
}

void CRecordingRenderer::EnableBlending(BlendFactor source, BlendFactor destination)
{
    m_states.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
}

void CRecordingRenderer::DisableBlending()
{
    m_states.push_back("noblend");
}

void CRecordingRenderer::EnableAlphaTest(AlphaTestFunc func, float reference)
{
    char text[48];
    // %g keeps the reference short: 0.9 is written as "0.9".
    std::snprintf(text, sizeof text, "alphatest %d %g", static_cast<int>(func), static_cast<double>(reference));
    m_states.push_back(text);
}

void CRecordingRenderer::DisableAlphaTest()
{
    m_states.push_back("noalphatest");
}

void CRecordingRenderer::Set2DView(int32_t, int32_t, int32_t x1, int32_t y1)
{
    m_states.push_back("2dview " + std::to_string(x1) + " " + std::to_string(y1));
}

bool CRecordingRenderer::AddTextureRestartCallback(RendererRestartCallback callback, void* user)
{
    // Inserting at the front keeps the newest callback first, which is the order RestartTextures
    // runs them in.
    m_textureCallbacks.insert(m_textureCallbacks.begin(), {callback, user});
    return true;
}

bool CRecordingRenderer::RemoveTextureRestartCallback(RendererRestartCallback callback)
{
    // Only the first match is removed, which is the newest registration of that callback; its user
    // pointer is not compared.
    for (auto it = m_textureCallbacks.begin(); it != m_textureCallbacks.end(); ++it)
        if (it->first == callback)
        {
            m_textureCallbacks.erase(it);
            return true;
        }
    return false;
}

bool CRecordingRenderer::CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer)
{
    // The buffer's id is its index in m_buffers, the number CRecordedSpriteDraw::m_buffer reports.
    auto* made = new CRecordingVertexBuffer(*this, static_cast<int32_t>(m_buffers.size()), size);
    m_buffers.push_back(made);
    buffer = made;
    return true;
}

void CRecordingRenderer::ReleaseVertexBuffer(CVertexBuffer* buffer)
{
    // A null buffer is not counted; no buffer is deleted or removed from m_buffers.
    if (buffer != nullptr)
        ++m_buffersReleased;
}

void CRecordingRenderer::DrawCircle(float x, float y, float radius, const CVector3&)
{
    char text[64];
    std::snprintf(text, sizeof text, "circle %g %g %g", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(radius));
    m_states.push_back(text);
}

void CRecordingRenderer::RestartTextures()
{
    // The textures are forgotten without being logged in m_released, and the handle counter keeps
    // counting.
    m_textures.clear();
    // A copy is iterated, so a callback that adds or removes callbacks cannot disturb the loop;
    // callbacks added meanwhile wait for the next restart.
    const auto callbacks = m_textureCallbacks;
    for (const auto& callback : callbacks)
        callback.first(callback.second);
}

void CRecordingRenderer::RecordDraw(int32_t buffer, bool indexed, std::vector<RenderVertex> vertices)
{
    CRecordedSpriteDraw draw;
    draw.m_buffer = buffer;
    draw.m_texture = m_bound;
    draw.m_alphaMask = m_alphaMask;
    draw.m_indexed = indexed;
    draw.m_vertices = std::move(vertices);
    m_draws.push_back(std::move(draw));
    // The state log gets a marker too, so draws can be placed between the render-state calls
    // around them.
    m_states.push_back(indexed ? "drawindexed" : "draw");
}
