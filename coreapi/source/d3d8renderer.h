// The Direct3D renderer: owns the game window and a device of the graphics layer
// (graphicsdevice.h), picks the back-buffer and texture formats the adapter offers, sets the
// device's default states, notices a lost device at the scene start and brings it back with
// a full video restart. It writes its progress to the debug output only, no console lines.
#pragma once

#include "graphicsdevice.h"
#include "renderercore.h"

#include <array>
#include <memory>
#include <vector>

class CD3D8VertexBuffer;

class CD3D8Renderer : public CRendererCore
{
public:
    CD3D8Renderer();
    ~CD3D8Renderer() override;

    bool Initialise(const char* title, CConsole* console) override;
    void Shutdown() override;
    bool VidStartup() override;
    void VidShutdown() override;
    bool IsDeviceReady() override;
    void StartFrame() override;
    void BeginScene() override;
    void EndScene() override;
    bool SaveScreenshot(const char* path) override;
    void SetFrustum(float x0, float x1, float y0, float y1, float zNear, float zFar) override;
    void SetFullViewport() override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetPerspective(int32_t width, int32_t height) override;
    void SetOrtho(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear, float zFar) override;
    void Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void EnableTexturing() override;
    void DisableTexturing() override;
    void SetTextureDecal() override;
    void SetTextureModulate() override;
    void SetTextureAlphaMask() override;
    void DisableBlending() override;
    void EnableBlending(BlendFactor source, BlendFactor destination) override;
    void DisableAlphaTest() override;
    void EnableAlphaTest(AlphaTestFunc func, float reference) override;
    void EnableDepthTest() override;
    void DisableDepthTest() override;
    void EnableDepthWrite() override;
    void DisableDepthWrite() override;
    bool CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer) override;
    void ReleaseVertexBuffer(CVertexBuffer* buffer) override;
    void SetTexture(TextureHandle texture, bool linearFilter) override;
    void DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend) override;
    void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green, float blue,
                      float alpha, bool alphaBlend) override;
    void DrawCircle(float x, float y, float radius, const CVector3& colour) override;
    void DrawRotatedRect(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                         const CVector3& colour) override;

    // The back-buffer format of a fullscreen mode of exactly width x height: a 32-bit mode when
    // 32 bits are preferred, else a 16-bit one; the other depth when the preferred is missing.
    bool CheckFullscreenBackBufferFormats(int32_t width, int32_t height, bool prefer32, SurfaceFormat& format);
    // The desktop's format, which also sets the active colour bits; false for a desktop the
    // device cannot draw a window on.
    bool CheckWindowedBackBufferFormats(bool prefer32, SurfaceFormat& format);
    bool TryCreateDevice(const CPresentParams& params);
    void SetDefaultRenderStates();
    // The storage format of each texture kind for textures on a display of this format.
    bool ChooseTextureFormats(SurfaceFormat displayFormat);
    // Stage 0 samples linearly without mipmaps; set at every frame start.
    void ResetTextureFilters();
    // Turns the recorded texturing flag and texture mode into texture-stage states.
    void ApplyTextureStages();

    // Vertex buffers: device buffers in the managed pool, made again after a restart under the
    // same objects; one shared index buffer for every indexed draw.
    bool StartVertexBufferManager() override;
    void StopVertexBufferManager() override;
    void ReleaseVertexBuffersForRestart() override;
    bool RestoreVertexBuffers() override;
    // Copies an indexed draw's indices into the shared index buffer (made larger when a draw
    // needs more) and sets it on the device.
    bool SetSharedIndices(uint32_t count, int32_t indexSize, const void* indices);

    CGraphicsDevice* GetDevice() const { return m_device.get(); }
    SurfaceFormat GetTextureFormat(TextureKind kind) const;
    SurfaceFormat GetBackBufferFormat() const { return m_backBufferFormat; }
    SurfaceFormat GetDepthFormat() const { return m_depthFormat; }
    uint32_t GetSharedIndexCapacity() const { return m_indexCapacity; }
    size_t GetVertexBufferCount() const { return m_vertexBuffers.size(); }

    // The setting r_forcesinglestage: texture stage 0 only.
    bool m_singleStage = false;

    // The shared index buffer's size before any draw asks for more.
    static constexpr uint32_t kSharedIndices = 340;
    static constexpr uint32_t kRenderVertexFormat = VERTEXFORMAT_XYZRHW | VERTEXFORMAT_DIFFUSE | VERTEXFORMAT_TEX1;

protected:
    bool* GetSingleStageSetting() override { return &m_singleStage; }
    int32_t MapWrap(int32_t wrap) const override;
    bool MakeSlotTexture(CTextureSlot& slot, const CTextureImage& image) override;
    void FreeSlotTexture(CTextureSlot& slot) override;
    void UpdateSlotTexture(TextureHandle texture, CTextureSlot& slot, const CTextureImage& image) override;
    void LockBatchStore() override;
    void UnlockBatchStore() override;
    RenderVertex* BatchStore() override { return m_batchStore; }
    void DrawBatchStore(bool strip, uint32_t count) override;
    void DrawBatchStoreIndexed(uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) override;

private:
    bool UploadTexture(CDeviceTexture& texture, SurfaceFormat storage, const CTextureImage& image);
    void DrawRectCorners(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend, uint32_t colour);
    void DrawOutline(const CVector2* points, uint32_t count, const CVector3& colour);
    void DestroyWindow();
    // Lets the batch buffer and the shared index buffer go.
    void ReleaseSharedBuffers();

    std::unique_ptr<CGraphicsSystem> m_system;
    std::unique_ptr<CGraphicsDevice> m_device;
    CDisplayMode m_desktopMode;
    bool m_videoSubsystemStarted = false;
    bool m_pointerHidden = false;
    bool m_deviceLost = false;
    uint32_t m_maxTextureStages = 0;
    SurfaceFormat m_backBufferFormat = SURFACEFORMAT_UNKNOWN;
    SurfaceFormat m_depthFormat = SURFACEFORMAT_UNKNOWN;
    std::unique_ptr<CDeviceSurface> m_screenshotSurface;
    std::array<SurfaceFormat, 3> m_textureFormats{};
    std::vector<CD3D8VertexBuffer*> m_vertexBuffers;  // every buffer made, oldest first; owned by their makers
    CD3D8VertexBuffer* m_batchBuffer = nullptr;
    RenderVertex* m_batchStore = nullptr;  // the batch buffer while it is locked
    std::unique_ptr<CDeviceIndexBuffer> m_indexBuffer;
    uint32_t m_indexCapacity = 0;
};
