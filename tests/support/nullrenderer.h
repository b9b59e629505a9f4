/*
 * Stands in for a device-backed renderer in tests and answers each call at once. Setup and video
 * restart report success, and the device reads as ready and active, so code that waits on these
 * carries on. Requests for resources report failure and reset their output parameters. The only
 * state it reads is the width and height in m_vars.
 */
#pragma once
// A renderer that draws nothing: every operation does nothing and every question gives the answer
// of a renderer without a device (no texture, no buffer, false). The sprite and user-interface
// tests derive their recording renderers from it and override only what they look at.
#include "renderer.h"

class CNullRenderer : public CRenderer
{
public:
    bool Initialise(const char*, CConsole*) override { return true; }
    void Shutdown() override {}
    bool VidStartup() override { return true; }
    void VidShutdown() override {}
    bool VidRestart() override { return true; }
    void LoadSettings(const CBlock&) override {}
    void SaveSettings(CConfigWriter&, CBlock&) override {}
    void SetDefaultSettings() override {}
    // Reported ready, like IsActive below, so frame code that checks the device before drawing
    // goes ahead.
    bool IsDeviceReady() override { return true; }
    void StartFrame() override {}
    void BeginScene() override {}
    void EndScene() override {}
    // The rectangle runs from the origin to the width and height held in m_vars, so a test that
    // sets those sizes the screen that layout code sees.
    void GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override
    {
        left = top = 0;
        right = m_vars.width;
        bottom = m_vars.height;
    }
    // No picture is ever written, so callers always see a failed capture.
    bool SaveScreenshot(const char*) override { return false; }
    void SetFrustum(float, float, float, float, float, float) override {}
    void SetFullViewport() override {}
    void SetViewport(int32_t, int32_t, int32_t, int32_t) override {}
    void SetPerspective(int32_t, int32_t) override {}
    void SetOrtho(int32_t, int32_t, int32_t, int32_t, float, float) override {}
    void Set2DView(int32_t, int32_t, int32_t, int32_t) override {}
    void EnableTexturing() override {}
    void DisableTexturing() override {}
    void SetTextureDecal() override {}
    void SetTextureModulate() override {}
    void SetTextureAlphaMask() override {}
    void DisableBlending() override {}
    void EnableBlending(BlendFactor, BlendFactor) override {}
    void DisableAlphaTest() override {}
    void EnableAlphaTest(AlphaTestFunc, float) override {}
    void EnableDepthTest() override {}
    void DisableDepthTest() override {}
    void EnableDepthWrite() override {}
    void DisableDepthWrite() override {}
    WindowHandle GetWindowHandle() override { return nullptr; }
    // All three batch calls report failure, so batched drawing takes its failure path. The reserve
    // call leaves the vertex pointer it was given as it was.
    bool BeginBatch(const TextureHandle*, bool, bool, bool) override { return false; }
    bool ReserveBatchVertices(uint32_t, RenderVertex*&) override { return false; }
    bool FlushBatch(bool) override { return false; }
    // Registrations of restart callbacks are accepted but kept nowhere, so a VidRestart, which
    // only returns true, never calls them.
    bool AddTextureRestartCallback(RendererRestartCallback, void*) override { return true; }
    bool RemoveTextureRestartCallback(RendererRestartCallback) override { return true; }
    bool AddVertexBufferRestartCallback(RendererRestartCallback, void*) override { return true; }
    bool RemoveVertexBufferRestartCallback(RendererRestartCallback) override { return true; }
    // The out pointer is set to null along with the failure, so the caller never reads a buffer
    // that was not made.
    bool CreateVertexBuffer(uint32_t, CVertexBuffer*& buffer) override
    {
        buffer = nullptr;
        return false;
    }
    void ReleaseVertexBuffer(CVertexBuffer*) override {}
    // A failed creation leaves the handle at -1; LoadTexture below does the same.
    bool CreateTexture(bool, int32_t, int32_t, TextureKind, bool, int32_t, int32_t, PixelFormat, const void*,
                       const uint32_t*, TextureHandle& texture) override
    {
        texture = -1;
        return false;
    }
    bool LoadTexture(const char*, bool, int32_t, int32_t, TextureKind, bool, TextureHandle& texture, int32_t*,
                     int32_t*) override
    {
        texture = -1;
        return false;
    }
    void ReleaseTexture(TextureHandle) override {}
    void SetTexture(TextureHandle, bool) override {}
    void UpdateTexture(TextureHandle, int32_t, int32_t, PixelFormat, const void*, const uint32_t*) override {}
    void SetShowTiming(bool) override {}
    void SetShowPolyCount(bool) override {}
    void SetShowTextureUsage(bool) override {}
    void SetShowPerFrameTextureUsage(bool) override {}
    void Activate() override {}
    void Deactivate() override {}
    void DrawTrail(const TrailParams&) override {}
    bool IsActive() override { return true; }
    void DrawRect(int32_t, int32_t, uint32_t, uint32_t, uint32_t, bool) override {}
    void DrawRectRGBA(int32_t, int32_t, uint32_t, uint32_t, float, float, float, float, bool) override {}
    void DrawCircle(float, float, float, const CVector3&) override {}
    void DrawRotatedRect(const CVector2&, float, float, float, const CVector3&) override {}
};
