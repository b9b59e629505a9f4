// The Direct3D vertex buffer: a device buffer in the managed pool, which a video restart
// releases and makes again under the same object, so its owner keeps the pointer (the
// contents are lost and refilled by the owner's restart callback).
#pragma once

#include "graphicsdevice.h"
#include "vertexbuffer.h"

#include <memory>

class CD3D8Renderer;

class CD3D8VertexBuffer final : public CVertexBuffer
{
public:
    CD3D8VertexBuffer(CD3D8Renderer& renderer, uint32_t size);

    bool Lock(RenderVertex*& vertices) override;
    void Unlock() override;
    bool DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices) override;
    bool Draw(int32_t primitive, uint32_t vertexCount) override;
    bool IsLocked() override { return m_locked; }
    void BeginDraw() override;
    void EndDraw() override;

    // Makes the device buffer of the recorded size; false when the device refuses.
    bool CreateDeviceBuffer(CGraphicsDevice& device);
    // Lets the device buffer go before the device does; the object stays.
    void ReleaseDeviceBuffer();
    bool HasDeviceBuffer() const { return m_buffer != nullptr; }
    uint32_t GetSize() const { return m_size; }

private:
    CD3D8Renderer& m_renderer;
    std::unique_ptr<CDeviceVertexBuffer> m_buffer;
    uint32_t m_size;
    bool m_locked = false;
};
