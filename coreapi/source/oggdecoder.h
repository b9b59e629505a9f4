#pragma once
// One ogg Vorbis stream being decoded, read through the game's own file object so that music
// and speech can come from the data archives. Used by the streaming threads; an object is used
// by one thread at a time.
#include <cstdint>
#include <memory>

class CFileBase;
struct OggVorbis_File;

class COggDecoder
{
public:
    // The most bytes one Read converts at a time (the streams' decode buffer).
    static constexpr int32_t kMaxReadBytes = 4096;

    COggDecoder();
    ~COggDecoder();
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // Takes the file (open for reading) and reads the stream's headers. The decoder owns the
    // file from here on: it is closed and deleted with the decoder, or at once when the open
    // fails. The stream is read forwards only.
    bool Open(std::unique_ptr<CFileBase> file);
    void Close();
    bool IsOpen() const { return m_open; }
    // The rate and channel count of the stream's current link.
    int32_t GetRate() const { return m_rate; }
    int32_t GetChannels() const { return m_channels; }

    // Decodes whole frames into out, converted to the ring's layout: outChannels (1 or 2),
    // unsigned 8-bit or signed 16-bit little-endian samples. A mono stream is doubled into
    // stereo, a stereo one mixed down into mono, more channels keep their first two. Answers the
    // bytes written (at most capacity, never above kMaxReadBytes), 0 at the end of the stream,
    // or -1 for a hole or a bad link in the data.
    int32_t Read(uint8_t* out, int32_t capacity, int32_t outChannels, bool eightBit);

private:
    std::unique_ptr<OggVorbis_File> m_file;
    int32_t m_section = 0;
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    bool m_open = false;
};
