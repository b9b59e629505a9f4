// The lossless JPEG-2000 encoder over OpenJPEG, for the content tools. Kept apart from the
// decoder so that the game links only what it reads with.
#include "jpeg2000.h"

#include <openjpeg.h>

#include <cstring>

namespace
{
// A growing byte buffer the library writes, skips and seeks in (the JP2 writer goes back to
// fill in box lengths).
struct CMemorySink
{
    std::vector<uint8_t>* m_bytes;
    size_t m_position;
};

OPJ_SIZE_T WriteSink(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<CMemorySink*>(user);
    std::vector<uint8_t>& bytes = *sink->m_bytes;
    if (sink->m_position + count > bytes.size())
        bytes.resize(sink->m_position + count);
    std::memcpy(bytes.data() + sink->m_position, buffer, count);
    sink->m_position += count;
    return count;
}

OPJ_OFF_T SkipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<CMemorySink*>(user);
    if (count < 0 && static_cast<size_t>(-count) > sink->m_position)
        return -1;
    sink->m_position = static_cast<size_t>(static_cast<OPJ_OFF_T>(sink->m_position) + count);
    if (sink->m_position > sink->m_bytes->size())
        sink->m_bytes->resize(sink->m_position);
    return count;
}

OPJ_BOOL SeekSink(OPJ_OFF_T offset, void* user)
{
    auto* sink = static_cast<CMemorySink*>(user);
    if (offset < 0)
        return OPJ_FALSE;
    sink->m_position = static_cast<size_t>(offset);
    if (sink->m_position > sink->m_bytes->size())
        sink->m_bytes->resize(sink->m_position);
    return OPJ_TRUE;
}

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
} // namespace

bool EncodeJPEG2000(int32_t width, int32_t height, const uint32_t* pixels, bool withAlpha,
                    Jpeg2000Container container, std::vector<uint8_t>& out)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 0x10000 || height > 0x10000)
        return false;
    const uint32_t numComps = withAlpha ? 4 : 3;
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (uint32_t i = 0; i < numComps; ++i)
    {
        parameters[i].dx = 1;
        parameters[i].dy = 1;
        parameters[i].w = static_cast<OPJ_UINT32>(width);
        parameters[i].h = static_cast<OPJ_UINT32>(height);
        parameters[i].prec = 8;
        parameters[i].sgnd = 0;
    }
    std::unique_ptr<opj_image_t, CImageDeleter> image(opj_image_create(numComps, parameters, OPJ_CLRSPC_SRGB));
    if (!image)
        return false;
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    if (withAlpha)
        image->comps[3].alpha = 1;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = pixels[i];
        image->comps[0].data[i] = static_cast<OPJ_INT32>((p >> 16) & 0xFF);
        image->comps[1].data[i] = static_cast<OPJ_INT32>((p >> 8) & 0xFF);
        image->comps[2].data[i] = static_cast<OPJ_INT32>(p & 0xFF);
        if (withAlpha)
            image->comps[3].data[i] = static_cast<OPJ_INT32>(p >> 24);
    }

    opj_cparameters_t encoding;
    opj_set_default_encoder_parameters(&encoding);
    // Lossless: the reversible wavelet (the default) and one layer at no rate limit.
    encoding.irreversible = 0;
    encoding.tcp_numlayers = 1;
    encoding.tcp_rates[0] = 0.0f;
    encoding.cp_disto_alloc = 1;
    encoding.tcp_mct = 1;
    // Every resolution level must keep at least one pixel across the smaller side.
    int32_t resolutions = 1;
    const int32_t smaller = width < height ? width : height;
    while (resolutions < 6 && (smaller >> resolutions) > 0)
        ++resolutions;
    encoding.numresolution = resolutions;

    std::unique_ptr<opj_codec_t, CCodecDeleter> codec(
        opj_create_compress(container == JPEG2000_CODESTREAM ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        return false;
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    if (!opj_setup_encoder(codec.get(), &encoding, image.get()))
        return false;

    std::vector<uint8_t> bytes;
    CMemorySink sink{&bytes, 0};
    std::unique_ptr<opj_stream_t, CStreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return false;
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), WriteSink);
    opj_stream_set_skip_function(stream.get(), SkipSink);
    opj_stream_set_seek_function(stream.get(), SeekSink);
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        return false;
    stream.reset();
    out = std::move(bytes);
    return true;
}
