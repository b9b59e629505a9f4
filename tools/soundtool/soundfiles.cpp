/*
 * Writes sound samples in two containers. The first is a RIFF wave file built by hand: a 44-byte
 * header followed by the samples, low byte first. The second is an ogg Vorbis stream driven
 * through libvorbis and libogg. Its three header packets are flushed onto their own pages, the
 * audio is fed in chunks of 1024 frames, and encoded packets are paged out until the end of the
 * stream. Every encoder and stream state is cleared once all pages are copied.
 */
#include "soundfiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace
{
void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id)
{
    // Byte by byte: a ranged insert of the literal made g++ warn of an overflow that cannot be.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

// A page's header and body are separate buffers owned by the stream state, so both are copied out
// here before the next flush or pageout call reuses them.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

// The header is RIFF, WAVE and a 16-byte PCM fmt chunk holding format 1, the channel count, the
// rate, the byte rate, the block align and 16 bits per sample. For stereo at 44100 Hz, blockAlign
// is 4 and the byte rate is 176400. The RIFF size 36 + dataBytes is the file's length less its
// first 8 bytes.
std::vector<uint8_t> MakeWaveFile(const std::vector<int16_t>& frames, int32_t channels, int32_t rate)
{
    // frames holds interleaved samples, so the data size is their count x 2 bytes, whatever the
    // channel count.
    const uint32_t dataBytes = static_cast<uint32_t>(frames.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutId(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(channels));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutId(out, "data");
    PutU32(out, dataBytes);
    for (int16_t sample : frames)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

bool EncodeOgg(const std::vector<int16_t>& frames, int32_t channels, int32_t rate, float quality,
               std::vector<uint8_t>& out)
{
    // out is emptied first, so a refused layout leaves nothing in it. channels must be positive
    // before it divides the sample count below.
    out.clear();
    if (channels <= 0)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "orbitfall soundtool");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number, so the same sound always gives the same file.
    ogg_stream_init(&stream, 0x4F524246);

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    // The three header packets are flushed onto pages of their own before any audio packet is
    // queued.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    // Trailing samples that do not make a whole frame are not encoded. For example, 10000 samples
    // in stereo give 5000 frames: four chunks of 1024, one of 904, then a pass with count 0.
    const size_t total = frames.size() / static_cast<size_t>(channels);
    constexpr size_t kChunk = 1024;
    size_t done = 0;
    bool finished = false;
    while (!finished)
    {
        const size_t count = std::min(kChunk, total - done);
        if (count == 0)
        {
            // Writing 0 frames tells the encoder that the input has ended, so the blocks below
            // flush out the rest and finish with the end-of-stream page.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
            {
                for (int32_t c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(frames[(done + i) * static_cast<size_t>(channels) + c]) / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        // Each block is analysed and handed to the bitrate manager, every ready packet goes into
        // the stream, and full pages are appended as they form.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(page, out);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // The loop also stops after the end-of-input pass, even if no end-of-stream page was seen.
        if (count == 0)
            finished = true;
    }
    // Flushes whatever remains as a last page, which may be short.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}
