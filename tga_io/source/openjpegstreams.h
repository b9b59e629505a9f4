// What every use of OpenJPEG here shares: streams over memory (read from a byte range, or
// written into a growing buffer, with the skips and seeks the JP2 writer makes), owners that
// destroy the library's objects, and silence for its messages, which no player can act on.
// Only the JPEG-2000 code of the image library (and the tests' fixtures) include it.
#pragma once

#include <openjpeg.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct COpjStreamDeleter
{
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
struct COpjCodecDeleter
{
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct COpjImageDeleter
{
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using COpjStream = std::unique_ptr<opj_stream_t, COpjStreamDeleter>;
using COpjCodec = std::unique_ptr<opj_codec_t, COpjCodecDeleter>;
using COpjImage = std::unique_ptr<opj_image_t, COpjImageDeleter>;

// The bytes a read stream takes its data from; they must outlive the stream.
struct COpjMemorySource
{
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

// The buffer a write stream fills; it must outlive the stream.
struct COpjMemorySink
{
    std::vector<uint8_t>* m_bytes = nullptr;
    size_t m_position = 0;
};

// Null when the library cannot make a stream.
COpjStream MakeReadStream(COpjMemorySource& source);
COpjStream MakeWriteStream(COpjMemorySink& sink);
// Drops the codec's information, warning and error messages.
void SilenceCodec(opj_codec_t* codec);
