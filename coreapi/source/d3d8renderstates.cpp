// The Direct3D renderer's projections and pipeline states. Blending, alpha test and depth go
// to the device at once; texturing and the texture mode are only recorded and become
// texture-stage states at the start of each draw. Every vertex is sent pretransformed, so the
// projections change nothing drawn and the 3-D view operations do nothing.
#include "d3d8renderer.h"

#include "mathutil.h"

namespace
{
bool MapBlendFactor(BlendFactor factor, uint32_t& out)
{
    switch (factor)
    {
    case BLEND_ZERO: out = DEVICEBLEND_ZERO; return true;
    case BLEND_ONE: out = DEVICEBLEND_ONE; return true;
    case BLEND_SRC_ALPHA: out = DEVICEBLEND_SRCALPHA; return true;
    case BLEND_INV_SRC_ALPHA: out = DEVICEBLEND_INVSRCALPHA; return true;
    }
    return false;
}

bool MapAlphaFunc(AlphaTestFunc func, uint32_t& out)
{
    switch (func)
    {
    case ALPHATEST_EQUAL: out = DEVICECMP_EQUAL; return true;
    case ALPHATEST_LESS: out = DEVICECMP_LESS; return true;
    case ALPHATEST_LESS_EQUAL: out = DEVICECMP_LESSEQUAL; return true;
    case ALPHATEST_GREATER: out = DEVICECMP_GREATER; return true;
    case ALPHATEST_GREATER_EQUAL: out = DEVICECMP_GREATEREQUAL; return true;
    }
    return false;
}

// One texture-stage state of a stage table.
struct CStageSetting
{
    TextureStageState state;
    uint32_t value;
};

constexpr CStageSetting kDisable[] = {{TextureStageState::ColourOp, STAGEOP_DISABLE},
                                      {TextureStageState::AlphaOp, STAGEOP_DISABLE}};
constexpr CStageSetting kTexture[] = {{TextureStageState::ColourOp, STAGEOP_SELECTARG1},
                                      {TextureStageState::ColourArg1, STAGEARG_TEXTURE},
                                      {TextureStageState::AlphaOp, STAGEOP_SELECTARG1},
                                      {TextureStageState::AlphaArg1, STAGEARG_TEXTURE}};
constexpr CStageSetting kDiffuse[] = {{TextureStageState::ColourOp, STAGEOP_SELECTARG1},
                                      {TextureStageState::ColourArg1, STAGEARG_DIFFUSE},
                                      {TextureStageState::AlphaOp, STAGEOP_SELECTARG1},
                                      {TextureStageState::AlphaArg1, STAGEARG_DIFFUSE}};
constexpr CStageSetting kModulate[] = {
    {TextureStageState::ColourOp, STAGEOP_MODULATE}, {TextureStageState::ColourArg1, STAGEARG_TEXTURE},
    {TextureStageState::ColourArg2, STAGEARG_DIFFUSE}, {TextureStageState::AlphaOp, STAGEOP_MODULATE},
    {TextureStageState::AlphaArg1, STAGEARG_TEXTURE}, {TextureStageState::AlphaArg2, STAGEARG_DIFFUSE}};
constexpr CStageSetting kAlphaMask[] = {
    {TextureStageState::ColourOp, STAGEOP_SELECTARG2}, {TextureStageState::ColourArg1, STAGEARG_TEXTURE},
    {TextureStageState::ColourArg2, STAGEARG_DIFFUSE}, {TextureStageState::AlphaOp, STAGEOP_SELECTARG1},
    {TextureStageState::AlphaArg1, STAGEARG_TEXTURE}, {TextureStageState::AlphaArg2, STAGEARG_DIFFUSE}};
// Stage 1 of the two-stage form: the texture from stage 0 times the vertex colour and alpha,
// or the vertex colour with the texture's alpha times the vertex alpha.
constexpr CStageSetting kModulateCurrent[] = {
    {TextureStageState::ColourOp, STAGEOP_MODULATE}, {TextureStageState::ColourArg1, STAGEARG_CURRENT},
    {TextureStageState::ColourArg2, STAGEARG_DIFFUSE}, {TextureStageState::AlphaOp, STAGEOP_MODULATE},
    {TextureStageState::AlphaArg1, STAGEARG_CURRENT}, {TextureStageState::AlphaArg2, STAGEARG_DIFFUSE}};
constexpr CStageSetting kAlphaMaskCurrent[] = {
    {TextureStageState::ColourOp, STAGEOP_SELECTARG2}, {TextureStageState::ColourArg1, STAGEARG_CURRENT},
    {TextureStageState::ColourArg2, STAGEARG_DIFFUSE}, {TextureStageState::AlphaOp, STAGEOP_MODULATE},
    {TextureStageState::AlphaArg1, STAGEARG_CURRENT}, {TextureStageState::AlphaArg2, STAGEARG_DIFFUSE}};

template <size_t N>
void SetStage(CGraphicsDevice& device, uint32_t stage, const CStageSetting (&settings)[N])
{
    for (const CStageSetting& s : settings)
        device.SetTextureStageState(stage, s.state, s.value);
}

// An orthographic projection of x0..x1 across and y0 at the top, z from zNear to zFar, in the
// device's convention (row vectors).
void SetOrthoTransform(CGraphicsDevice* device, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear,
                       float zFar)
{
    if (device == nullptr)
        return;
    const float left = static_cast<float>(x0);
    const float right = static_cast<float>(x1);
    const float top = static_cast<float>(y0);
    const float bottom = static_cast<float>(y1);
    float m[16] = {};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = 1.0f / (zFar - zNear);
    m[12] = (left + right) / (left - right);
    m[13] = (top + bottom) / (bottom - top);
    m[14] = zNear / (zNear - zFar);
    m[15] = 1.0f;
    device->SetTransform(DeviceTransform::Projection, m);
}
} // namespace

void CD3D8Renderer::SetFrustum(float, float, float, float, float, float) {}
void CD3D8Renderer::SetFullViewport() {}
void CD3D8Renderer::SetViewport(int32_t, int32_t, int32_t, int32_t) {}
void CD3D8Renderer::SetPerspective(int32_t, int32_t) {}

void CD3D8Renderer::SetOrtho(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear, float zFar)
{
    SetOrthoTransform(m_device.get(), x0, y0, x1, y1, zNear, zFar);
}

void CD3D8Renderer::Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Depth 0 to 25 scaled into the device's 0 to 1: z times 0.04.
    SetOrthoTransform(m_device.get(), x0, y0, x1, y1, 0.0f, 25.0f);
}

void CD3D8Renderer::EnableTexturing() { m_texturing = true; }
void CD3D8Renderer::DisableTexturing() { m_texturing = false; }

void CD3D8Renderer::SetTextureDecal()
{
    m_modulate = false;
    m_alphaMask = false;
}

void CD3D8Renderer::SetTextureModulate()
{
    m_modulate = true;
    m_alphaMask = false;
}

void CD3D8Renderer::SetTextureAlphaMask()
{
    m_modulate = false;
    m_alphaMask = true;
}

void CD3D8Renderer::EnableBlending(BlendFactor source, BlendFactor destination)
{
    m_blending = true;
    if (!m_device)
        return;
    m_device->SetRenderState(DeviceRenderState::AlphaBlendEnable, 1);
    // A code outside the table leaves that factor as it was.
    uint32_t value = 0;
    if (MapBlendFactor(source, value))
        m_device->SetRenderState(DeviceRenderState::SourceBlend, value);
    if (MapBlendFactor(destination, value))
        m_device->SetRenderState(DeviceRenderState::DestBlend, value);
}

void CD3D8Renderer::DisableBlending()
{
    m_blending = false;
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::AlphaBlendEnable, 0);
}

void CD3D8Renderer::EnableAlphaTest(AlphaTestFunc func, float reference)
{
    m_alphaTest = true;
    if (!m_device)
        return;
    m_device->SetRenderState(DeviceRenderState::AlphaTestEnable, 1);
    uint32_t value = 0;
    if (MapAlphaFunc(func, value))
        m_device->SetRenderState(DeviceRenderState::AlphaFunc, value);
    // The reference in bytes, rounded to nearest: 0.1 becomes 26.
    const int32_t byte = FloatToInt(reference * 255.0f);
    const int32_t clamped = byte < 0 ? 0 : byte > 255 ? 255 : byte;
    m_device->SetRenderState(DeviceRenderState::AlphaRef, static_cast<uint32_t>(clamped));
}

void CD3D8Renderer::DisableAlphaTest()
{
    m_alphaTest = false;
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::AlphaTestEnable, 0);
}

void CD3D8Renderer::EnableDepthTest()
{
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::DepthEnable, 1);
}

void CD3D8Renderer::DisableDepthTest()
{
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::DepthEnable, 0);
}

void CD3D8Renderer::EnableDepthWrite()
{
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::DepthWriteEnable, 1);
}

void CD3D8Renderer::DisableDepthWrite()
{
    if (m_device)
        m_device->SetRenderState(DeviceRenderState::DepthWriteEnable, 0);
}

void CD3D8Renderer::ApplyTextureStages()
{
    if (!m_device)
        return;
    CGraphicsDevice& device = *m_device;
    // A device with one stage gets the single-stage form as well.
    if (m_singleStage || m_maxTextureStages < 2)
    {
        if (m_alphaMask)
            m_texturing ? SetStage(device, 0, kAlphaMask) : SetStage(device, 0, kDiffuse);
        else if (m_modulate)
            m_texturing ? SetStage(device, 0, kModulate) : SetStage(device, 0, kDiffuse);
        else
            m_texturing ? SetStage(device, 0, kTexture) : SetStage(device, 0, kDisable);
        return;
    }
    if (!m_texturing)
    {
        // Decal without texturing draws nothing of a texture; the other modes the vertex colour.
        (m_modulate || m_alphaMask) ? SetStage(device, 0, kDiffuse) : SetStage(device, 0, kDisable);
        SetStage(device, 1, kDisable);
        return;
    }
    SetStage(device, 0, kTexture);
    if (m_alphaMask)
        SetStage(device, 1, kAlphaMaskCurrent);
    else if (m_modulate)
        SetStage(device, 1, kModulateCurrent);
    else
        SetStage(device, 1, kDisable);
}
