// The JPEG-2000 decoder over OpenJPEG, reading from memory through a bounded stream.
#include "jpeg2000.h"

#include <openjpeg.h>

#include <cstring>
#include <new>

namespace
{
// The 12-byte signature box every JP2 file starts with, and the start of a bare code stream
// (start of code stream, then the image and tile size marker).
constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// Pages never carry more than colour and alpha; a header announcing many more components
// would only make the library allocate planes nobody reads.
constexpr uint32_t kMaxComponents = 8;

struct CMemorySource
{
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
};

OPJ_SIZE_T ReadSource(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* source = static_cast<CMemorySource*>(user);
    if (source->m_position >= source->m_size)
        return static_cast<OPJ_SIZE_T>(-1);
    const size_t remaining = source->m_size - source->m_position;
    const size_t taken = count < remaining ? count : remaining;
    std::memcpy(buffer, source->m_data + source->m_position, taken);
    source->m_position += taken;
    return taken;
}

// The library keeps skipping until it has moved as far as it asked, so a skip that cannot
// move at all must say so (-1) rather than report 0.
OPJ_OFF_T SkipSource(OPJ_OFF_T count, void* user)
{
    auto* source = static_cast<CMemorySource*>(user);
    const size_t remaining = source->m_size - source->m_position;
    if (count <= 0 || remaining == 0)
        return -1;
    const size_t wanted = static_cast<size_t>(count);
    const size_t taken = wanted < remaining ? wanted : remaining;
    source->m_position += taken;
    return static_cast<OPJ_OFF_T>(taken);
}

OPJ_BOOL SeekSource(OPJ_OFF_T offset, void* user)
{
    auto* source = static_cast<CMemorySource*>(user);
    if (offset < 0 || static_cast<uint64_t>(offset) > source->m_size)
        return OPJ_FALSE;
    source->m_position = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

// The library's messages are of no use to a player; a refused page is reported by its caller.
void Quiet(const char*, void*) {}

struct CStreamDeleter
{
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct CCodecDeleter
{
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct CImageDeleter
{
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};

bool IsFullSize(const opj_image_comp_t& component, int32_t width, int32_t height)
{
    return component.dx == 1 && component.dy == 1 && component.w == static_cast<OPJ_UINT32>(width) &&
           component.h == static_cast<OPJ_UINT32>(height) && component.data != nullptr;
}
} // namespace

bool DecodeJPEG2000(const uint8_t* data, size_t size, int32_t width, int32_t height, bool wantAlpha,
                    std::unique_ptr<uint32_t[]>& pixels)
{
    if (data == nullptr || width <= 0 || height <= 0)
        return false;
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (size >= sizeof kJp2Signature && std::memcmp(data, kJp2Signature, sizeof kJp2Signature) == 0)
        format = OPJ_CODEC_JP2;
    else if (size >= sizeof kCodestreamStart && std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;

    CMemorySource source{data, size, 0};
    std::unique_ptr<opj_stream_t, CStreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return false;
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    opj_stream_set_user_data_length(stream.get(), size);
    opj_stream_set_read_function(stream.get(), ReadSource);
    opj_stream_set_skip_function(stream.get(), SkipSource);
    opj_stream_set_seek_function(stream.get(), SeekSource);

    std::unique_ptr<opj_codec_t, CCodecDeleter> codec(opj_create_decompress(format));
    if (!codec)
        return false;
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return false;

    opj_image_t* header = nullptr;
    const bool headerRead = opj_read_header(stream.get(), codec.get(), &header) != 0;
    std::unique_ptr<opj_image_t, CImageDeleter> image(header);
    if (!headerRead || !image)
        return false;
    // The size is checked before anything is decoded: a header may announce any size, and
    // the page it fills has its own.
    if (image->x1 < image->x0 || image->y1 < image->y0 ||
        image->x1 - image->x0 != static_cast<OPJ_UINT32>(width) ||
        image->y1 - image->y0 != static_cast<OPJ_UINT32>(height) || image->numcomps < 3 ||
        image->numcomps > kMaxComponents)
        return false;
    uint32_t alpha = 0;
    if (wantAlpha)
    {
        for (uint32_t i = 3; i < image->numcomps && alpha == 0; ++i)
            if (image->comps[i].alpha != 0)
                alpha = i;
        if (alpha == 0)
        {
            if (image->numcomps < 4)
                return false;
            alpha = 3;
        }
    }
    for (uint32_t i = 0; i < image->numcomps; ++i)
        if (image->comps[i].dx != 1 || image->comps[i].dy != 1)
            return false;

    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        return false;
    const opj_image_comp_t* comps = image->comps;
    if (!IsFullSize(comps[0], width, height) || !IsFullSize(comps[1], width, height) ||
        !IsFullSize(comps[2], width, height) || (wantAlpha && !IsFullSize(comps[alpha], width, height)))
        return false;

    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint32_t[]> result(new (std::nothrow) uint32_t[count]);
    if (!result)
        return false;
    // Samples are ints of any precision; each channel keeps the low 8 bits.
    const auto low = [](OPJ_INT32 sample) { return static_cast<uint32_t>(sample) & 0xFFu; };
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t a = wantAlpha ? low(comps[alpha].data[i]) : 0xFFu;
        result[i] = (a << 24) | (low(comps[0].data[i]) << 16) | (low(comps[1].data[i]) << 8) | low(comps[2].data[i]);
    }
    pixels = std::move(result);
    return true;
}
