/*
 * Records the batch calls instead of drawing them. BeginBatch stores the texture and flags in
 * m_open. ReserveBatchVertices hands out slots of a fixed store. FlushBatch copies the used slots,
 * with m_open's texture and flags, into m_batches. The other drawing calls become short texts in
 * m_calls. LoadTexture succeeds only for paths AddTexture registered, and each refusal flag makes
 * its step fail.
 */
#include "batchrenderer.h"

CBatchRenderer::CBatchRenderer(int32_t width, int32_t height)
{
    m_vars.width = width;
    m_vars.height = height;
    // Makes both input queues, with 128 as the size passed, so a test can queue key and mouse
    // input.
    m_keyQueue.Create(128);
    m_mouseEvents.Create(128);
}

bool CBatchRenderer::BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive)
{
    ++m_batchesBegun;
    // A null texture is recorded as -1, which never matches the default m_refusedTexture of -2; a
    // test that sets -1 refuses untextured batches.
    const TextureHandle handle = texture != nullptr ? *texture : -1;
    if (m_refuseBegin || handle == m_refusedTexture)
        return false;
    // Starting from a fresh batch clears the previous flags and vertices, and resetting m_used
    // drops slots reserved but never flushed.
    m_open = CRecordedBatch();
    m_open.m_texture = handle;
    m_open.m_alphaBlend = alphaBlend;
    m_open.m_alphaTest = alphaTest;
    m_open.m_additive = additive;
    m_used = 0;
    m_begun = true;
    return true;
}

bool CBatchRenderer::ReserveBatchVertices(uint32_t count, RenderVertex*& vertices)
{
    // A count larger than the whole store could not fit even after a flush, so it is refused
    // outright, as is any reservation before a BeginBatch succeeded.
    if (m_refuseReserve || !m_begun || count > kBatchVertices)
        return false;
    // As the real batch does: a full batch is drawn as a triangle list first.
    if (kBatchVertices - m_used < count && !FlushBatch(false))
        return false;
    // Example: with 1000 slots used and 30 asked, only 20 are left, so the 1000 are flushed as a
    // list and these 30 start at slot 0; a refused flush fails the reservation and keeps the
    // stored vertices.
    vertices = m_store + m_used;
    m_used += count;
    return true;
}

bool CBatchRenderer::FlushBatch(bool strip)
{
    // Counted before any early return, so m_flushes counts calls, including refused and empty
    // ones.
    ++m_flushes;
    if (m_refuseFlush)
        return false;
    // An empty flush records nothing, so every recorded batch holds at least one vertex.
    if (m_used == 0)
        return true;
    // Copies m_open rather than moving it, so vertices reserved after a mid-batch flush are
    // recorded under the same texture and flags.
    CRecordedBatch batch = m_open;
    batch.m_strip = strip;
    batch.m_vertices.assign(m_store, m_store + m_used);
    m_batches.push_back(batch);
    m_used = 0;
    return true;
}

bool CBatchRenderer::LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                                 bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height)
{
    // Recorded before the lookup, so failed loads show in m_loads too.
    m_loads.push_back({path, noCompress, wrapS, wrapT, kind, linearFilter});
    const auto file = m_files.find(path);
    if (file == m_files.end())
    {
        texture = -1;
        return false;
    }
    // Handles start at 1 and rise only on a successful load.
    texture = m_nextTexture++;
    m_loaded[texture] = path;
    if (width != nullptr)
        *width = file->second.m_width;
    if (height != nullptr)
        *height = file->second.m_height;
    return true;
}

void CBatchRenderer::ReleaseTexture(TextureHandle texture)
{
    m_released.push_back(texture);
}

void CBatchRenderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_calls.push_back("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height));
}

void CBatchRenderer::SetPerspective(int32_t width, int32_t height)
{
    m_calls.push_back("perspective " + std::to_string(width) + " " + std::to_string(height));
}

void CBatchRenderer::Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_calls.push_back("2dview " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
                      std::to_string(y1));
}

void CBatchRenderer::DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green,
                                  float blue, float alpha, bool alphaBlend)
{
    // Only exactly opaque black is written as "black"; any other colour is "colour", and " blend"
    // is appended when alpha blending is asked.
    m_calls.push_back("rect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height) + (red == 0.0f && green == 0.0f && blue == 0.0f && alpha == 1.0f
                                                    ? " black"
                                                    : " colour") +
                      (alphaBlend ? " blend" : ""));
}

void CBatchRenderer::AddTexture(const std::string& path, int32_t width, int32_t height)
{
    // Registering the same path again replaces its size.
    m_files[path] = CTextureFile{width, height};
}

std::vector<RenderVertex> CBatchRenderer::AllVertices() const
{
    std::vector<RenderVertex> all;
    // Batches are kept in flush order, so the vertices come out in drawing order.
    for (const CRecordedBatch& batch : m_batches)
        all.insert(all.end(), batch.m_vertices.begin(), batch.m_vertices.end());
    return all;
}

void CBatchRenderer::DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t, bool alphaBlend)
{
    // The colour argument is unnamed and never recorded.
    m_calls.push_back("fill " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                      std::to_string(height) + (alphaBlend ? " blend" : ""));
}
