/*
 * Implements the scripted adapter as a system, a device, and the device's textures, buffers and
 * surfaces, all reading their answers from one CGraphicsScript and writing their record into it by
 * reference. The CScriptedGraphics constructor installs a factory that makes a CScriptedSystem.
 * That system makes devices, and the devices make resources. Each resource counts itself alive in
 * the script for as long as it exists. Draw calls copy the vertex bytes or indices that the bound
 * stream or index buffer holds at that moment, so a test can inspect what was drawn after the
 * frame.
 */
#include "scriptedgraphics.h"

#include <algorithm>
#include <cstring>

namespace
{
// The colour every captured front buffer holds.
constexpr uint32_t kCapturedColour = 0xFF336699u;

// CPU memory stands in for a texture, and Lock hands out those bytes, so whatever the renderer
// writes stays readable. With a format of 4 bytes, a 16 by 8 texture has a pitch of 64 and holds
// 512 bytes.
class CScriptedTexture final : public CDeviceTexture
{
public:
    CScriptedTexture(CGraphicsScript& script, int32_t width, int32_t height, SurfaceFormat format)
        : m_script(script), m_bytes(static_cast<size_t>(width) * height * GetSurfaceFormatBytes(format))
    {
        // Paired with the decrement in the destructor, texturesAlive returns to zero only once
        // every texture made has been destroyed.
        ++m_script.texturesAlive;
        m_pitch = width * GetSurfaceFormatBytes(format);
    }
    ~CScriptedTexture() override { --m_script.texturesAlive; }
    bool Lock(CLockedRect& rect) override
    {
        rect.bits = m_bytes.data();
        rect.pitch = m_pitch;
        return true;
    }
    void Unlock() override {}

private:
    CGraphicsScript& m_script;
    int32_t m_pitch = 0;
    std::vector<uint8_t> m_bytes;
};

class CScriptedVertexBuffer final : public CDeviceVertexBuffer
{
public:
    // Bytes() is what DrawPrimitive copies from once this buffer is bound with SetStreamSource.
    CScriptedVertexBuffer(CGraphicsScript& script, uint32_t size) : m_script(script), m_bytes(size)
    {
        ++m_script.vertexBuffersAlive;
    }
    ~CScriptedVertexBuffer() override { --m_script.vertexBuffersAlive; }
    bool Lock(void*& data) override
    {
        data = m_bytes.data();
        return true;
    }
    void Unlock() override {}
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    CGraphicsScript& m_script;
    std::vector<uint8_t> m_bytes;
};

class CScriptedIndexBuffer final : public CDeviceIndexBuffer
{
public:
    // Holds size / 2 sixteen-bit indices, so an odd size drops its last byte (7 bytes give 3
    // indices). The requested byte count is still recorded as given.
    CScriptedIndexBuffer(CGraphicsScript& script, uint32_t size) : m_script(script), m_indices(size / 2)
    {
        ++m_script.indexBuffersAlive;
        m_script.indexBufferSizes.push_back(size);
    }
    ~CScriptedIndexBuffer() override { --m_script.indexBuffersAlive; }
    bool Lock(uint16_t*& indices) override
    {
        indices = m_indices.data();
        return true;
    }
    void Unlock() override {}
    const std::vector<uint16_t>& Indices() const { return m_indices; }

private:
    CGraphicsScript& m_script;
    std::vector<uint16_t> m_indices;
};

class CScriptedSurface final : public CDeviceSurface
{
public:
    // Pixels are 32-bit, so the pitch is four bytes per pixel: a 640 wide surface has a pitch of
    // 2560.
    CScriptedSurface(int32_t width, int32_t height) : m_width(width), m_pixels(static_cast<size_t>(width) * height) {}
    bool Lock(CLockedRect& rect) override
    {
        rect.bits = m_pixels.data();
        rect.pitch = m_width * 4;
        return true;
    }
    void Unlock() override {}
    void Fill(uint32_t colour) { std::fill(m_pixels.begin(), m_pixels.end(), colour); }

private:
    int32_t m_width;
    std::vector<uint32_t> m_pixels;
};

class CScriptedDevice final : public CGraphicsDevice
{
public:
    explicit CScriptedDevice(CGraphicsScript& script) : m_script(script) { ++m_script.devicesAlive; }
    ~CScriptedDevice() override { --m_script.devicesAlive; }

    // Each call consumes the next scripted answer; see Next for what happens once the queue is
    // empty.
    DeviceState TestCooperativeLevel() override { return Next(m_script.cooperativeLevels); }
    uint32_t GetMaxTextureStages() override { return m_script.maxTextureStages; }
    void SetRenderState(DeviceRenderState state, uint32_t value) override
    {
        m_script.renderStates.emplace_back(state, value);
    }
    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override
    {
        m_script.stageStates.push_back(CScriptedStageState{stage, state, value});
    }
    void SetTransform(DeviceTransform transform, const float*) override { m_script.transforms.push_back(transform); }
    // Only stage 0 is remembered, and only to mark later draws as textured; textures set on other
    // stages leave no trace.
    void SetTexture(uint32_t stage, CDeviceTexture* texture) override
    {
        if (stage == 0)
            m_texture = texture;
    }
    std::unique_ptr<CDeviceTexture> CreateTexture(int32_t width, int32_t height, SurfaceFormat format) override
    {
        // Non-positive sizes, and formats whose byte size is zero, are refused with nullptr before
        // anything is counted.
        if (width <= 0 || height <= 0 || GetSurfaceFormatBytes(format) == 0)
            return nullptr;
        return std::make_unique<CScriptedTexture>(m_script, width, height, format);
    }
    std::unique_ptr<CDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t) override
    {
        // A zero size, or refuseVertexBuffers being set, makes creation fail, and no vertex buffer
        // is counted.
        if (size == 0 || m_script.refuseVertexBuffers)
            return nullptr;
        return std::make_unique<CScriptedVertexBuffer>(m_script, size);
    }
    std::unique_ptr<CDeviceIndexBuffer> CreateIndexBuffer(uint32_t size) override
    {
        // Fewer than 2 bytes cannot hold one index, so such requests are refused.
        if (size < 2)
            return nullptr;
        return std::make_unique<CScriptedIndexBuffer>(m_script, size);
    }
    std::unique_ptr<CDeviceSurface> CreateImageSurface(int32_t width, int32_t height) override
    {
        return std::make_unique<CScriptedSurface>(width, height);
    }
    // The surface must come from this device's CreateImageSurface, because it is treated as a
    // CScriptedSurface. captures counts every attempt, refused ones included.
    bool CaptureFrontBuffer(CDeviceSurface& surface) override
    {
        ++m_script.captures;
        if (m_script.refuseCapture)
            return false;
        static_cast<CScriptedSurface&>(surface).Fill(kCapturedColour);
        return true;
    }
    void SetVertexFormat(uint32_t format) override { m_format = format; }
    // The buffer is kept as the scripted type, so it must come from CreateVertexBuffer. Binding
    // nullptr means later DrawPrimitive calls record no vertices.
    void SetStreamSource(CDeviceVertexBuffer* buffer, uint32_t stride) override
    {
        m_stream = static_cast<CScriptedVertexBuffer*>(buffer);
        m_stride = stride;
    }
    void SetIndices(CDeviceIndexBuffer* indices) override { m_indices = static_cast<CScriptedIndexBuffer*>(indices); }
    // The draw is recorded before any check, so a draw that returns false still appears in draws,
    // with no vertices. The copied range starts at startVertex * stride: startVertex 3, stride 24
    // and a vertex count of 6 copy bytes 72 up to 216.
    bool DrawPrimitive(DevicePrimitive type, uint32_t startVertex, uint32_t primitiveCount) override
    {
        CScriptedDraw& draw = Record(type, primitiveCount);
        if (m_stream != nullptr)
        {
            const std::vector<uint8_t>& bytes = m_stream->Bytes();
            const size_t begin = static_cast<size_t>(startVertex) * m_stride;
            const size_t end =
                begin + static_cast<size_t>(GetPrimitiveVertexCount(type, primitiveCount)) * m_stride;
            if (end > bytes.size())
                return false;
            draw.vertices.assign(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return true;
    }
    // The vertex count is only stored, never checked against the stream; only the index range is
    // checked, and a failed check still leaves the draw recorded.
    bool DrawIndexedPrimitive(DevicePrimitive type, uint32_t, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount) override
    {
        CScriptedDraw& draw = Record(type, primitiveCount);
        draw.indexed = true;
        draw.vertexCount = vertexCount;
        const size_t count = static_cast<size_t>(GetPrimitiveVertexCount(type, primitiveCount));
        if (m_indices != nullptr)
        {
            const std::vector<uint16_t>& all = m_indices->Indices();
            // Indices past the buffer's end are what a real device would read out of bounds.
            if (startIndex + count > all.size())
                return false;
            draw.indices.assign(all.begin() + startIndex, all.begin() + startIndex + count);
        }
        return true;
    }
    // The vertices come straight from the caller's memory, count * stride bytes, and no bound
    // stream is involved.
    bool DrawPrimitiveFromMemory(DevicePrimitive type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride) override
    {
        CScriptedDraw& draw = Record(type, primitiveCount);
        draw.fromMemory = true;
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        const size_t count = static_cast<size_t>(GetPrimitiveVertexCount(type, primitiveCount));
        draw.vertices.assign(bytes, bytes + count * stride);
        return true;
    }
    // Clears and scenes are only counted; EndScene records nothing.
    void Clear(uint32_t, float, uint32_t) override { ++m_script.clears; }
    void BeginScene() override { ++m_script.scenes; }
    void EndScene() override {}
    // Every present is counted first, then answered from presentResults in order.
    DeviceState Present() override
    {
        ++m_script.presents;
        return Next(m_script.presentResults);
    }

private:
    // Pops the front answer of a queue. An empty queue answers Ready, so a test scripts only the
    // leading answers that differ from it.
    static DeviceState Next(std::deque<DeviceState>& answers)
    {
        if (answers.empty())
            return DeviceState::Ready;
        const DeviceState state = answers.front();
        answers.pop_front();
        return state;
    }
    // Appends a draw carrying the current vertex format and stage-0 texture, and returns a
    // reference into draws. That reference is valid only until the next push_back, so each caller
    // fills it before recording another draw.
    CScriptedDraw& Record(DevicePrimitive type, uint32_t primitives)
    {
        CScriptedDraw draw;
        draw.type = type;
        draw.primitives = primitives;
        draw.vertexFormat = m_format;
        draw.textured = m_texture != nullptr;
        m_script.draws.push_back(draw);
        return m_script.draws.back();
    }

    CGraphicsScript& m_script;
    uint32_t m_format = 0;
    CDeviceTexture* m_texture = nullptr;
    CScriptedIndexBuffer* m_indices = nullptr;
    CScriptedVertexBuffer* m_stream = nullptr;
    uint32_t m_stride = 0;
};

class CScriptedSystem final : public CGraphicsSystem
{
public:
    explicit CScriptedSystem(CGraphicsScript& script) : m_script(script) {}
    // Always succeeds, answering with the scripted desktop mode.
    bool GetDesktopMode(CDisplayMode& mode) override
    {
        mode = m_script.desktop;
        return true;
    }
    uint32_t GetModeCount() override { return static_cast<uint32_t>(m_script.modes.size()); }
    // An index at or past modes.size() answers false, which matches the count that GetModeCount
    // reports.
    bool GetMode(uint32_t index, CDisplayMode& mode) override
    {
        if (index >= m_script.modes.size())
            return false;
        mode = m_script.modes[index];
        return true;
    }
    // The first format is ignored; only membership in textureFormats decides the answer.
    bool CheckTextureFormat(SurfaceFormat, SurfaceFormat format) override
    {
        return std::find(m_script.textureFormats.begin(), m_script.textureFormats.end(), format) !=
               m_script.textureFormats.end();
    }
    // The parameters are recorded before the refusal check, so refused attempts also appear in
    // devicesMade. A positive refusedDevices counts down: with 2, the first two calls fail and the
    // third makes a device. A negative value is never decremented, so every call fails.
    std::unique_ptr<CGraphicsDevice> CreateDevice(const CPresentParams& params) override
    {
        m_script.devicesMade.push_back(params);
        if (m_script.refusedDevices != 0)
        {
            if (m_script.refusedDevices > 0)
                --m_script.refusedDevices;
            return nullptr;
        }
        return std::make_unique<CScriptedDevice>(m_script);
    }

private:
    CGraphicsScript& m_script;
};
} // namespace

// Searches from the newest entry so that the last value set wins. The int64_t result leaves -1
// free to mean never set, apart from every uint32_t value.
int64_t CGraphicsScript::RenderState(DeviceRenderState state) const
{
    for (auto it = renderStates.rbegin(); it != renderStates.rend(); ++it)
        if (it->first == state)
            return it->second;
    return -1;
}

// Uses the same newest-first search, requiring both stage and state to match.
int64_t CGraphicsScript::StageState(uint32_t stage, TextureStageState state) const
{
    for (auto it = stageStates.rbegin(); it != stageStates.rend(); ++it)
        if (it->stage == stage && it->state == state)
            return it->value;
    return -1;
}

// The lambda captures this, and the systems and devices it makes hold references to m_script, so
// they must be destroyed before this object. systemRefused is read on each factory call, so a test
// can change it after construction.
CScriptedGraphics::CScriptedGraphics()
{
    SetGraphicsSystemFactory([this]() -> std::unique_ptr<CGraphicsSystem> {
        if (m_script.systemRefused)
            return nullptr;
        return std::make_unique<CScriptedSystem>(m_script);
    });
}

// Clearing the factory stops any later graphics system from reaching this destroyed script.
CScriptedGraphics::~CScriptedGraphics()
{
    SetGraphicsSystemFactory(nullptr);
}
