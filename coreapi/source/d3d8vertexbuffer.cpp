/*
 * Vertex buffers for the Direct3D renderer, and the renderer's bookkeeping for them. The renderer
 * lists every buffer it makes. On a restart each listed buffer loses its device storage, and the
 * shared index buffer and the batch buffer are freed. Restoring makes the index buffer, gives
 * every listed buffer new storage, makes a new batch buffer and then runs the restart callbacks.
 * Draws apply the recorded texture stages, bind the buffer and draw from vertex 0; indexed draws
 * first copy their indices into the one shared 16-bit index buffer, which grows to fit.
 */
#include "d3d8vertexbuffer.h"

#include "d3d8renderer.h"

#include <algorithm>
#include <new>

namespace
{
DevicePrimitive PrimitiveOf(int32_t primitive)
{
    // Any code other than the strip draws as a triangle list.
    return primitive == PRIMITIVE_TRIANGLE_STRIP ? DevicePrimitive::TriangleStrip : DevicePrimitive::TriangleList;
}

uint32_t PrimitiveCount(int32_t primitive, uint32_t count)
{
    // A strip of n vertices makes n - 2 triangles (6 gives 4), and fewer than 3 vertices give 0. A
    // list drops leftover vertices: 10 gives 3.
    if (primitive == PRIMITIVE_TRIANGLE_STRIP)
        return count >= 2 ? count - 2 : 0;
    return count / 3;
}

// The batch store: 1,020 vertices.
constexpr uint32_t kBatchBufferSize = CRendererCore::kBatchVertices * sizeof(RenderVertex);
} // namespace

// The size is in bytes; there is no device storage until CreateDeviceBuffer runs.
CD3D8VertexBuffer::CD3D8VertexBuffer(CD3D8Renderer& renderer, uint32_t size) : m_renderer(renderer), m_size(size) {}

bool CD3D8VertexBuffer::CreateDeviceBuffer(CGraphicsDevice& device)
{
    // Called again on each restore, where the new buffer replaces whatever the pointer held.
    m_buffer = device.CreateVertexBuffer(m_size, CD3D8Renderer::kRenderVertexFormat);
    return m_buffer != nullptr;
}

void CD3D8VertexBuffer::ReleaseDeviceBuffer()
{
    m_buffer.reset();
    // The lock ended with the buffer, so the flag is cleared with it.
    m_locked = false;
}

bool CD3D8VertexBuffer::Lock(RenderVertex*& vertices)
{
    void* data = nullptr;
    if (!m_buffer || !m_buffer->Lock(data))
        return false;
    // On failure the caller's pointer is left as it was.
    vertices = static_cast<RenderVertex*>(data);
    m_locked = true;
    return true;
}

void CD3D8VertexBuffer::Unlock()
{
    if (m_buffer)
        m_buffer->Unlock();
    m_locked = false;
}

bool CD3D8VertexBuffer::Draw(int32_t primitive, uint32_t vertexCount)
{
    CGraphicsDevice* device = m_renderer.GetDevice();
    if (device == nullptr || !m_buffer)
        return false;
    // The stages are applied at each draw, so mode changes since the last draw take effect here.
    m_renderer.ApplyTextureStages();
    device->SetStreamSource(m_buffer.get(), sizeof(RenderVertex));
    device->DrawPrimitive(PrimitiveOf(primitive), 0, PrimitiveCount(primitive, vertexCount));
    return true;
}

bool CD3D8VertexBuffer::DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices)
{
    CGraphicsDevice* device = m_renderer.GetDevice();
    if (device == nullptr || !m_buffer)
        return false;
    m_renderer.ApplyTextureStages();
    // A refused index upload fails the draw before anything is bound or drawn.
    if (!m_renderer.SetSharedIndices(indexCount, indexSize, indices))
        return false;
    device->SetStreamSource(m_buffer.get(), sizeof(RenderVertex));
    // The vertex range given is the whole buffer: its byte size over the vertex size.
    device->DrawIndexedPrimitive(PrimitiveOf(primitive), 0, m_size / sizeof(RenderVertex), 0,
                                 PrimitiveCount(primitive, indexCount));
    // No caller uses the result.
    return false;
}

void CD3D8VertexBuffer::BeginDraw()
{
    // Only the vertex format is set, so EndDraw has nothing to undo.
    if (CGraphicsDevice* device = m_renderer.GetDevice())
        device->SetVertexFormat(CD3D8Renderer::kRenderVertexFormat);
}

void CD3D8VertexBuffer::EndDraw() {}

// The renderer's side: making and releasing buffers, the shared index buffer, the batch
// store and the restart steps.

bool CD3D8Renderer::CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer)
{
    if (!m_device)
        return false;
    // With nothrow, a failed allocation yields null instead of throwing; if the device buffer
    // fails, made deletes the object, so it never enters the list.
    std::unique_ptr<CD3D8VertexBuffer> made(new (std::nothrow) CD3D8VertexBuffer(*this, size));
    if (!made || !made->CreateDeviceBuffer(*m_device))
        return false;
    // Listed before ownership passes to the caller, so a restart makes its storage again until
    // ReleaseVertexBuffer.
    m_vertexBuffers.push_back(made.get());
    buffer = made.release();
    return true;
}

void CD3D8Renderer::ReleaseVertexBuffer(CVertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    auto* d3dBuffer = static_cast<CD3D8VertexBuffer*>(buffer);
    // A buffer missing from the list is still deleted.
    const auto found = std::find(m_vertexBuffers.begin(), m_vertexBuffers.end(), d3dBuffer);
    if (found != m_vertexBuffers.end())
        m_vertexBuffers.erase(found);
    delete d3dBuffer;
}

bool CD3D8Renderer::StartVertexBufferManager()
{
    return RestoreVertexBuffers();
}

bool CD3D8Renderer::RestoreVertexBuffers()
{
    if (!m_device)
        return false;
    m_indexBuffer = m_device->CreateIndexBuffer(kSharedIndices * sizeof(uint16_t));
    if (!m_indexBuffer)
        return false;
    m_indexCapacity = kSharedIndices;
    // The first failure returns at once, leaving later buffers without storage and skipping the
    // batch buffer and the callbacks.
    for (CD3D8VertexBuffer* buffer : m_vertexBuffers)
        if (!buffer->CreateDeviceBuffer(*m_device))
            return false;
    CVertexBuffer* batch = nullptr;
    // The batch buffer is made through CreateVertexBuffer and so is listed too;
    // ReleaseSharedBuffers deletes it and takes it off the list, so a restore never finds an old
    // one there.
    if (!CreateVertexBuffer(kBatchBufferSize, batch))
        return false;
    m_batchBuffer = static_cast<CD3D8VertexBuffer*>(batch);
    m_batchStore = nullptr;
    // Runs last, once every buffer has storage again, so the callbacks can refill the contents.
    RunVertexBufferRestartCallbacks();
    return true;
}

void CD3D8Renderer::StopVertexBufferManager()
{
    ReleaseVertexBuffersForRestart();
}

void CD3D8Renderer::ReleaseVertexBuffersForRestart()
{
    for (CD3D8VertexBuffer* buffer : m_vertexBuffers)
        buffer->ReleaseDeviceBuffer();
    // The listed buffer objects stay alive; only the shared buffers are freed.
    ReleaseSharedBuffers();
}

void CD3D8Renderer::ReleaseSharedBuffers()
{
    if (m_batchBuffer != nullptr)
    {
        ReleaseVertexBuffer(m_batchBuffer);
        m_batchBuffer = nullptr;
    }
    m_batchStore = nullptr;
    m_indexBuffer.reset();
    m_indexCapacity = 0;
}

bool CD3D8Renderer::SetSharedIndices(uint32_t count, int32_t indexSize, const void* indices)
{
    // More indices than any vertex buffer could use is a caller's mistake, refused before the
    // buffer's size is worked out.
    constexpr uint32_t kMostIndices = 1u << 20;
    if (!m_device || count == 0 || count > kMostIndices || indices == nullptr)
        return false;
    // Tiled trails and long beams need more than the 340 indices the buffer starts with: it
    // grows to what the draw needs rather than be written past its end.
    if (count > m_indexCapacity || !m_indexBuffer)
    {
        // Sized to exactly count indices, so 500 indices give a 1,000-byte buffer. Here the
        // capacity only grows.
        std::unique_ptr<CDeviceIndexBuffer> larger = m_device->CreateIndexBuffer(count * sizeof(uint16_t));
        if (!larger)
            return false;
        m_indexBuffer = std::move(larger);
        m_indexCapacity = count;
    }
    uint16_t* target = nullptr;
    if (!m_indexBuffer->Lock(target))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        // 8-bit indices are widened; any size code other than 8 or 32 is read as 16-bit.
        switch (indexSize)
        {
        case INDEXSIZE_8: target[i] = static_cast<const uint8_t*>(indices)[i]; break;
        case INDEXSIZE_32: target[i] = static_cast<uint16_t>(static_cast<const uint32_t*>(indices)[i]); break;
        default: target[i] = static_cast<const uint16_t*>(indices)[i]; break;
        }
    }
    m_indexBuffer->Unlock();
    // Bound again on every call, since the buffer may have just been replaced.
    m_device->SetIndices(m_indexBuffer.get());
    return true;
}

void CD3D8Renderer::LockBatchStore()
{
    RenderVertex* store = nullptr;
    // The store is null when there is no batch buffer or the lock fails, so users must check it.
    m_batchStore = m_batchBuffer != nullptr && m_batchBuffer->Lock(store) ? store : nullptr;
}

void CD3D8Renderer::UnlockBatchStore()
{
    if (m_batchBuffer != nullptr)
        m_batchBuffer->Unlock();
    m_batchStore = nullptr;
}

void CD3D8Renderer::DrawBatchStore(bool strip, uint32_t count)
{
    if (m_batchBuffer == nullptr)
        return;
    m_batchBuffer->BeginDraw();
    m_batchBuffer->Draw(strip ? PRIMITIVE_TRIANGLE_STRIP : PRIMITIVE_TRIANGLE_LIST, count);
}

// The first argument is ignored; the draw is always a triangle list.
void CD3D8Renderer::DrawBatchStoreIndexed(uint32_t, const uint16_t* indices, uint32_t indexCount)
{
    if (m_batchBuffer == nullptr)
        return;
    m_batchBuffer->BeginDraw();
    m_batchBuffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, indexCount, INDEXSIZE_16, indices);
}
