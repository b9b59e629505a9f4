#include "greyjpeg2000.h"

#include <openjpeg.h>

#include <cstring>

namespace
{
struct CSink
{
    std::vector<uint8_t>* m_bytes;
    size_t m_position;
};

OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<CSink*>(user);
    if (sink->m_position + count > sink->m_bytes->size())
        sink->m_bytes->resize(sink->m_position + count);
    std::memcpy(sink->m_bytes->data() + sink->m_position, buffer, count);
    sink->m_position += count;
    return count;
}

OPJ_OFF_T Skip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<CSink*>(user);
    sink->m_position = static_cast<size_t>(static_cast<OPJ_OFF_T>(sink->m_position) + count);
    if (sink->m_position > sink->m_bytes->size())
        sink->m_bytes->resize(sink->m_position);
    return count;
}

OPJ_BOOL Seek(OPJ_OFF_T offset, void* user)
{
    auto* sink = static_cast<CSink*>(user);
    sink->m_position = static_cast<size_t>(offset);
    if (sink->m_position > sink->m_bytes->size())
        sink->m_bytes->resize(sink->m_position);
    return OPJ_TRUE;
}
} // namespace

bool EncodeGreyJPEG2000(int32_t width, int32_t height, uint8_t value, std::vector<uint8_t>& out)
{
    opj_image_cmptparm_t parameter;
    std::memset(&parameter, 0, sizeof parameter);
    parameter.dx = parameter.dy = 1;
    parameter.w = static_cast<OPJ_UINT32>(width);
    parameter.h = static_cast<OPJ_UINT32>(height);
    parameter.prec = 8;
    opj_image_t* image = opj_image_create(1, &parameter, OPJ_CLRSPC_GRAY);
    if (image == nullptr)
        return false;
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    for (int32_t i = 0; i < width * height; ++i)
        image->comps[0].data[i] = value;
    opj_cparameters_t encoding;
    opj_set_default_encoder_parameters(&encoding);
    encoding.tcp_numlayers = 1;
    encoding.tcp_rates[0] = 0.0f;
    encoding.cp_disto_alloc = 1;
    encoding.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    CSink sink{&out, 0};
    out.clear();
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, Write);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    const bool done = opj_setup_encoder(codec, &encoding, image) && opj_start_compress(codec, image, stream) &&
                      opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return done;
}
