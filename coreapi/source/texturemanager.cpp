// The OpenGL side of the texture table: GL texture names, the storage each texture gets
// (32-bit or a 16-bit format by kind) with the usage estimate, binding with the renderer's
// filters, and the wrap values.
#include "oglrenderer.h"

#include "glentrypoints.h"

#include <new>

namespace
{
const char* const kSource = "texturemanager";
} // namespace

int32_t COGLRenderer::MapWrap(int32_t wrap) const
{
    if (wrap == 1)
        return GL_REPEAT;
    // Clamp, and any code the game does not use.
    return m_clampToEdge ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

bool COGLRenderer::UploadTexture(int32_t level, bool noCompress, TextureKind kind, const CTextureImage& image)
{
    const int32_t width = image.width;
    const int32_t height = image.height;
    const void* pixels = image.pixels;
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return false;
    std::unique_ptr<uint32_t[]> converted;
    if (image.format != PIXELFORMAT_A8R8G8B8)
    {
        converted.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]);
        if (!converted)
            return false;
        // A pair with no conversion fails the upload rather than send undefined memory.
        if (!ConvertPixels(width, height, image.format, pixels, GetBytesPerPixel(image.format) * width, image.palette,
                           PIXELFORMAT_A8R8G8B8, converted.get(), width * 4))
            return false;
        pixels = converted.get();
    }

    const uint32_t area = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    GLint internalFormat = GL_RGBA8;
    uint32_t bytes = 0;
    if (m_vars.compressedTextures && m_hasTextureCompression && m_canStoreCompressed && !noCompress)
    {
        internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        bytes = area / 4;
    }
    else if (m_vars.hiQualityTextures)
    {
        internalFormat = GL_RGBA8;
        bytes = area * 4;
    }
    else
    {
        switch (kind)
        {
        case TEXTUREKIND_ALPHA: internalFormat = GL_RGBA4; break;
        case TEXTUREKIND_ONEBIT_ALPHA: internalFormat = GL_RGB5_A1; break;
        default: internalFormat = GL_RGB5; break;
        }
        bytes = area * 2;
    }
    // The A8R8G8B8 words are read as the bytes B, G, R, A.
    g_pGL->glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                        pixels);
    const GLenum error = g_pGL->glGetError();
    CheckGLError(error, kSource, __LINE__);
    if (error != GL_NO_ERROR)
        return false;
    // Only a texture that exists counts towards the estimate.
    m_textureUsage += bytes;
    return true;
}

bool COGLRenderer::MakeSlotTexture(CTextureSlot& slot, const CTextureImage& image)
{
    CGLEntryPoints& gl = *g_pGL;
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    const GLenum genError = gl.glGetError();
    CheckGLError(genError, kSource, __LINE__);
    if (genError != GL_NO_ERROR)
        return false;
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, slot.m_linearFilter ? m_minFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, slot.m_linearFilter ? m_magFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, slot.m_wrapS);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, slot.m_wrapT);
    // Every texture gets its smaller levels while the filters use them, also one made
    // without linear filtering, which a later bind may ask for; GL keeps them in step with
    // each upload of the first level.
    if (UsesMipmaps())
        gl.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    if (!UploadTexture(0, slot.m_noCompress, static_cast<TextureKind>(slot.m_kind), image))
    {
        // The name would otherwise be lost with the failed slot.
        gl.glDeleteTextures(1, &name);
        return false;
    }
    slot.m_apiTexture = name;
    return true;
}

void COGLRenderer::FreeSlotTexture(CTextureSlot& slot)
{
    if (slot.m_apiTexture < 0)
        return;
    const GLuint name = static_cast<GLuint>(slot.m_apiTexture);
    g_pGL->glDeleteTextures(1, &name);
    slot.m_apiTexture = -1;
}

void COGLRenderer::SetTexture(TextureHandle texture, bool linearFilter)
{
    CGLEntryPoints& gl = *g_pGL;
    const CTextureSlot* slot = m_textures.Find(texture);
    if (slot == nullptr || slot->m_apiTexture < 0)
    {
        // No texture to bind: draw untextured rather than with whatever was bound last.
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(slot->m_apiTexture));
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linearFilter ? m_minFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linearFilter ? m_magFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, slot->m_wrapS);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, slot->m_wrapT);
}

void COGLRenderer::UpdateSlotTexture(TextureHandle texture, CTextureSlot& slot, const CTextureImage& image)
{
    // The image may change size; the estimate grows by the new size.
    SetTexture(texture, true);
    UploadTexture(0, slot.m_noCompress, static_cast<TextureKind>(slot.m_kind), image);
}
