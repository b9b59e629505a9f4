// The lossless JPEG-2000 encoder over OpenJPEG, for the content tools. Kept apart from the
// decoder so that the game links only what it reads with.
#include "jpeg2000.h"

#include "openjpegstreams.h"

#include <cstring>

// Fills out only after every OpenJPEG step has succeeded, so on any false the caller's vector
// keeps its old contents. Pixels are 0xAARRGGBB values, row after row with no padding, width times
// height of them.
bool EncodeJPEG2000(int32_t width, int32_t height, const uint32_t* pixels, bool withAlpha,
                    Jpeg2000Container container, std::vector<uint8_t>& out)
{
    // Sides run from 1 to 65536, and their product sizes the component buffers filled below.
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
    // Components 0 to 2 take red, green and blue, and component 3 the alpha when asked for; all
    // are unsigned 8-bit at full resolution.
    COpjImage image(opj_image_create(numComps, parameters, OPJ_CLRSPC_SRGB));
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
    // Turns on the component transform over the first three components, which with the reversible
    // wavelet keeps the colours exact.
    encoding.tcp_mct = 1;
    // Every resolution level must keep at least one pixel across the smaller side.
    int32_t resolutions = 1;
    const int32_t smaller = width < height ? width : height;
    // For a 4 x 100 image, 4 >> 1 = 2 and 4 >> 2 = 1 raise the count to 3, and 4 >> 3 = 0 stops it
    // there; a smaller side of 32 or more reaches the cap of 6.
    while (resolutions < 6 && (smaller >> resolutions) > 0)
        ++resolutions;
    encoding.numresolution = resolutions;

    // Makes a raw codestream for JPEG2000_CODESTREAM and the JP2 file format otherwise.
    COpjCodec codec(opj_create_compress(container == JPEG2000_CODESTREAM ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    if (!codec)
        return false;
    SilenceCodec(codec.get());
    if (!opj_setup_encoder(codec.get(), &encoding, image.get()))
        return false;

    std::vector<uint8_t> bytes;
    COpjMemorySink sink{&bytes, 0};
    COpjStream stream = MakeWriteStream(sink);
    if (!stream)
        return false;
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        return false;
    // The sink points at bytes, so the stream that writes through it is destroyed before the
    // buffer is moved out.
    stream.reset();
    out = std::move(bytes);
    return true;
}
