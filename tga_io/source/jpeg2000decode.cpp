// The JPEG-2000 decoder over OpenJPEG, reading from memory through a bounded stream.
#include "jpeg2000.h"

#include "openjpegstreams.h"

#include <cstring>
#include <new>

namespace
{
// The 12-byte signature box every JP2 file starts with, and the start of a bare code stream
// (start of code stream, then the image and tile size marker).
constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// Pages carry colour and alpha, nothing more; a header announcing more components would only
// make the library allocate planes nobody reads.
constexpr uint32_t kMaxComponents = 4;
// The library sets up every tile as soon as it has read the header, whatever the data behind
// it holds: a damaged header with tiny tiles would cost gigabytes. No page needs more tiles.
constexpr uint64_t kMaxTiles = 1024;

uint32_t BigEndian16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}

uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// The code stream inside a JP2 file: the contents of its first "jp2c" box.
bool FindCodestream(const uint8_t* data, size_t size, const uint8_t*& codestream, size_t& length)
{
    size_t position = 0;
    while (size - position >= 8)
    {
        const uint8_t* box = data + position;
        uint64_t boxLength = BigEndian32(box);
        size_t header = 8;
        if (boxLength == 1)
        {
            if (size - position < 16)
                return false;
            boxLength = static_cast<uint64_t>(BigEndian32(box + 8)) << 32 | BigEndian32(box + 12);
            header = 16;
        }
        else if (boxLength == 0)
            boxLength = size - position;
        if (boxLength < header || boxLength > size - position)
            return false;
        if (std::memcmp(box + 4, "jp2c", 4) == 0)
        {
            codestream = box + header;
            length = static_cast<size_t>(boxLength) - header;
            return true;
        }
        position += static_cast<size_t>(boxLength);
    }
    return false;
}

// Reads the image and tile size marker that follows the start of the code stream before the
// library does: the image must hold the page's region and stay within the limit, with colour
// (and alpha) components at full resolution and a sane number of tiles.
bool CheckImageSize(const uint8_t* codestream, size_t length, int32_t width, int32_t height)
{
    constexpr size_t kFixedBytes = 42; // markers, Lsiz, Rsiz, eight sizes and Csiz
    if (length < kFixedBytes || std::memcmp(codestream, kCodestreamStart, sizeof kCodestreamStart) != 0)
        return false;
    const uint8_t* siz = codestream + 4;
    const uint32_t x1 = BigEndian32(siz + 4);
    const uint32_t y1 = BigEndian32(siz + 8);
    const uint32_t x0 = BigEndian32(siz + 12);
    const uint32_t y0 = BigEndian32(siz + 16);
    const uint32_t tileWidth = BigEndian32(siz + 20);
    const uint32_t tileHeight = BigEndian32(siz + 24);
    const uint32_t tileX0 = BigEndian32(siz + 28);
    const uint32_t tileY0 = BigEndian32(siz + 32);
    const uint32_t components = BigEndian16(siz + 36);
    if (x1 <= x0 || y1 <= y0 || x1 - x0 < static_cast<uint32_t>(width) || y1 - y0 < static_cast<uint32_t>(height) ||
        x1 - x0 > static_cast<uint32_t>(kMaxJpeg2000Side) || y1 - y0 > static_cast<uint32_t>(kMaxJpeg2000Side))
        return false;
    if (tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0)
        return false;
    const uint64_t across = (static_cast<uint64_t>(x1) - tileX0 + tileWidth - 1) / tileWidth;
    const uint64_t down = (static_cast<uint64_t>(y1) - tileY0 + tileHeight - 1) / tileHeight;
    if (across * down > kMaxTiles)
        return false;
    if (components < 3 || components > kMaxComponents || length - kFixedBytes < 3 * components)
        return false;
    // Each component: its precision, then its horizontal and vertical subsampling.
    for (uint32_t i = 0; i < components; ++i)
        if (siz[38 + 3 * i + 1] != 1 || siz[38 + 3 * i + 2] != 1)
            return false;
    return true;
}

// A component at full resolution that holds the region.
bool HoldsRegion(const opj_image_comp_t& component, int32_t width, int32_t height)
{
    return component.dx == 1 && component.dy == 1 && component.w >= static_cast<OPJ_UINT32>(width) &&
           component.h >= static_cast<OPJ_UINT32>(height) && component.data != nullptr;
}
} // namespace

bool DecodeJPEG2000(const uint8_t* data, size_t size, int32_t width, int32_t height, bool wantAlpha,
                    std::unique_ptr<uint32_t[]>& pixels)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return false;
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    const uint8_t* codestream = data;
    size_t codestreamLength = size;
    if (size >= sizeof kJp2Signature && std::memcmp(data, kJp2Signature, sizeof kJp2Signature) == 0)
    {
        format = OPJ_CODEC_JP2;
        if (!FindCodestream(data, size, codestream, codestreamLength))
            return false;
    }
    else if (size >= sizeof kCodestreamStart && std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;
    if (!CheckImageSize(codestream, codestreamLength, width, height))
        return false;

    COpjMemorySource source{data, size, 0};
    COpjStream stream = MakeReadStream(source);
    COpjCodec codec(opj_create_decompress(format));
    if (!stream || !codec)
        return false;
    SilenceCodec(codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return false;

    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header) != 0;
    COpjImage image(header);
    if (!headerRead || !image)
        return false;
    // The components are indexed below whatever the header said.
    if (image->numcomps < 3 || image->numcomps > kMaxComponents)
        return false;
    if (wantAlpha && image->numcomps < 4)
        return false;
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return false;
    // A JP2 file's channel definitions are applied by the decode, so the alpha flag is read
    // only now.
    uint32_t alpha = 3;
    for (uint32_t i = 3; i < image->numcomps; ++i)
        if (image->comps[i].alpha != 0)
        {
            alpha = i;
            break;
        }
    const opj_image_comp_t* comps = image->comps;
    if (image->numcomps < 3 || !HoldsRegion(comps[0], width, height) || !HoldsRegion(comps[1], width, height) ||
        !HoldsRegion(comps[2], width, height) ||
        (wantAlpha && (alpha >= image->numcomps || !HoldsRegion(comps[alpha], width, height))))
        return false;

    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> result(new (std::nothrow) uint32_t[count]);
    if (!result)
        return false;
    // Samples are ints of any precision; each channel keeps the low 8 bits. Each component's
    // rows are its own width apart.
    const auto low = [](OPJ_INT32 sample) { return static_cast<uint32_t>(sample) & 0xFFu; };
    const auto sample = [&comps](uint32_t component, size_t x, size_t y) {
        return comps[component].data[y * comps[component].w + x];
    };
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        for (size_t x = 0; x < static_cast<size_t>(width); ++x)
        {
            const uint32_t a = wantAlpha ? low(sample(alpha, x, y)) : 0xFFu;
            result[y * static_cast<size_t>(width) + x] =
                (a << 24) | (low(sample(0, x, y)) << 16) | (low(sample(1, x, y)) << 8) | low(sample(2, x, y));
        }
    pixels = std::move(result);
    return true;
}
