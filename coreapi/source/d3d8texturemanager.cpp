// The Direct3D side of the texture table: the storage format of each texture kind chosen from
// what the adapter offers, managed device textures filled through a lock, and the linear
// filtering every texture is sampled with.
#include "d3d8renderer.h"

namespace
{
// What ConvertPixels writes into a locked texture of a storage format.
PixelFormat DestinationOf(SurfaceFormat storage)
{
    switch (storage)
    {
    case SURFACEFORMAT_A8R8G8B8:
    case SURFACEFORMAT_X8R8G8B8: return PIXELFORMAT_A8R8G8B8;
    case SURFACEFORMAT_R5G6B5: return PIXELFORMAT_R5G6B5;
    case SURFACEFORMAT_X1R5G5B5:
    case SURFACEFORMAT_A1R5G5B5: return PIXELFORMAT_A1R5G5B5;
    case SURFACEFORMAT_A4R4G4B4: return PIXELFORMAT_A4R4G4B4;
    default: return PIXELFORMAT_NONE;
    }
}

size_t KindIndex(int32_t kind)
{
    return kind == TEXTUREKIND_ALPHA ? 1 : kind == TEXTUREKIND_ONEBIT_ALPHA ? 2 : 0;
}
} // namespace

int32_t CD3D8Renderer::MapWrap(int32_t wrap) const
{
    // Direct3D textures always clamp; the code is kept as given.
    return wrap;
}

SurfaceFormat CD3D8Renderer::GetTextureFormat(TextureKind kind) const
{
    return m_textureFormats[KindIndex(kind)];
}

bool CD3D8Renderer::ChooseTextureFormats(SurfaceFormat displayFormat)
{
    SurfaceFormat& opaque = m_textureFormats[0];
    SurfaceFormat& alpha = m_textureFormats[1];
    SurfaceFormat& oneBit = m_textureFormats[2];
    opaque = alpha = oneBit = SURFACEFORMAT_UNKNOWN;
    const bool hiQuality = m_vars.hiQualityTextures;
    // A later candidate replaces an empty choice, or a 32-bit one when 32-bit storage is off.
    auto offer = [hiQuality](SurfaceFormat& choice, SurfaceFormat candidate) {
        if (choice == SURFACEFORMAT_UNKNOWN ||
            (!hiQuality && (choice == SURFACEFORMAT_A8R8G8B8 || choice == SURFACEFORMAT_X8R8G8B8)))
            choice = candidate;
    };
    auto supported = [this, displayFormat](SurfaceFormat candidate) {
        return m_system->CheckTextureFormat(displayFormat, candidate);
    };
    if (supported(SURFACEFORMAT_A8R8G8B8))
        opaque = alpha = oneBit = SURFACEFORMAT_A8R8G8B8;
    if (supported(SURFACEFORMAT_X8R8G8B8))
        opaque = SURFACEFORMAT_X8R8G8B8;
    if (supported(SURFACEFORMAT_R5G6B5))
        offer(opaque, SURFACEFORMAT_R5G6B5);
    if (supported(SURFACEFORMAT_X1R5G5B5))
        offer(opaque, SURFACEFORMAT_X1R5G5B5);
    if (supported(SURFACEFORMAT_A1R5G5B5))
    {
        offer(opaque, SURFACEFORMAT_A1R5G5B5);
        offer(oneBit, SURFACEFORMAT_A1R5G5B5);
    }
    if (supported(SURFACEFORMAT_A4R4G4B4))
    {
        offer(alpha, SURFACEFORMAT_A4R4G4B4);
        offer(opaque, SURFACEFORMAT_A4R4G4B4);
        offer(oneBit, SURFACEFORMAT_A4R4G4B4);
    }
    return opaque != SURFACEFORMAT_UNKNOWN && alpha != SURFACEFORMAT_UNKNOWN && oneBit != SURFACEFORMAT_UNKNOWN;
}

bool CD3D8Renderer::UploadTexture(CDeviceTexture& texture, SurfaceFormat storage, const CTextureImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels == nullptr)
        return false;
    CLockedRect locked;
    if (!texture.Lock(locked))
        return false;
    const bool converted =
        ConvertPixels(image.width, image.height, image.format, image.pixels,
                      GetBytesPerPixel(image.format) * image.width, image.palette, DestinationOf(storage), locked.bits,
                      locked.pitch);
    texture.Unlock();
    return converted;
}

bool CD3D8Renderer::MakeSlotTexture(CTextureSlot& slot, const CTextureImage& image)
{
    const SurfaceFormat storage = m_textureFormats[KindIndex(slot.m_kind)];
    if (!m_device || storage == SURFACEFORMAT_UNKNOWN || image.width <= 0 || image.height <= 0)
        return false;
    std::unique_ptr<CDeviceTexture> texture = m_device->CreateTexture(image.width, image.height, storage);
    if (!texture || !UploadTexture(*texture, storage, image))
        return false;
    slot.m_deviceTexture = std::move(texture);
    slot.m_storageFormat = storage;
    // Counted like OpenGL's, so the usage overlay and variable mean the same under both.
    m_textureUsage += static_cast<uint32_t>(image.width) * static_cast<uint32_t>(image.height) *
                      static_cast<uint32_t>(GetSurfaceFormatBytes(storage));
    return true;
}

void CD3D8Renderer::FreeSlotTexture(CTextureSlot& slot)
{
    slot.m_deviceTexture.reset();
}

void CD3D8Renderer::UpdateSlotTexture(TextureHandle, CTextureSlot& slot, const CTextureImage& image)
{
    // The device texture keeps its size: a larger image would be written past its end.
    if (!slot.m_deviceTexture || image.width > slot.m_width || image.height > slot.m_height)
        return;
    UploadTexture(*slot.m_deviceTexture, slot.m_storageFormat, image);
}

void CD3D8Renderer::SetTexture(TextureHandle texture, bool)
{
    if (!m_device)
        return;
    const CTextureSlot* slot = m_textures.Find(texture);
    m_device->SetTexture(0, slot != nullptr ? slot->m_deviceTexture.get() : nullptr);
}

void CD3D8Renderer::ResetTextureFilters()
{
    if (!m_device)
        return;
    m_device->SetTextureStageState(0, TextureStageState::MagFilter, STAGEFILTER_LINEAR);
    m_device->SetTextureStageState(0, TextureStageState::MinFilter, STAGEFILTER_LINEAR);
    m_device->SetTextureStageState(0, TextureStageState::MipFilter, STAGEFILTER_NONE);
}
