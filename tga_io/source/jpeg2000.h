// JPEG-2000 images held in memory, as sprite sheets store their compressed pages. The codec
// (a JP2 file or a bare code stream) is chosen by the data's own signature, so callers never
// see the library underneath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The widest and tallest image the decoder takes: its planes cost four bytes a sample whatever
// the stream holds, and no page of the game comes near it.
constexpr int32_t kMaxJpeg2000Side = 2048;

// Decodes the top-left width x height region of an image at least that large (and at most
// kMaxJpeg2000Side a side) into top-down 0xAARRGGBB pixels. Red, green and blue come from
// components 0 to 2; with alpha wanted, alpha comes from the component flagged as alpha (else
// component 3), otherwise every pixel gets alpha 255. Each channel keeps the low 8 bits of its
// samples. Refused, with nothing handed out: data that is neither a JP2 file nor a code stream,
// an image smaller than the region or larger than the limit, a missing component, or a
// component that is subsampled.
bool DecodeJPEG2000(const uint8_t* data, size_t size, int32_t width, int32_t height, bool wantAlpha,
                    std::unique_ptr<uint32_t[]>& pixels);

// Container of an encoded image: a JP2 file or a bare code stream.
enum Jpeg2000Container : int32_t
{
    JPEG2000_JP2 = 0,
    JPEG2000_CODESTREAM = 1,
};

// Encodes top-down 0xAARRGGBB pixels losslessly (reversible wavelet, one quality layer) as
// three components, or four with the last flagged as alpha.
bool EncodeJPEG2000(int32_t width, int32_t height, const uint32_t* pixels, bool withAlpha,
                    Jpeg2000Container container, std::vector<uint8_t>& out);
