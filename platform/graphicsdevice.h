// The drawing device the Direct3D renderer runs on: an adapter that lists its display modes,
// checks texture formats and creates devices, and a device with states, textures, vertex and
// index buffers, draws, clear, present, loss and front-buffer capture. Only the calls the
// renderer makes exist here, with values in the device's own conventions (the numbers the
// renderer's state tables use). The running program draws through OpenGL on the game
// window (glgraphics.h); tests put a scripted adapter in its place through the factory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CPlatformWindow;

// Formats of display modes, back buffers, textures, depth buffers and index buffers.
enum SurfaceFormat : int32_t
{
    SURFACEFORMAT_UNKNOWN = 0,
    SURFACEFORMAT_R8G8B8,    // 24-bit desktops
    SURFACEFORMAT_A8R8G8B8,  // 32-bit words 0xAARRGGBB
    SURFACEFORMAT_X8R8G8B8,
    SURFACEFORMAT_R5G6B5,    // 16-bit words
    SURFACEFORMAT_X1R5G5B5,
    SURFACEFORMAT_A1R5G5B5,
    SURFACEFORMAT_A4R4G4B4,
    SURFACEFORMAT_D16,
    SURFACEFORMAT_D24X8,
};

// Bytes per pixel of a colour format; 0 for the others.
int32_t GetSurfaceFormatBytes(SurfaceFormat format);

struct CDisplayMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    SurfaceFormat format = SURFACEFORMAT_UNKNOWN;
};

// What a device presents: its back buffer, its depth buffer and where it shows them.
struct CPresentParams
{
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    SurfaceFormat backBufferFormat = SURFACEFORMAT_UNKNOWN;
    int32_t backBufferCount = 1;
    bool windowed = true;              // false: the display switches to the back buffer's mode
    bool autoDepthStencil = false;
    SurfaceFormat depthStencilFormat = SURFACEFORMAT_UNKNOWN;
    bool presentImmediately = false;   // fullscreen presents without waiting for the display
    CPlatformWindow* window = nullptr; // the window the device draws into
};

// What the device answers before a frame and after a present.
enum class DeviceState
{
    Ready,
    Lost,      // drawing is impossible now and later
    NotReset,  // lost, but a new device can be made now
};

// Render states, in the order the renderer sets its defaults.
enum class DeviceRenderState : int32_t
{
    DepthEnable, FillMode, ShadeMode, LinePattern, DepthWriteEnable, AlphaTestEnable, LastPixel, SourceBlend,
    DestBlend, CullMode, DepthFunc, AlphaRef, AlphaFunc, DitherEnable, AlphaBlendEnable, FogEnable,
    SpecularEnable, DepthVisible, FogColour, FogTableMode, FogStart, FogEnd, FogDensity, EdgeAntialias, DepthBias,
    RangeFogEnable, StencilEnable, StencilFail, StencilDepthFail, StencilPass, StencilFunc, StencilRef,
    StencilMask, StencilWriteMask, TextureFactor, Wrap0, Wrap1, Wrap2, Wrap3, Wrap4, Wrap5, Wrap6, Wrap7,
    Clipping, Lighting, FogVertexMode, ColourVertex, LocalViewer, NormaliseNormals, DiffuseMaterialSource,
    SpecularMaterialSource, AmbientMaterialSource, EmissiveMaterialSource, VertexBlend, ClipPlaneEnable,
    SoftwareVertexProcessing, PointSize, PointSizeMin, PointSpriteEnable, PointScaleEnable, PointScaleA,
    PointScaleB, PointScaleC, MultisampleAntialias, MultisampleMask, PatchEdgeStyle, PatchSegments,
    DebugMonitorToken, PointSizeMax, IndexedVertexBlendEnable, ColourWriteEnable, TweenFactor, BlendOp,
    Count
};

// Per-stage texture states.
enum class TextureStageState : int32_t
{
    ColourOp, ColourArg1, ColourArg2, AlphaOp, AlphaArg1, AlphaArg2, AddressU, AddressV, MinFilter, MagFilter,
    MipFilter, Count
};

// Values of the states, in the device's numbering.
enum : uint32_t
{
    DEVICEBLEND_ZERO = 1,
    DEVICEBLEND_ONE = 2,
    DEVICEBLEND_SRCALPHA = 5,
    DEVICEBLEND_INVSRCALPHA = 6,

    DEVICECMP_NEVER = 1,
    DEVICECMP_LESS = 2,
    DEVICECMP_EQUAL = 3,
    DEVICECMP_LESSEQUAL = 4,
    DEVICECMP_GREATER = 5,
    DEVICECMP_NOTEQUAL = 6,
    DEVICECMP_GREATEREQUAL = 7,
    DEVICECMP_ALWAYS = 8,

    DEVICECULL_NONE = 1,
    DEVICEFILL_SOLID = 3,
    DEVICESHADE_GOURAUD = 2,
    DEVICESTENCILOP_KEEP = 1,
    DEVICEBLENDOP_ADD = 1,
    DEVICEMATERIAL_COLOUR1 = 1,

    // Texture-stage operations and their arguments.
    STAGEOP_DISABLE = 1,
    STAGEOP_SELECTARG1 = 2,
    STAGEOP_SELECTARG2 = 3,
    STAGEOP_MODULATE = 4,
    STAGEARG_DIFFUSE = 0,
    STAGEARG_CURRENT = 1,
    STAGEARG_TEXTURE = 2,
    STAGEADDRESS_WRAP = 1,
    STAGEADDRESS_CLAMP = 3,
    STAGEFILTER_NONE = 0,
    STAGEFILTER_POINT = 1,
    STAGEFILTER_LINEAR = 2,
};

// Vertex format bits: a pretransformed position (x, y, z, rhw), a 32-bit colour 0xAARRGGBB and
// one pair of texture coordinates, in that order.
enum : uint32_t
{
    VERTEXFORMAT_XYZRHW = 0x004,
    VERTEXFORMAT_DIFFUSE = 0x040,
    VERTEXFORMAT_TEX1 = 0x100,
};

// Bytes of one vertex of a format.
uint32_t GetVertexFormatSize(uint32_t format);

enum class DevicePrimitive
{
    LineStrip,
    TriangleList,
    TriangleStrip,
};

// Vertices (or indices) a draw of primitiveCount primitives reads.
uint64_t GetPrimitiveVertexCount(DevicePrimitive type, uint32_t primitiveCount);

enum class DeviceTransform
{
    View,
    World,
    Projection,
};

// A locked rectangle of a texture or surface: the first row and the bytes from row to row.
struct CLockedRect
{
    void* bits = nullptr;
    int32_t pitch = 0;
};

// A texture of one level, kept by the device across a loss.
class CDeviceTexture
{
public:
    virtual ~CDeviceTexture() = default;
    virtual bool Lock(CLockedRect& rect) = 0;
    virtual void Unlock() = 0;
};

// Vertices, kept by the device across a loss. Lock hands out the whole buffer.
class CDeviceVertexBuffer
{
public:
    virtual ~CDeviceVertexBuffer() = default;
    virtual bool Lock(void*& data) = 0;
    virtual void Unlock() = 0;
};

// 16-bit indices, kept by the device across a loss.
class CDeviceIndexBuffer
{
public:
    virtual ~CDeviceIndexBuffer() = default;
    virtual bool Lock(uint16_t*& indices) = 0;
    virtual void Unlock() = 0;
};

// An image in system memory (A8R8G8B8) that the front buffer is captured into.
class CDeviceSurface
{
public:
    virtual ~CDeviceSurface() = default;
    virtual bool Lock(CLockedRect& rect) = 0;
    virtual void Unlock() = 0;
};

class CGraphicsDevice
{
public:
    virtual ~CGraphicsDevice() = default;

    virtual DeviceState TestCooperativeLevel() = 0;
    virtual uint32_t GetMaxTextureStages() = 0;

    virtual void SetRenderState(DeviceRenderState state, uint32_t value) = 0;
    virtual void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) = 0;
    // A 4 x 4 matrix, row by row, row vectors multiplied from the left.
    virtual void SetTransform(DeviceTransform transform, const float* matrix) = 0;
    // None (null) leaves the stage without a texture.
    virtual void SetTexture(uint32_t stage, CDeviceTexture* texture) = 0;

    // Null when the device refuses.
    virtual std::unique_ptr<CDeviceTexture> CreateTexture(int32_t width, int32_t height, SurfaceFormat format) = 0;
    virtual std::unique_ptr<CDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t vertexFormat) = 0;
    virtual std::unique_ptr<CDeviceIndexBuffer> CreateIndexBuffer(uint32_t size) = 0;
    virtual std::unique_ptr<CDeviceSurface> CreateImageSurface(int32_t width, int32_t height) = 0;

    // Copies what the display shows of the device's window into the surface.
    virtual bool CaptureFrontBuffer(CDeviceSurface& surface) = 0;

    virtual void SetVertexFormat(uint32_t format) = 0;
    virtual void SetStreamSource(CDeviceVertexBuffer* buffer, uint32_t stride) = 0;
    virtual void SetIndices(CDeviceIndexBuffer* indices) = 0;
    // Draws from the stream source; false when the draw reads outside its buffers.
    virtual bool DrawPrimitive(DevicePrimitive type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    // Draws through the indices; vertexCount vertices from minIndex on may be read.
    virtual bool DrawIndexedPrimitive(DevicePrimitive type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t startIndex, uint32_t primitiveCount) = 0;
    // Draws vertices of the current vertex format straight from memory.
    virtual bool DrawPrimitiveFromMemory(DevicePrimitive type, uint32_t primitiveCount, const void* vertices,
                                         uint32_t stride) = 0;

    // Clears the whole back buffer to a colour 0xAARRGGBB and its depth buffer.
    virtual void Clear(uint32_t colour, float depth, uint32_t stencil) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Shows the back buffer; Lost when the device was lost.
    virtual DeviceState Present() = 0;
};

class CGraphicsSystem
{
public:
    virtual ~CGraphicsSystem() = default;
    // The mode the desktop runs in.
    virtual bool GetDesktopMode(CDisplayMode& mode) = 0;
    virtual uint32_t GetModeCount() = 0;
    virtual bool GetMode(uint32_t index, CDisplayMode& mode) = 0;
    // Whether textures of a format can be made while the display runs in displayFormat.
    virtual bool CheckTextureFormat(SurfaceFormat displayFormat, SurfaceFormat textureFormat) = 0;
    // Null when no device can be made with these parameters.
    virtual std::unique_ptr<CGraphicsDevice> CreateDevice(const CPresentParams& params) = 0;
};

// Makes the graphics system; null when it cannot be had (no library, no object).
std::unique_ptr<CGraphicsSystem> CreateGraphicsSystem();

// Puts a maker of the caller's in place of the OpenGL-backed one (a test's scripted adapter);
// an empty function restores the OpenGL-backed one.
using GraphicsSystemFactory = std::function<std::unique_ptr<CGraphicsSystem>()>;
void SetGraphicsSystemFactory(GraphicsSystemFactory factory);
