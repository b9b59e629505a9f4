// The OpenGL renderer's texture table: 512 slots, file textures shared by path with a
// reference count, created textures owned by one caller, and the reload of file textures
// into their old slots after a video restart so that handles stay valid.
#include "oglrenderer.h"

#include "glentrypoints.h"
#include "tgaloader.h"

#include <cctype>
#include <new>

const char* const kReservedTextureName = "Reserved";

namespace
{
const char* const kSource = "texturemanager";

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

void DeleteGLTexture(CTextureSlot& slot)
{
    if (slot.m_apiTexture < 0)
        return;
    const GLuint name = static_cast<GLuint>(slot.m_apiTexture);
    g_pGL->glDeleteTextures(1, &name);
    slot.m_apiTexture = -1;
}
} // namespace

bool COGLRenderer::IsTextureInUse(TextureHandle texture) const
{
    return texture >= 0 && texture < kTextureSlots && m_textureSlots[texture].HasName();
}

int32_t COGLRenderer::FindFreeTextureSlot() const
{
    for (int32_t i = 0; i < kTextureSlots; ++i)
        if (!m_textureSlots[i].HasName())
            return i;
    return -1;
}

int32_t COGLRenderer::MapWrap(int32_t wrap) const
{
    if (wrap == 1)
        return GL_REPEAT;
    // Clamp, and any code the game does not use.
    return m_clampToEdge ? GL_CLAMP_TO_EDGE : GL_CLAMP;
}

bool COGLRenderer::StartTextureManager()
{
    m_textureUsage = 0;
    const int32_t clamp = MapWrap(0);
    for (CTextureSlot& slot : m_textureSlots)
    {
        slot = CTextureSlot();
        slot.m_wrapS = clamp;
        slot.m_wrapT = clamp;
    }
    return true;
}

void COGLRenderer::StopTextureManager()
{
    for (CTextureSlot& slot : m_textureSlots)
    {
        DeleteGLTexture(slot);
        slot.m_hasName = false;
        slot.m_reserved = false;
        slot.m_path.clear();
    }
    m_textureUsage = 0;
}

void COGLRenderer::ReleaseTexturesForRestart()
{
    for (CTextureSlot& slot : m_textureSlots)
    {
        if (!slot.HasName())
            continue;
        DeleteGLTexture(slot);
        // Created textures are made again by their owners' restart callbacks.
        if (slot.m_reserved)
        {
            slot.m_hasName = false;
            slot.m_reserved = false;
        }
    }
    m_textureUsage = 0;
}

bool COGLRenderer::ReloadTextures()
{
    g_pGL->glBindTexture(GL_TEXTURE_2D, 0);
    for (CTextureSlot& slot : m_textureSlots)
    {
        if (!slot.HasName() || slot.m_reserved)
            continue;
        const std::string path = slot.m_path;
        if (!LoadSlotFromFile(slot, path.c_str(), slot.m_noCompress, slot.m_wrapS, slot.m_wrapT,
                              static_cast<TextureKind>(slot.m_kind), slot.m_linearFilter))
            return false;
    }
    // From here on the estimate counts only what is created or loaded after the restart.
    m_textureUsage = 0;
    RunTextureRestartCallbacks();
    return true;
}

void COGLRenderer::ReleaseAllTextures()
{
    for (CTextureSlot& slot : m_textureSlots)
    {
        if (!slot.HasName())
            continue;
        DeleteGLTexture(slot);
        slot.m_hasName = false;
        slot.m_reserved = false;
        slot.m_path.clear();
    }
    m_textureUsage = 0;
}

bool COGLRenderer::UploadTexture(int32_t level, bool noCompress, TextureKind kind, int32_t width, int32_t height,
                                 PixelFormat sourceFormat, const void* pixels, const uint32_t* palette)
{
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return false;
    std::unique_ptr<uint32_t[]> converted;
    if (sourceFormat != PIXELFORMAT_A8R8G8B8)
    {
        converted.reset(new (std::nothrow) uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]);
        if (!converted)
            return false;
        // A pair with no conversion fails the upload rather than send undefined memory.
        if (!ConvertPixels(width, height, sourceFormat, pixels, GetBytesPerPixel(sourceFormat) * width, palette,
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

bool COGLRenderer::CreateSlotTexture(CTextureSlot& slot, bool noCompress, int32_t wrapS, int32_t wrapT,
                                     TextureKind kind, bool linearFilter, int32_t width, int32_t height,
                                     PixelFormat sourceFormat, const void* pixels, const uint32_t* palette)
{
    CGLEntryPoints& gl = *g_pGL;
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    const GLenum genError = gl.glGetError();
    CheckGLError(genError, kSource, __LINE__);
    if (genError != GL_NO_ERROR)
        return false;
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linearFilter ? m_minFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linearFilter ? m_magFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    // Every texture gets its smaller levels while the filters use them, also one made
    // without linear filtering, which a later bind may ask for; GL keeps them in step with
    // each upload of the first level.
    if (UsesMipmaps())
        gl.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    if (!UploadTexture(0, noCompress, kind, width, height, sourceFormat, pixels, palette))
    {
        // The name would otherwise be lost with the failed slot.
        gl.glDeleteTextures(1, &name);
        return false;
    }
    slot.m_apiTexture = name;
    slot.m_kind = kind;
    slot.m_wrapS = wrapS;
    slot.m_wrapT = wrapT;
    slot.m_noCompress = noCompress;
    slot.m_linearFilter = linearFilter;
    slot.m_width = width;
    slot.m_height = height;
    return true;
}

bool COGLRenderer::LoadSlotFromFile(CTextureSlot& slot, const char* path, bool noCompress, int32_t glWrapS,
                                    int32_t glWrapT, TextureKind kind, bool linearFilter)
{
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    if (!LoadTGA(path, width, height, pixels))
        return false;
    return CreateSlotTexture(slot, noCompress, glWrapS, glWrapT, kind, linearFilter, width, height,
                             PIXELFORMAT_A8R8G8B8, pixels.get(), nullptr);
}

bool COGLRenderer::LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                               bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height)
{
    if (path == nullptr)
        return false;
    const int32_t glWrapS = MapWrap(wrapS);
    const int32_t glWrapT = MapWrap(wrapT);
    for (int32_t i = 0; i < kTextureSlots; ++i)
    {
        CTextureSlot& slot = m_textureSlots[i];
        if (slot.HasName() && EqualNoCase(slot.GetName(), path))
        {
            ++slot.m_refCount;
            texture = i;
            if (width != nullptr)
                *width = slot.m_width;
            if (height != nullptr)
                *height = slot.m_height;
            return true;
        }
    }
    const int32_t free = FindFreeTextureSlot();
    if (free < 0)
        return false;
    CTextureSlot& slot = m_textureSlots[free];
    if (!LoadSlotFromFile(slot, path, noCompress, glWrapS, glWrapT, kind, linearFilter))
        return false;
    slot.m_path = path;
    slot.m_hasName = true;
    slot.m_reserved = false;
    slot.m_refCount = 1;
    texture = free;
    if (width != nullptr)
        *width = slot.m_width;
    if (height != nullptr)
        *height = slot.m_height;
    return true;
}

bool COGLRenderer::CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                                 int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                                 const uint32_t* palette, TextureHandle& texture)
{
    const int32_t free = FindFreeTextureSlot();
    if (free < 0)
        return false;
    CTextureSlot& slot = m_textureSlots[free];
    if (!CreateSlotTexture(slot, noCompress, MapWrap(wrapS), MapWrap(wrapT), kind, linearFilter, width, height,
                           sourceFormat, pixels, palette))
        return false;
    slot.m_path.clear();
    slot.m_hasName = true;
    slot.m_reserved = true;
    slot.m_refCount = 1;
    texture = free;
    return true;
}

void COGLRenderer::ReleaseTexture(TextureHandle texture)
{
    if (!IsTextureInUse(texture))
        return;
    CTextureSlot& slot = m_textureSlots[texture];
    if (--slot.m_refCount > 0)
        return;
    DeleteGLTexture(slot);
    slot.m_hasName = false;
    slot.m_reserved = false;
    slot.m_path.clear();
}

void COGLRenderer::SetTexture(TextureHandle texture, bool linearFilter)
{
    CGLEntryPoints& gl = *g_pGL;
    if (!IsTextureInUse(texture) || m_textureSlots[texture].m_apiTexture < 0)
    {
        // No texture to bind: draw untextured rather than with whatever was bound last.
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    const CTextureSlot& slot = m_textureSlots[texture];
    gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(slot.m_apiTexture));
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linearFilter ? m_minFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linearFilter ? m_magFilter : GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, slot.m_wrapS);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, slot.m_wrapT);
}

void COGLRenderer::UpdateTexture(TextureHandle texture, int32_t width, int32_t height, PixelFormat sourceFormat,
                                 const void* pixels, const uint32_t* palette)
{
    if (!IsTextureInUse(texture) || m_textureSlots[texture].m_refCount == 0)
        return;
    CTextureSlot& slot = m_textureSlots[texture];
    SetTexture(texture, true);
    UploadTexture(0, slot.m_noCompress, static_cast<TextureKind>(slot.m_kind), width, height, sourceFormat, pixels,
                  palette);
}
