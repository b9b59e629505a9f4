/*
 * Implements the graphics system and graphics device interfaces on fixed-function OpenGL 1.1,
 * calling GL only through the g_pGL table. The system loads the GL library and its entry points,
 * lists display modes, and creates a device over a window's GL context, switching the display mode
 * for fullscreen. The device records render and texture-stage states and keeps textures, vertex
 * and index buffers and image surfaces in CPU memory. At each draw it converts the bound vertices
 * into its own layout, folds the stage states into one GL texture environment, and draws from
 * client arrays. Objects it made share a flag with it, so they stop calling GL once the device is
 * gone.
 */
#include "glgraphics.h"

#include "glentrypoints.h"
#include "window.h"

#include <SDL.h>

#include <array>
#include <utility>
#include <cstring>
#include <vector>

namespace
{
// The game's own back-buffer sizes, offered on every display they fit on.
const int32_t kGameSizes[][2] = {{640, 480}, {800, 600}};

// The stages whose states the device folds into one texture environment.
constexpr uint32_t kStages = 2;

// Groups SDL formats by channel sizes alone, so every ordering of the same bits maps to one
// surface format: RGB888 and BGRX8888 both give X8R8G8B8. Any other format is unknown, and
// ListModes drops modes that have it.
SurfaceFormat FormatOf(Uint32 sdlFormat)
{
    switch (sdlFormat)
    {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_BGRX8888: return SURFACEFORMAT_X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGRA8888: return SURFACEFORMAT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB24:
    case SDL_PIXELFORMAT_BGR24: return SURFACEFORMAT_R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
    case SDL_PIXELFORMAT_BGR565: return SURFACEFORMAT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
    case SDL_PIXELFORMAT_BGR555: return SURFACEFORMAT_X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555: return SURFACEFORMAT_A1R5G5B5;
    default: return SURFACEFORMAT_UNKNOWN;
    }
}

// The display depth asked for by a mode change is 16 for two-byte formats and 32 for all others,
// the three-byte one included.
int32_t BitsOf(SurfaceFormat format)
{
    return GetSurfaceFormatBytes(format) == 2 ? 16 : 32;
}

// How a texture format is uploaded: internal format, pixel format and type of the bytes as
// the device keeps them.
struct CGLTextureFormat
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// Only these six formats can become textures; CreateTexture and CheckTextureFormat reject the
// rest, R8G8B8 among them. Each upload hands the device's own pixel bytes to GL without a
// conversion pass.
bool GLTextureFormat(SurfaceFormat format, CGLTextureFormat& out)
{
    switch (format)
    {
    case SURFACEFORMAT_A8R8G8B8: out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case SURFACEFORMAT_X8R8G8B8: out = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case SURFACEFORMAT_R5G6B5: out = {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case SURFACEFORMAT_X1R5G5B5: out = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    case SURFACEFORMAT_A1R5G5B5: out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    case SURFACEFORMAT_A4R4G4B4: out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
    default: return false;
    }
}

// Any value not listed gives GL_ALWAYS.
GLenum CompareOf(uint32_t value)
{
    switch (value)
    {
    case DEVICECMP_NEVER: return GL_NEVER;
    case DEVICECMP_LESS: return GL_LESS;
    case DEVICECMP_EQUAL: return GL_EQUAL;
    case DEVICECMP_LESSEQUAL: return GL_LEQUAL;
    case DEVICECMP_GREATER: return GL_GREATER;
    case DEVICECMP_NOTEQUAL: return GL_NOTEQUAL;
    case DEVICECMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Any value not listed gives GL_ONE.
GLenum BlendOf(uint32_t value)
{
    switch (value)
    {
    case DEVICEBLEND_ZERO: return GL_ZERO;
    case DEVICEBLEND_ONE: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case DEVICEBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case DEVICEBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

// Matches whole names in the space-separated extension string: a hit counts only when it starts
// the string or follows a space, and ends at a space or the string's end. With the string
// "GL_EXT_a_b GL_EXT_a" and the name "GL_EXT_a", the first hit is rejected for the '_' after it.
// The search then resumes one byte later and accepts the second hit. Returns false when
// glGetString is unset or returns null.
bool HasExtension(const char* name)
{
    if (g_pGL->glGetString == nullptr)
        return false;
    const GLubyte* text = g_pGL->glGetString(GL_EXTENSIONS);
    if (text == nullptr)
        return false;
    const char* all = reinterpret_cast<const char*>(text);
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[length] == ' ' || p[length] == 0))
            return true;
    return false;
}

// What the device objects share with their device: made objects outlive it harmlessly, their
// GL names going with the context.
struct CGLDeviceShared
{
    // The device's destructor clears it; textures check it so that none calls GL after the context
    // is released.
    bool alive = true;
};

// A texture whose pixels live in a CPU copy: Lock hands out that copy and Unlock uploads all of it
// again, so a change reaches GL only at Unlock.
class CGLDeviceTexture final : public CDeviceTexture
{
public:
    CGLDeviceTexture(std::shared_ptr<CGLDeviceShared> shared, GLuint name, int32_t width, int32_t height,
                     SurfaceFormat format)
        : m_shared(std::move(shared)), m_name(name), m_width(width), m_height(height), m_format(format),
          m_pixels(static_cast<size_t>(width) * height * GetSurfaceFormatBytes(format))
    {
        // Gives the GL texture its storage and its current contents at once; the value-initialized
        // vector starts all zero.
        Upload();
    }
    ~CGLDeviceTexture() override
    {
        // Once the device is gone, the name went with its context and is not deleted.
        if (m_shared->alive)
            g_pGL->glDeleteTextures(1, &m_name);
    }
    bool Lock(CLockedRect& rect) override
    {
        rect.bits = m_pixels.data();
        // Rows are packed without padding: 256 pixels of a two-byte format give a pitch of 512.
        rect.pitch = m_width * GetSurfaceFormatBytes(m_format);
        return true;
    }
    void Unlock() override { Upload(); }

    GLuint GetName() const { return m_name; }
    // The filter and wrap last given to GL, so a draw sets them only when they change.
    GLint m_minFilter = -1;
    GLint m_magFilter = -1;
    GLint m_wrapS = -1;
    GLint m_wrapT = -1;

private:
    void Upload()
    {
        CGLTextureFormat gl{};
        // Skipped once the device is gone, and for formats without a GL mapping, which
        // CreateTexture never makes.
        if (!m_shared->alive || !GLTextureFormat(m_format, gl))
            return;
        g_pGL->glBindTexture(GL_TEXTURE_2D, m_name);
        // A row is width * 2 or width * 4 bytes, always even, so an alignment of 2 reads the
        // packed rows exactly.
        g_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, m_width, m_height, 0, gl.format, gl.type,
                            m_pixels.data());
    }

    std::shared_ptr<CGLDeviceShared> m_shared;
    GLuint m_name;
    int32_t m_width;
    int32_t m_height;
    SurfaceFormat m_format;
    std::vector<uint8_t> m_pixels;
};

// Plain memory: nothing reaches GL until a draw converts a range of it, so Unlock has nothing to
// do.
class CGLVertexBuffer final : public CDeviceVertexBuffer
{
public:
    explicit CGLVertexBuffer(uint32_t size) : m_data(size) {}
    bool Lock(void*& data) override
    {
        data = m_data.data();
        return true;
    }
    void Unlock() override {}
    const std::vector<uint8_t>& Data() const { return m_data; }

private:
    std::vector<uint8_t> m_data;
};

class CGLIndexBuffer final : public CDeviceIndexBuffer
{
public:
    // Holds size / 2 sixteen-bit indices, so an odd last byte is dropped; CreateIndexBuffer
    // refuses sizes below 2, so at least one index exists.
    explicit CGLIndexBuffer(uint32_t size) : m_indices(size / 2) {}
    bool Lock(uint16_t*& indices) override
    {
        indices = m_indices.data();
        return true;
    }
    void Unlock() override {}
    const std::vector<uint16_t>& Indices() const { return m_indices; }

private:
    std::vector<uint16_t> m_indices;
};

// A CPU image of four bytes a pixel with a pitch of width * 4; only CaptureFrontBuffer writes
// pixels into it.
class CGLSurface final : public CDeviceSurface
{
public:
    CGLSurface(int32_t width, int32_t height)
        : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height)
    {
    }
    bool Lock(CLockedRect& rect) override
    {
        rect.bits = m_pixels.data();
        rect.pitch = m_width * 4;
        return true;
    }
    void Unlock() override {}
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint32_t* Pixels() { return m_pixels.data(); }

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_pixels;
};

// One vertex as GL reads it: position with w = 1, colour bytes red, green, blue, alpha.
struct CGLVertex
{
    float x, y, z, w;
    // Colour bytes in R, G, B, A order, as glColorPointer reads four unsigned bytes.
    uint8_t rgba[4];
    float u, v;
};

// A colour or alpha of the folded stages: how often the texture and the vertex colour are
// multiplied into it (the renderer's stages never need more than two factors).
struct CStageTerm
{
    // The default {0, 1} is the vertex colour alone, the value before any stage.
    int32_t texture = 0;
    int32_t diffuse = 1;

    bool operator==(const CStageTerm& o) const { return texture == o.texture && diffuse == o.diffuse; }
    bool operator!=(const CStageTerm& o) const { return !(*this == o); }
};

class CGLGraphicsDevice final : public CGraphicsDevice
{
public:
    CGLGraphicsDevice(const CPresentParams& params, bool switchedMode)
        : m_params(params), m_switchedMode(switchedMode), m_shared(std::make_shared<CGLDeviceShared>())
    {
        // Stage 0 starts by modulating with its texture as the first colour argument and by
        // selecting the texture's alpha. Stage 1 starts disabled, so Evaluate stops after stage 0.
        m_renderStates.fill(0);
        for (auto& stage : m_stageStates)
            stage.fill(0);
        m_stageStates[0][static_cast<int32_t>(TextureStageState::ColourOp)] = STAGEOP_MODULATE;
        m_stageStates[0][static_cast<int32_t>(TextureStageState::ColourArg1)] = STAGEARG_TEXTURE;
        m_stageStates[0][static_cast<int32_t>(TextureStageState::AlphaOp)] = STAGEOP_SELECTARG1;
        m_stageStates[0][static_cast<int32_t>(TextureStageState::AlphaArg1)] = STAGEARG_TEXTURE;
        for (uint32_t stage = 1; stage < kStages; ++stage)
        {
            m_stageStates[stage][static_cast<int32_t>(TextureStageState::ColourOp)] = STAGEOP_DISABLE;
            m_stageStates[stage][static_cast<int32_t>(TextureStageState::AlphaOp)] = STAGEOP_DISABLE;
        }
        m_textures.fill(nullptr);
        // GL is set up before the defaults below, which ApplyRenderState sends to the context that
        // CreateDevice made current.
        SetupGL();
        // The states a new device starts with, where they matter to what is drawn.
        const std::pair<DeviceRenderState, uint32_t> defaults[] = {
            {DeviceRenderState::DepthEnable, params.autoDepthStencil ? 1u : 0u},
            {DeviceRenderState::DepthWriteEnable, 1},
            {DeviceRenderState::DepthFunc, DEVICECMP_LESSEQUAL},
            {DeviceRenderState::AlphaRef, 0},
            {DeviceRenderState::AlphaFunc, DEVICECMP_ALWAYS},
            {DeviceRenderState::SourceBlend, DEVICEBLEND_ONE},
            {DeviceRenderState::DestBlend, DEVICEBLEND_ZERO},
            {DeviceRenderState::CullMode, 3},
            {DeviceRenderState::ShadeMode, DEVICESHADE_GOURAUD},
            {DeviceRenderState::FillMode, DEVICEFILL_SOLID},
            {DeviceRenderState::ColourWriteEnable, 0xF},
        };
        // Going through SetRenderState both records each default and sends it to GL. Later calls
        // read some of these back from the record, such as AlphaFunc when AlphaRef changes.
        for (const auto& entry : defaults)
            SetRenderState(entry.first, entry.second);
    }

    ~CGLGraphicsDevice() override
    {
        // Marked first, so that textures the caller still holds skip GL once the context is
        // released below.
        m_shared->alive = false;
        CPlatformWindow* window = m_params.window;
        // Only a device that switched the display puts it back.
        if (m_switchedMode)
        {
            window->SetFullscreen(false);
            RestoreDisplayMode();
        }
        window->ReleaseGLContext();
    }

    DeviceState TestCooperativeLevel() override { return DeviceState::Ready; }
    uint32_t GetMaxTextureStages() override { return kStages; }

    void SetRenderState(DeviceRenderState state, uint32_t value) override
    {
        const int32_t index = static_cast<int32_t>(state);
        // Out-of-range states are neither recorded nor applied.
        if (index < 0 || index >= static_cast<int32_t>(DeviceRenderState::Count))
            return;
        m_renderStates[index] = value;
        ApplyRenderState(state, value);
    }

    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override
    {
        const int32_t index = static_cast<int32_t>(state);
        // Only recorded: stage states reach GL at the next draw, through ApplyStages.
        if (stage < kStages && index >= 0 && index < static_cast<int32_t>(TextureStageState::Count))
            m_stageStates[stage][index] = value;
    }

    void SetTransform(DeviceTransform, const float*) override
    {
        // Every vertex arrives pretransformed: the transforms change nothing drawn.
    }

    void SetTexture(uint32_t stage, CDeviceTexture* texture) override
    {
        // Only the stage 0 texture is drawn with; a stage 1 texture is kept but never bound. The
        // texture must have come from this device.
        if (stage < kStages)
            m_textures[stage] = static_cast<CGLDeviceTexture*>(texture);
    }

    std::unique_ptr<CDeviceTexture> CreateTexture(int32_t width, int32_t height, SurfaceFormat format) override
    {
        CGLTextureFormat gl{};
        // Accepts sides from 1 to 8192 and the formats GLTextureFormat maps; a zero name from
        // glGenTextures also fails.
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || !GLTextureFormat(format, gl))
            return nullptr;
        GLuint name = 0;
        g_pGL->glGenTextures(1, &name);
        if (name == 0)
            return nullptr;
        std::unique_ptr<CDeviceTexture> texture(new CGLDeviceTexture(m_shared, name, width, height, format));
        // The upload bound the new texture; the next draw binds its own again.
        return texture;
    }

    std::unique_ptr<CDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t) override
    {
        if (size == 0)
            return nullptr;
        return std::unique_ptr<CDeviceVertexBuffer>(new CGLVertexBuffer(size));
    }

    std::unique_ptr<CDeviceIndexBuffer> CreateIndexBuffer(uint32_t size) override
    {
        if (size < 2)
            return nullptr;
        return std::unique_ptr<CDeviceIndexBuffer>(new CGLIndexBuffer(size));
    }

    std::unique_ptr<CDeviceSurface> CreateImageSurface(int32_t width, int32_t height) override
    {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
            return nullptr;
        return std::unique_ptr<CDeviceSurface>(new CGLSurface(width, height));
    }

    bool CaptureFrontBuffer(CDeviceSurface& surface) override
    {
        // The surface must be one this device made.
        auto& target = static_cast<CGLSurface&>(surface);
        // Only the area both the surface and the back buffer cover is read; the rest of the
        // surface keeps its pixels.
        const int32_t width = std::min(target.GetWidth(), m_params.backBufferWidth);
        const int32_t height = std::min(target.GetHeight(), m_params.backBufferHeight);
        CGLEntryPoints& gl = *g_pGL;
        std::vector<uint32_t> bottomUp(static_cast<size_t>(width) * height);
        // What the display shows is the front buffer; a surface with one buffer shows what
        // was drawn last, which is the same picture, and is read as it is.
        const bool readFront = m_doubleBuffered && gl.glReadBuffer != nullptr;
        // Drains at most 16 pending errors, so a context that keeps reporting errors cannot hold
        // the loop.
        for (int i = 0; i < 16 && gl.glGetError() != GL_NO_ERROR; ++i)
        {
            // Errors of earlier calls are not this capture's.
        }
        if (readFront)
            gl.glReadBuffer(GL_FRONT);
        // Four-byte pixels at alignment 4 leave rows unpadded, so GL's row y starts at y * width.
        gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        const GLenum error = gl.glGetError();
        // The read buffer is restored before the error check, so a failed read still leaves GL
        // reading the back buffer.
        if (readFront)
            gl.glReadBuffer(GL_BACK);
        if (error != GL_NO_ERROR)
            return false;
        uint32_t* pixels = target.Pixels();
        // GL rows run bottom-up: with height 480, surface row 0 takes GL row 479. Surface rows
        // step by the surface's own width, which may exceed the copied width.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * target.GetWidth(),
                        bottomUp.data() + static_cast<size_t>(height - 1 - y) * width, static_cast<size_t>(width) * 4);
        return true;
    }

    void SetVertexFormat(uint32_t format) override { m_vertexFormat = format; }

    void SetStreamSource(CDeviceVertexBuffer* buffer, uint32_t stride) override
    {
        m_stream = static_cast<CGLVertexBuffer*>(buffer);
        m_streamStride = stride;
    }

    void SetIndices(CDeviceIndexBuffer* indices) override { m_indices = static_cast<CGLIndexBuffer*>(indices); }

    bool DrawPrimitive(DevicePrimitive type, uint32_t startVertex, uint32_t primitiveCount) override
    {
        // count is 64-bit, so startVertex + count cannot wrap. available counts whole vertices
        // only: 100 bytes at stride 24 hold 4.
        const uint64_t count = GetPrimitiveVertexCount(type, primitiveCount);
        if (m_stream == nullptr || !StrideFits(m_streamStride) || count == 0)
            return false;
        const uint64_t available = m_stream->Data().size() / m_streamStride;
        if (startVertex + count > available)
            return false;
        Convert(m_stream->Data().data() + static_cast<size_t>(startVertex) * m_streamStride,
                static_cast<uint32_t>(count), m_streamStride);
        Draw(type, static_cast<uint32_t>(count), nullptr);
        return true;
    }

    bool DrawIndexedPrimitive(DevicePrimitive type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount) override
    {
        const uint64_t count = GetPrimitiveVertexCount(type, primitiveCount);
        if (m_stream == nullptr || m_indices == nullptr || !StrideFits(m_streamStride) || count == 0 ||
            vertexCount == 0)
            return false;
        const uint64_t available = m_stream->Data().size() / m_streamStride;
        const std::vector<uint16_t>& indices = m_indices->Indices();
        if (static_cast<uint64_t>(minIndex) + vertexCount > available ||
            static_cast<uint64_t>(startIndex) + count > indices.size())
            return false;
        // Every index must name one of the vertices the caller said may be read.
        m_indexScratch.resize(static_cast<size_t>(count));
        // Each index is rebased onto the converted range: with minIndex 10 and vertexCount 4,
        // index 12 becomes 2, and index 14 fails the whole draw before anything is drawn.
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = indices[startIndex + i];
            // index < minIndex is tested first, so index - minIndex cannot wrap.
            if (index < minIndex || index - minIndex >= vertexCount)
                return false;
            m_indexScratch[i] = index - minIndex;
        }
        // Only the vertexCount vertices from minIndex are converted, and the rebased indices
        // address that range.
        Convert(m_stream->Data().data() + static_cast<size_t>(minIndex) * m_streamStride, vertexCount,
                m_streamStride);
        Draw(type, static_cast<uint32_t>(count), m_indexScratch.data());
        return true;
    }

    bool DrawPrimitiveFromMemory(DevicePrimitive type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride) override
    {
        const uint64_t count = GetPrimitiveVertexCount(type, primitiveCount);
        // With no buffer size to bound it, the vertex count is capped at 65536.
        if (vertices == nullptr || !StrideFits(stride) || count == 0 || count > 65536)
            return false;
        Convert(static_cast<const uint8_t*>(vertices), static_cast<uint32_t>(count), stride);
        Draw(type, static_cast<uint32_t>(count), nullptr);
        return true;
    }

    void Clear(uint32_t colour, float depth, uint32_t) override
    {
        CGLEntryPoints& gl = *g_pGL;
        // The device clears whatever the write masks say.
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glDepthMask(GL_TRUE);
        // The colour is read as ARGB: 0x80FF0000 clears to red 1, green 0, blue 0 and alpha
        // 128/255.
        gl.glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((colour >> 8) & 0xFF) / 255.0f, static_cast<float>(colour & 0xFF) / 255.0f,
                        static_cast<float>(colour >> 24) / 255.0f);
        gl.glClearDepth(depth);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The masks held in the record go back to GL, undoing the ones forced on above.
        ApplyRenderState(DeviceRenderState::ColourWriteEnable, RenderState(DeviceRenderState::ColourWriteEnable));
        ApplyRenderState(DeviceRenderState::DepthWriteEnable, RenderState(DeviceRenderState::DepthWriteEnable));
    }

    void BeginScene() override {}
    void EndScene() override {}

    DeviceState Present() override
    {
        // The frame's GL work goes to the driver now: a swap on the offscreen driver does not
        // flush, and Mesa would keep every frame's commands.
        g_pGL->glFlush();
        m_params.window->SwapBuffers();
        return DeviceState::Ready;
    }

private:
    uint32_t RenderState(DeviceRenderState state) const { return m_renderStates[static_cast<int32_t>(state)]; }
    uint32_t StageState(uint32_t stage, TextureStageState state) const
    {
        return m_stageStates[stage][static_cast<int32_t>(state)];
    }

    // Whether vertices of this stride hold everything the current format reads.
    bool StrideFits(uint32_t stride) const
    {
        // Requires at least 16 bytes a vertex, and never fewer than the format's size.
        return stride >= 16 && stride >= GetVertexFormatSize(m_vertexFormat);
    }

    void SetupGL()
    {
        CGLEntryPoints& gl = *g_pGL;
        const int32_t width = m_params.backBufferWidth;
        const int32_t height = m_params.backBufferHeight;
        GLint doubleBuffered = 0;
        // Recorded so that CaptureFrontBuffer knows whether a separate front buffer exists.
        gl.glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
        m_doubleBuffered = doubleBuffered != 0;
        // Without either extension, ApplyStages falls back to the fixed texture modes.
        m_hasCombine = HasExtension("GL_ARB_texture_env_combine") || HasExtension("GL_EXT_texture_env_combine");
        gl.glViewport(0, 0, width, height);
        // Pixel centres lie on whole coordinates for the device and halfway between for GL: a
        // half-pixel shift maps one onto the other. It falls short by 1/64 pixel, so that an edge
        // through pixel centres takes the pixels the device's top-left rule gives it (GL's own
        // rule counts from the bottom). z is taken as the depth itself.
        const double shift = 0.5 - 1.0 / 64.0;
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        // bottom = height - shift and top = -shift turn y over, so device y grows downward. Near 0
        // and far -1 make GL's z equal 2z - 1, which maps z 0..1 onto depth 0..1. With width 640,
        // x = 0 lands at 0.484375 in window coordinates, just short of the first pixel centre at
        // 0.5.
        gl.glOrtho(-shift, width - shift, height - shift, -shift, 0.0, -1.0);
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        // Depth outside 0..1 is clamped, not clipped.
        if (HasExtension("GL_ARB_depth_clamp") || HasExtension("GL_NV_depth_clamp"))
            gl.glEnable(GL_DEPTH_CLAMP);
        // Fixed-function work that pretransformed vertices must skip is turned off; culling comes
        // back only through CullMode.
        gl.glDisable(GL_LIGHTING);
        gl.glDisable(GL_FOG);
        gl.glDisable(GL_CULL_FACE);
        gl.glShadeModel(GL_SMOOTH);
        gl.glDisableClientState(GL_NORMAL_ARRAY);
        gl.glDisableClientState(GL_EDGE_FLAG_ARRAY);
        gl.glDisableClientState(GL_INDEX_ARRAY);
        // Matches the LESSEQUAL default the constructor then records.
        gl.glDepthFunc(GL_LEQUAL);
    }

    void ApplyRenderState(DeviceRenderState state, uint32_t value)
    {
        CGLEntryPoints& gl = *g_pGL;
        auto enable = [&gl](GLenum cap, bool on) { on ? gl.glEnable(cap) : gl.glDisable(cap); };
        switch (state)
        {
        case DeviceRenderState::DepthEnable: enable(GL_DEPTH_TEST, value != 0); break;
        case DeviceRenderState::DepthWriteEnable: gl.glDepthMask(value != 0 ? GL_TRUE : GL_FALSE); break;
        case DeviceRenderState::DepthFunc: gl.glDepthFunc(CompareOf(value)); break;
        case DeviceRenderState::AlphaTestEnable: enable(GL_ALPHA_TEST, value != 0); break;
        // Both states feed one GL call, so a change to either re-sends the pair from the record.
        // The reference uses its low byte only: 128 gives 128/255.
        case DeviceRenderState::AlphaFunc:
        case DeviceRenderState::AlphaRef:
            gl.glAlphaFunc(CompareOf(RenderState(DeviceRenderState::AlphaFunc)),
                           static_cast<float>(RenderState(DeviceRenderState::AlphaRef) & 0xFF) / 255.0f);
            break;
        case DeviceRenderState::AlphaBlendEnable: enable(GL_BLEND, value != 0); break;
        // Likewise, both factors are sent from the record, whichever one changed.
        case DeviceRenderState::SourceBlend:
        case DeviceRenderState::DestBlend:
            gl.glBlendFunc(BlendOf(RenderState(DeviceRenderState::SourceBlend)),
                           BlendOf(RenderState(DeviceRenderState::DestBlend)));
            break;
        case DeviceRenderState::CullMode:
            // The projection turns the y axis over, so the device's clockwise is GL's
            // counter-clockwise.
            enable(GL_CULL_FACE, value != DEVICECULL_NONE);
            gl.glCullFace(GL_BACK);
            gl.glFrontFace(value == 2 ? GL_CW : GL_CCW);
            break;
        case DeviceRenderState::DitherEnable: enable(GL_DITHER, value != 0); break;
        case DeviceRenderState::ShadeMode: gl.glShadeModel(value == 1 ? GL_FLAT : GL_SMOOTH); break;
        case DeviceRenderState::FillMode:
            // 1 gives points, 2 gives lines, and any other value fills.
            gl.glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL);
            break;
        case DeviceRenderState::ColourWriteEnable:
            // Bits 0 to 3 enable red, green, blue and alpha writes; the default 0xF writes all
            // four.
            gl.glColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
            break;
        default:
            // Fog, stencil, lighting and the rest play no part in pretransformed 2-D drawing.
            break;
        }
    }

    // The colour or alpha of the first two stages as a product of texture and vertex colour.
    CStageTerm Evaluate(bool alpha, bool haveTexture) const
    {
        const TextureStageState opState = alpha ? TextureStageState::AlphaOp : TextureStageState::ColourOp;
        const TextureStageState arg1State = alpha ? TextureStageState::AlphaArg1 : TextureStageState::ColourArg1;
        const TextureStageState arg2State = alpha ? TextureStageState::AlphaArg2 : TextureStageState::ColourArg2;
        CStageTerm current;  // before the first stage, the current value is the vertex colour
        // Example: stage 0 selecting its texture gives {1, 0}, and stage 1 modulating current with
        // the vertex colour then gives {1, 1}. With no texture set, the texture counts stay 0 and
        // the result is the vertex colour alone.
        for (uint32_t stage = 0; stage < kStages; ++stage)
        {
            const uint32_t op = StageState(stage, opState);
            // A disabled or zero op ends the chain, and no later stage is read.
            if (op == STAGEOP_DISABLE || op == 0)
                break;
            // Arguments other than texture and current read as the vertex colour.
            auto argument = [&](uint32_t arg) {
                CStageTerm term{0, 0};
                if (arg == STAGEARG_TEXTURE)
                    term.texture = haveTexture ? 1 : 0;  // no texture reads as white
                else if (arg == STAGEARG_CURRENT)
                    term = current;
                else
                    term.diffuse = 1;
                return term;
            };
            const CStageTerm a = argument(StageState(stage, arg1State));
            const CStageTerm b = argument(StageState(stage, arg2State));
            // Any op other than the two selects is folded as a product by adding the factor
            // counts: texture {1, 0} and current {0, 1} give {1, 1}.
            if (op == STAGEOP_SELECTARG1)
                current = a;
            else if (op == STAGEOP_SELECTARG2)
                current = b;
            else
                current = CStageTerm{a.texture + b.texture, a.diffuse + b.diffuse};
        }
        return current;
    }

    // Sets one half (colour or alpha) of the combine: one factor is a replace, two a modulate.
    void SetCombine(bool alpha, const CStageTerm& term)
    {
        CGLEntryPoints& gl = *g_pGL;
        // Takes up to two sources, texture first. {1, 1} modulates texture with primary colour,
        // {2, 0} modulates the texture by itself, and {0, 1} replaces with the primary colour.
        // Factors beyond two are dropped.
        GLenum sources[2] = {GL_PRIMARY_COLOR_ARB, GL_PRIMARY_COLOR_ARB};
        int32_t count = 0;
        for (int32_t i = 0; i < term.texture && count < 2; ++i)
            sources[count++] = GL_TEXTURE;
        for (int32_t i = 0; i < term.diffuse && count < 2; ++i)
            sources[count++] = GL_PRIMARY_COLOR_ARB;
        if (count == 0)
            count = 1;  // nothing multiplied in: the vertex colour passes (white texture)
        gl.glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA_ARB : GL_COMBINE_RGB_ARB,
                     count == 1 ? GL_REPLACE : GL_MODULATE);
        gl.glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE0_ALPHA_ARB : GL_SOURCE0_RGB_ARB, static_cast<GLint>(sources[0]));
        // The alpha half reads each source's alpha, and the colour half reads its RGB.
        gl.glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA_ARB : GL_OPERAND0_RGB_ARB,
                     alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
        gl.glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SOURCE1_ALPHA_ARB : GL_SOURCE1_RGB_ARB, static_cast<GLint>(sources[1]));
        gl.glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA_ARB : GL_OPERAND1_RGB_ARB,
                     alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    }

    // Turns the recorded texture and stage states into GL texture state before a draw.
    void ApplyStages()
    {
        CGLEntryPoints& gl = *g_pGL;
        // Only stage 0's texture is ever sampled.
        CGLDeviceTexture* texture = m_textures[0];
        const bool haveTexture = texture != nullptr;
        const CStageTerm colour = Evaluate(false, haveTexture);
        const CStageTerm alpha = Evaluate(true, haveTexture);
        const bool sampled = haveTexture && (colour.texture > 0 || alpha.texture > 0);
        // Texturing goes off when no texture is set or neither term reads it. GL_TEXTURE_2D is
        // toggled only on a change, which m_texturing tracks.
        if (!sampled)
        {
            if (m_texturing)
                gl.glDisable(GL_TEXTURE_2D);
            m_texturing = false;
            return;
        }
        if (!m_texturing)
            gl.glEnable(GL_TEXTURE_2D);
        m_texturing = true;
        // Bound at every sampled draw, because the uploads in CreateTexture and Unlock bind their
        // own textures.
        gl.glBindTexture(GL_TEXTURE_2D, texture->GetName());

        // In GL, filter and wrap belong to the texture object, so each texture caches what it was
        // last given; the -1 set at creation forces the first draw to set all four. Any address
        // mode other than wrap clamps to the edge.
        const bool linearMin = StageState(0, TextureStageState::MinFilter) == STAGEFILTER_LINEAR;
        const bool linearMag = StageState(0, TextureStageState::MagFilter) == STAGEFILTER_LINEAR;
        const GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        const GLint magFilter = linearMag ? GL_LINEAR : GL_NEAREST;
        auto wrapOf = [](uint32_t address) { return address == STAGEADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
        const GLint wrapS = wrapOf(StageState(0, TextureStageState::AddressU));
        const GLint wrapT = wrapOf(StageState(0, TextureStageState::AddressV));
        if (texture->m_minFilter != minFilter)
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->m_minFilter = minFilter);
        if (texture->m_magFilter != magFilter)
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->m_magFilter = magFilter);
        if (texture->m_wrapS != wrapS)
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture->m_wrapS = wrapS);
        if (texture->m_wrapT != wrapT)
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture->m_wrapT = wrapT);

        // The environment belongs to the texture unit, not the texture, so the device caches the
        // terms it last set; m_combineSet forces the first draw to set them.
        if (m_combineSet && colour == m_colourTerm && alpha == m_alphaTerm)
            return;
        m_combineSet = true;
        m_colourTerm = colour;
        m_alphaTerm = alpha;
        if (m_hasCombine)
        {
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
            SetCombine(false, colour);
            SetCombine(true, alpha);
            return;
        }
        // Without combine the nearest fixed mode: the texture alone, or times the vertex colour.
        const bool replace = colour.diffuse == 0 && alpha.diffuse == 0;
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
    }

    // Copies vertices of the current format into the GL layout; the callers checked that the
    // stride holds the format.
    void Convert(const uint8_t* source, uint32_t count, uint32_t stride)
    {
        // The source layout is three position floats at bytes 0 to 11, with bytes 12 to 15 not
        // read. An ARGB word sits at 16 when the format has a colour, and two texture floats
        // follow at 20, or at 16 without a colour.
        const bool diffuse = (m_vertexFormat & VERTEXFORMAT_DIFFUSE) != 0;
        const bool textured = (m_vertexFormat & VERTEXFORMAT_TEX1) != 0;
        const uint32_t colourOffset = 16;
        const uint32_t uvOffset = diffuse ? 20 : 16;
        m_vertexScratch.resize(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t* in = source + static_cast<size_t>(i) * stride;
            CGLVertex& out = m_vertexScratch[i];
            float position[3] = {};
            std::memcpy(position, in, sizeof position);
            out.x = position[0];
            out.y = position[1];
            out.z = position[2];
            // w is 1, so the orthographic projection alone places the vertex.
            out.w = 1.0f;
            // A format without a colour reads as opaque white. The word 0xFF336699 becomes the
            // bytes 0x33, 0x66, 0x99, 0xFF.
            uint32_t argb = 0xFFFFFFFFu;
            if (diffuse)
                std::memcpy(&argb, in + colourOffset, 4);
            out.rgba[0] = static_cast<uint8_t>(argb >> 16);
            out.rgba[1] = static_cast<uint8_t>(argb >> 8);
            out.rgba[2] = static_cast<uint8_t>(argb);
            out.rgba[3] = static_cast<uint8_t>(argb >> 24);
            float uv[2] = {0.0f, 0.0f};
            if (textured)
                std::memcpy(uv, in + uvOffset, sizeof uv);
            out.u = uv[0];
            out.v = uv[1];
        }
    }

    // Vertices come from m_vertexScratch, which the Convert just before filled; indices, when
    // given, count from its first element.
    void Draw(DevicePrimitive type, uint32_t count, const GLuint* indices)
    {
        ApplyStages();
        CGLEntryPoints& gl = *g_pGL;
        const CGLVertex* v = m_vertexScratch.data();
        gl.glVertexPointer(4, GL_FLOAT, sizeof(CGLVertex), &v->x);
        gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CGLVertex), v->rgba);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(CGLVertex), &v->u);
        // The arrays are enabled only for this call and disabled after it, so no later GL call
        // reads through pointers into the scratch buffer, which the next Convert may reallocate.
        gl.glEnableClientState(GL_VERTEX_ARRAY);
        gl.glEnableClientState(GL_COLOR_ARRAY);
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Any other primitive type is drawn as a triangle list.
        const GLenum mode = type == DevicePrimitive::LineStrip       ? GL_LINE_STRIP
                            : type == DevicePrimitive::TriangleStrip ? GL_TRIANGLE_STRIP
                                                                     : GL_TRIANGLES;
        if (indices != nullptr)
            gl.glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
        else
            gl.glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        gl.glDisableClientState(GL_VERTEX_ARRAY);
        gl.glDisableClientState(GL_COLOR_ARRAY);
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    CPresentParams m_params;
    bool m_switchedMode;
    // Every texture made also holds this pointer, so the flag outlives the device.
    std::shared_ptr<CGLDeviceShared> m_shared;
    bool m_doubleBuffered = true;
    bool m_hasCombine = false;
    std::array<uint32_t, static_cast<size_t>(DeviceRenderState::Count)> m_renderStates{};
    std::array<std::array<uint32_t, static_cast<size_t>(TextureStageState::Count)>, kStages> m_stageStates{};
    // Set through SetTexture; the device does not own these textures.
    std::array<CGLDeviceTexture*, kStages> m_textures{};
    uint32_t m_vertexFormat = 0;
    CGLVertexBuffer* m_stream = nullptr;
    uint32_t m_streamStride = 0;
    CGLIndexBuffer* m_indices = nullptr;
    // Reused from draw to draw, so a draw allocates only when it needs more room than before.
    std::vector<CGLVertex> m_vertexScratch;
    std::vector<GLuint> m_indexScratch;
    // Whether GL_TEXTURE_2D is enabled; it starts false, as texturing does in a new context.
    bool m_texturing = false;
    // The combine terms last sent, meaningful only once m_combineSet is true.
    bool m_combineSet = false;
    CStageTerm m_colourTerm;
    CStageTerm m_alphaTerm;
};

class CGLGraphicsSystem final : public CGraphicsSystem
{
public:
    ~CGLGraphicsSystem() override { UnloadGLLibrary(); }

    // Loads the library, then every core entry point; if any entry point is missing, the library
    // is unloaded again, so a failed load leaves no library behind.
    bool Load()
    {
        if (!LoadGLLibrary())
            return false;
        if (!LoadGLCoreEntryPoints())
        {
            UnloadGLLibrary();
            return false;
        }
        // Reads the front buffer where the window has two; optional.
        LoadGLExtensionEntryPoint("glReadBuffer");
        // The window's drawing surface is chosen when the window is made: the deepest one the
        // device may be asked for.
        CPixelFormat surface;
        surface.colourBits = 32;
        surface.depthBits = 24;
        SetPixelFormatAttributes(surface);
        return true;
    }

    bool GetDesktopMode(CDisplayMode& mode) override
    {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0)
            return false;
        mode.width = desktop.w;
        mode.height = desktop.h;
        mode.refreshRate = desktop.refresh_rate;
        mode.format = FormatOf(desktop.format);
        return true;
    }

    uint32_t GetModeCount() override
    {
        // Rebuilds the list on every call; GetMode reads the list that the last GetModeCount
        // built, so GetModeCount must come first.
        ListModes();
        return static_cast<uint32_t>(m_modes.size());
    }

    bool GetMode(uint32_t index, CDisplayMode& mode) override
    {
        if (index >= m_modes.size())
            return false;
        mode = m_modes[index];
        return true;
    }

    bool CheckTextureFormat(SurfaceFormat, SurfaceFormat textureFormat) override
    {
        // Only the texture format decides; the display format is not read.
        CGLTextureFormat gl{};
        return GLTextureFormat(textureFormat, gl);
    }

    std::unique_ptr<CGraphicsDevice> CreateDevice(const CPresentParams& params) override
    {
        CPlatformWindow* window = params.window;
        // A context can be made only on a window that already exists.
        if (window == nullptr || !window->IsCreated() || params.backBufferWidth <= 0 || params.backBufferHeight <= 0)
            return nullptr;
        // A display that cannot switch to the mode shows the back buffer in the window as it is.
        bool switched = false;
        if (!params.windowed &&
            ChangeDisplayMode(params.backBufferWidth, params.backBufferHeight, BitsOf(params.backBufferFormat)))
        {
            // If the window cannot go fullscreen, the mode change is undone and the device runs
            // windowed, with switched left false.
            switched = window->SetFullscreen(true);
            if (!switched)
                RestoreDisplayMode();
        }
        // A failed context undoes the fullscreen and the mode change before the call fails.
        if (!window->CreateGLContext() || !window->MakeGLContextCurrent())
        {
            window->ReleaseGLContext();
            if (switched)
            {
                window->SetFullscreen(false);
                RestoreDisplayMode();
            }
            return nullptr;
        }
        // switched tells the device's destructor whether to restore the display.
        return std::unique_ptr<CGraphicsDevice>(new CGLGraphicsDevice(params, switched));
    }

private:
    // The display's modes, and the game's sizes that fit on the desktop where the display has
    // no such mode (the device then shows them in a window of that size).
    void ListModes()
    {
        m_modes.clear();
        // SDL returns a negative count on error, which lists no display modes.
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i)
        {
            SDL_DisplayMode sdl;
            if (SDL_GetDisplayMode(0, i, &sdl) != 0 || sdl.w <= 0 || sdl.h <= 0)
                continue;
            CDisplayMode mode;
            mode.width = sdl.w;
            mode.height = sdl.h;
            mode.refreshRate = sdl.refresh_rate;
            mode.format = FormatOf(sdl.format);
            // Modes of an unknown format are dropped.
            if (mode.format != SURFACEFORMAT_UNKNOWN)
                m_modes.push_back(mode);
        }
        CDisplayMode desktop;
        if (!GetDesktopMode(desktop) || desktop.format == SURFACEFORMAT_UNKNOWN)
            return;
        // Example: a 1024 x 768 desktop listing only that mode gains 640 x 480 and 800 x 600, each
        // with refresh 0 and the desktop's format. Sizes larger than the desktop are skipped.
        for (const auto& size : kGameSizes)
        {
            if (size[0] > desktop.width || size[1] > desktop.height)
                continue;
            bool listed = false;
            for (const CDisplayMode& mode : m_modes)
                listed = listed || (mode.width == size[0] && mode.height == size[1]);
            if (!listed)
                m_modes.push_back(CDisplayMode{size[0], size[1], 0, desktop.format});
        }
    }

    std::vector<CDisplayMode> m_modes;
};
} // namespace

std::unique_ptr<CGraphicsSystem> CreateGLGraphicsSystem()
{
    std::unique_ptr<CGLGraphicsSystem> system(new CGLGraphicsSystem());
    // Returns null when the library or a core entry point cannot be loaded; the system unloads the
    // library when it is destroyed.
    if (!system->Load())
        return nullptr;
    return system;
}
