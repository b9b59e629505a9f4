/*
 * Parses a sheet whose magic is 'S', 'P', 'R' and the byte 5, from a file or from memory, into
 * pages of 0xAARRGGBB pixels and frames with texture-space edges. It then answers per-frame
 * texture and average-colour queries. Every page and frame is read into locals, and the sheet's
 * fields are written only after all of them pass, so a refused file leaves the sheet as it was.
 * Each count is checked against a fixed limit and against the bytes left before any vector is
 * sized.
 */
#include "spritesheet.h"

#include "bytereader.h"
#include "file.h"
#include "jpeg2000.h"
#include "mathutil.h"

#include <algorithm>
#include <new>

namespace
{
// Three header words per page, then its pixels or its stream.
constexpr size_t kPageHeaderBytes = 12;
// Page index, top edge, left edge.
constexpr size_t kFrameBytes = 12;

// Opaque and additive pages carry no alpha; the other modes carry it in every pixel.
bool CarriesAlpha(uint32_t blendMode)
{
    return blendMode != SPRITEBLEND_OPAQUE && blendMode != SPRITEBLEND_ADDITIVE;
}

// Reads one page: width, height and compression level, then raw pixels or a length-prefixed
// JPEG-2000 stream. Returns false on a short read, a zero side, an unknown level or a failed
// decode, and then leaves page untouched.
bool ReadPage(CByteReader& bytes, uint32_t blendMode, CSpritePage& page)
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t level = 0;
    if (!bytes.ReadUInt(width) || !bytes.ReadUInt(height) || !bytes.ReadUInt(level))
        return false;
    if (width == 0 || height == 0)
        return false;
    const bool alpha = CarriesAlpha(blendMode);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> pixels;
    if (level == SPRITEPAGE_RAW)
    {
        // Stored blue, green, red (and alpha) per pixel, top row first: the file must hold them
        // all before anything is allocated, whatever the page's size.
        const size_t stride = alpha ? 4 : 3;
        const uint8_t* p = nullptr;
        // The division form avoids overflowing count * stride. For example, a 65536 x 65536 page
        // with stride 4 would need 16 GiB; Remaining()/4 refuses it before Take or new is reached.
        if (count > bytes.Remaining() / stride || !bytes.Take(count * stride, p))
            return false;
        pixels.reset(new (std::nothrow) uint32_t[count]);
        if (!pixels)
            return false;
        for (size_t i = 0; i < count; ++i, p += stride)
        {
            const uint32_t a = alpha ? p[3] : 0xFFu;
            // File bytes run B, G, R, A, so p[0] lands in the low byte and alpha in the top byte.
            // Pages without alpha get 0xFF, fully opaque.
            pixels[i] = a << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        }
    }
    else if (level == SPRITEPAGE_JPEG2000)
    {
        uint32_t length = 0;
        const uint8_t* stream = nullptr;
        // Take fails when fewer than length bytes remain, so the decoder only ever sees bytes the
        // buffer holds.
        if (!bytes.ReadUInt(length) || !bytes.Take(length, stream))
            return false;
        // Pages without alpha come out opaque, so no render state ever meets undefined alpha.
        // The page is the image's top-left region; an image smaller than the page is refused.
        if (width > kMaxJpeg2000Side || height > kMaxJpeg2000Side ||
            !DecodeJPEG2000(stream, length, static_cast<int32_t>(width), static_cast<int32_t>(height), alpha, pixels))
            return false;
    }
    else
        return false;
    // The fields are set only here, after every check has passed.
    page.m_width = width;
    page.m_height = height;
    page.m_pixels = std::move(pixels);
    return true;
}
} // namespace

bool CSpriteSheet::ReadSpr(const char* path)
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    // The file read is capped at kMaxSpriteSheetFileBytes, and parsing is not attempted if the
    // read fails.
    return ReadWholeFileLimited(path, kMaxSpriteSheetFileBytes, bytes, size) && ReadSprFromMemory(bytes.get(), size);
}

bool CSpriteSheet::ReadSprFromMemory(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return false;
    CByteReader bytes(data, size);
    const uint8_t* magic = nullptr;
    if (!bytes.Take(4, magic) || magic[0] != 'S' || magic[1] != 'P' || magic[2] != 'R' || magic[3] != 5)
        return false;
    uint32_t blendMode = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    uint32_t pageCount = 0;
    if (!bytes.ReadUInt(blendMode) || !bytes.ReadInt(frameWidth) || !bytes.ReadInt(frameHeight) ||
        !bytes.ReadUInt(pageCount))
        return false;
    // A mode without render states, or an empty frame (which would make the slot look free).
    if (blendMode > SPRITEBLEND_QUALITY || frameWidth <= 0 || frameHeight <= 0)
        return false;
    // Every page needs at least its 12-byte header, so a count above Remaining()/12 cannot be
    // real. It is refused before the page vector is sized.
    if (pageCount > kMaxSpriteSheetPages || pageCount > bytes.Remaining() / kPageHeaderBytes)
        return false;
    std::vector<CSpritePage> pages(pageCount);
    for (CSpritePage& page : pages)
        if (!ReadPage(bytes, blendMode, page))
            return false;

    uint32_t frameCount = 0;
    // The same reasoning bounds frames: each one takes 12 bytes.
    if (!bytes.ReadUInt(frameCount) || frameCount > kMaxSpriteSheetFrames ||
        frameCount > bytes.Remaining() / kFrameBytes)
        return false;
    std::vector<CSpriteFrame> frames(frameCount);
    for (CSpriteFrame& frame : frames)
    {
        if (!bytes.ReadUInt(frame.m_page) || !bytes.ReadFloat(frame.m_top) || !bytes.ReadFloat(frame.m_left))
            return false;
        // A frame naming a page past the last one is refused, since pages[frame.m_page] would read
        // out of range.
        if (frame.m_page >= pageCount)
            return false;
        const CSpritePage& page = pages[frame.m_page];
        // Right and bottom edges come from the sheet-wide frame size as a fraction of the page.
        // For example, a 32-pixel frame on a 256-wide page with left 0.5 spans 0.5 to 0.625.
        frame.m_right = frame.m_left + static_cast<float>(frameWidth) / static_cast<float>(page.m_width);
        frame.m_bottom = frame.m_top + static_cast<float>(frameHeight) / static_cast<float>(page.m_height);
    }

    // This is the commit point: nothing above has touched the sheet's fields.
    m_blendMode = blendMode;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_pages = std::move(pages);
    m_frames = std::move(frames);
    return true;
}

// Also drops the texture handles and zeroes the reference count. A frame width of 0 is what marks
// the slot free again.
void CSpriteSheet::Clear()
{
    m_name.clear();
    m_linearFilter = false;
    m_blendMode = SPRITEBLEND_NONE;
    m_frameWidth = 0;
    m_frameHeight = 0;
    m_pages.clear();
    m_frames.clear();
    m_textures.clear();
    m_texturesMissing = false;
    m_refCount = 0;
}

TextureHandle CSpriteSheet::GetFrameTexture(int32_t frame) const
{
    // Negative or past-the-end frames, and pages whose texture handles do not exist yet, give -1.
    if (frame < 0 || static_cast<size_t>(frame) >= m_frames.size())
        return -1;
    const uint32_t page = m_frames[static_cast<size_t>(frame)].m_page;
    return page < m_textures.size() ? m_textures[page] : -1;
}

uint32_t CSpriteSheet::GetFrameAverageColour(uint32_t frame) const
{
    if (frame >= m_frames.size())
        return 0;
    const CSpriteFrame& f = m_frames[frame];
    const CSpritePage& page = m_pages[f.m_page];
    const float w = static_cast<float>(page.m_width);
    const float h = static_cast<float>(page.m_height);
    // Edges outside the page are held at its border, so no pixel outside it is read.
    const auto clamp = [](int value, uint32_t limit) {
        // Clamps to the range 0 to limit. The comparison is done in int64 so that an unsigned
        // limit mixes with a negative int without wrapping.
        return static_cast<uint32_t>(std::min<int64_t>(std::max(value, 0), static_cast<int64_t>(limit)));
    };
    // Edges are scaled back to pixels. For example, left 0.5 and right 0.625 on a 256-wide page
    // give columns 128 up to, but not including, 160.
    const uint32_t firstColumn = clamp(FloatToInt(w * f.m_left), page.m_width);
    const uint32_t endColumn = clamp(FloatToInt(w * f.m_right), page.m_width);
    const uint32_t firstRow = clamp(FloatToInt(h * f.m_top), page.m_height);
    const uint32_t endRow = clamp(FloatToInt(h * f.m_bottom), page.m_height);
    // A frame lying wholly outside its page clamps to an empty range and yields 0 instead of
    // dividing by a zero area.
    if (endColumn <= firstColumn || endRow <= firstRow)
        return 0;
    // Per-channel sums are kept in 64 bits. Channel c is byte c of each pixel, so c = 0 is blue
    // and c = 3 is alpha.
    uint64_t sums[4] = {};
    for (uint32_t y = firstRow; y < endRow; ++y)
        for (uint32_t x = firstColumn; x < endColumn; ++x)
        {
            const uint32_t p = page.m_pixels[static_cast<size_t>(y) * page.m_width + x];
            for (int c = 0; c < 4; ++c)
                sums[c] += (p >> (8 * c)) & 0xFFu;
        }
    const uint64_t area = static_cast<uint64_t>(endColumn - firstColumn) * (endRow - firstRow);
    uint32_t colour = 0;
    for (int c = 0; c < 4; ++c)
        colour |= static_cast<uint32_t>(sums[c] / area) << (8 * c);
    return colour;
}
