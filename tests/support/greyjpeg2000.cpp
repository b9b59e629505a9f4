/*
 * Encodes a width-by-height, single-component, 8-bit image with every sample set to value as a raw
 * J2K code stream into out, using OpenJPEG; it returns false when any OpenJPEG step fails.
 */
#include "greyjpeg2000.h"

#include "openjpegstreams.h"

#include <cstring>

bool EncodeGreyJPEG2000(int32_t width, int32_t height, uint8_t value, std::vector<uint8_t>& out)
{
    opj_image_cmptparm_t parameter;
    // Zeroes the fields that are not set below.
    std::memset(&parameter, 0, sizeof parameter);
    parameter.dx = parameter.dy = 1;
    parameter.w = static_cast<OPJ_UINT32>(width);
    parameter.h = static_cast<OPJ_UINT32>(height);
    parameter.prec = 8;
    COpjImage image(opj_image_create(1, &parameter, OPJ_CLRSPC_GRAY));
    if (!image)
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
    // A single resolution means no wavelet decomposition levels.
    encoding.numresolution = 1;
    // out is emptied first, so it holds only this stream.
    out.clear();
    COpjMemorySink sink{&out, 0};
    COpjCodec codec(opj_create_compress(OPJ_CODEC_J2K));
    COpjStream stream = MakeWriteStream(sink);
    // The steps run in order (setup, start, encode, end) and stop at the first one that fails.
    return codec && stream && opj_setup_encoder(codec.get(), &encoding, image.get()) &&
           opj_start_compress(codec.get(), image.get(), stream.get()) && opj_encode(codec.get(), stream.get()) &&
           opj_end_compress(codec.get(), stream.get());
}
