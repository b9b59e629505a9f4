// The OpenGL implementation of the renderer: owns the game window and its GL context,
// starts, restarts and shuts down the video, and turns the shared core's requests into GL
// calls.
#pragma once

#include "renderercore.h"

#include <array>
#include <memory>
#include <string>

class COGLRenderer : public CRendererCore
{
public:
    COGLRenderer();
    ~COGLRenderer() override;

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

    void SanitiseRenderVars();
    void UpdateTextureFilters();
    // Whether the minification filter reads the smaller levels of a texture.
    bool UsesMipmaps() const;
    // Logs the driver's identity and extensions and sets the capability flags.
    void LogGLInfo();
    void CheckExtensions(const char* extensions);
    void LogExtensionList(const char* extensions);
    // The fixed GL state the drawing code relies on.
    void init_gl();

    // Vertex buffers (oglvertexbuffer.cpp): plain memory that survives restarts.
    bool StartVertexBufferManager() override;
    void StopVertexBufferManager() override;
    void ReleaseVertexBuffersForRestart() override;
    bool RestoreVertexBuffers() override;
    // Whether new buffers and the batch lock their arrays (compiled vertex arrays).
    bool UseCompiledArrays() const;

    // Screenshots: blends the overlay into a bottom-up frame.
    void StampScreenshotOverlay(int32_t bufferWidth, int32_t bufferHeight, uint32_t* buffer, int32_t x, int32_t y,
                                int32_t overlayWidth, int32_t overlayHeight);
    // Reads the back buffer now and writes it; SaveScreenshot defers to this at EndScene.
    bool WriteScreenshot(const char* path);

    // Capabilities found by CheckExtensions (only ever set, so a restart keeps them).
    bool m_hasTextureCompression = false;
    bool m_hasMultitexture = false;
    bool m_useCVA = false;
    bool m_hasBGRA = false;
    bool m_hasCombine = false;
    bool m_canStoreCompressed = false;  // no extension sets it: nothing is stored compressed
    int32_t m_textureUnits = 0;
    bool m_clampToEdge = false;
    // GL 1.4 and later build a texture's smaller levels from its first (GL_GENERATE_MIPMAP).
    bool m_canGenerateMipmaps = false;
    int32_t m_minFilter = 0;
    int32_t m_magFilter = 0;

protected:
    int32_t MapWrap(int32_t wrap) const override;
    bool MakeSlotTexture(CTextureSlot& slot, const CTextureImage& image) override;
    void FreeSlotTexture(CTextureSlot& slot) override;
    void UpdateSlotTexture(TextureHandle texture, CTextureSlot& slot, const CTextureImage& image) override;
    void PrepareRestartedDevice() override;
    RenderVertex* BatchStore() override { return m_batchStore.data(); }
    void DrawBatchStore(bool strip, uint32_t count) override;
    void DrawBatchStoreIndexed(uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) override;
    bool AcceptsTrailStrip(uint32_t segments) override;

private:
    bool UploadTexture(int32_t level, bool noCompress, TextureKind kind, const CTextureImage& image);
    void DrawRectCorners(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend, bool packed,
                         uint32_t colour, float red, float green, float blue, float alpha);
    // Points the r_ console variables at the pending settings.
    void RegisterConsoleVariables();
    // Takes them away again, so that no console variable points into a renderer that is gone.
    void UnregisterConsoleVariables();

    std::array<RenderVertex, kBatchVertices> m_batchStore{};
    int32_t m_rectNesting = 0;
    uint32_t m_vertexBufferFlags = 0;  // bit 0: new buffers use compiled arrays
    std::string m_pendingScreenshot;
    bool m_libraryLoaded = false;
    CConsole* m_pConsole = nullptr;
    CConsole* m_pVariablesConsole = nullptr;  // where the r_ variables are registered, if anywhere
};

// Loading and releasing the GL library with its entry points.
bool InitialiseOpenGLLib();
bool LoadGLEntryPoints();
void ShutdownOpenGLLib();

// Reports a pending GL error on the console with the source module and line.
void CheckGLError(uint32_t code, const char* source, int line);
// The renderer's files check their GL calls alike: the error is reported as the renderer's, with the line.
#define CHECK_GL() CheckGLError(g_pGL->glGetError(), "oglrenderer", __LINE__)
