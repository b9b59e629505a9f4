/*
 * Adapts OpenJPEG's callback streams to memory: a read stream walks the byte range of a
 * COpjMemorySource, and a write stream fills the vector behind a COpjMemorySink, growing it on
 * writes, skips and seeks. Each callback gets the source or sink back as its user pointer, so that
 * struct must live until the stream is destroyed, and the stream never frees it. SilenceCodec
 * points all three of a codec's message handlers at a function that throws the text away.
 */
#include "openjpegstreams.h"

#include <cstring>

namespace
{
// Copies as much of the request as remains and returns that count; once the position is at the end
// it returns (OPJ_SIZE_T)-1, which OpenJPEG takes as the end of the stream. With 10 bytes left and
// 16 asked for, it copies 10, and the next call returns -1.
OPJ_SIZE_T ReadSource(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* source = static_cast<COpjMemorySource*>(user);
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
    auto* source = static_cast<COpjMemorySource*>(user);
    const size_t remaining = source->m_size - source->m_position;
    if (count <= 0 || remaining == 0)
        return -1;
    const size_t wanted = static_cast<size_t>(count);
    const size_t taken = wanted < remaining ? wanted : remaining;
    source->m_position += taken;
    return static_cast<OPJ_OFF_T>(taken);
}

// Any offset from 0 to the size is accepted, the size itself meaning the end.
OPJ_BOOL SeekSource(OPJ_OFF_T offset, void* user)
{
    auto* source = static_cast<COpjMemorySource*>(user);
    if (offset < 0 || static_cast<uint64_t>(offset) > source->m_size)
        return OPJ_FALSE;
    source->m_position = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

// Moves the write position, growing the buffer over what the writer skipped.
bool MoveSink(COpjMemorySink& sink, OPJ_OFF_T position)
{
    if (position < 0)
        return false;
    sink.m_position = static_cast<size_t>(position);
    // A position past the end fills the gap with zero bytes, so a later seek back and write lands
    // inside the buffer.
    if (sink.m_position > sink.m_bytes->size())
        sink.m_bytes->resize(sink.m_position);
    return true;
}

// Writes at the current position, overwriting bytes that a seek went back over and extending the
// vector past its end; it always reports the whole count as written.
OPJ_SIZE_T WriteSink(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<COpjMemorySink*>(user);
    std::vector<uint8_t>& bytes = *sink->m_bytes;
    if (sink->m_position + count > bytes.size())
        bytes.resize(sink->m_position + count);
    std::memcpy(bytes.data() + sink->m_position, buffer, count);
    sink->m_position += count;
    return count;
}

OPJ_OFF_T SkipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<COpjMemorySink*>(user);
    // A negative count moves backwards, and one that would land before the start gives -1.
    return MoveSink(*sink, static_cast<OPJ_OFF_T>(sink->m_position) + count) ? count : -1;
}

OPJ_BOOL SeekSink(OPJ_OFF_T offset, void* user)
{
    return MoveSink(*static_cast<COpjMemorySink*>(user), offset) ? OPJ_TRUE : OPJ_FALSE;
}

void Quiet(const char*, void*) {}
} // namespace

COpjStream MakeReadStream(COpjMemorySource& source)
{
    COpjStream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!stream)
        return stream;
    // No free function is passed, so destroying the stream leaves the source alone.
    opj_stream_set_user_data(stream.get(), &source, nullptr);
    // Tells the library how many bytes the source holds in all.
    opj_stream_set_user_data_length(stream.get(), source.m_size);
    opj_stream_set_read_function(stream.get(), ReadSource);
    opj_stream_set_skip_function(stream.get(), SkipSource);
    opj_stream_set_seek_function(stream.get(), SeekSource);
    return stream;
}

COpjStream MakeWriteStream(COpjMemorySink& sink)
{
    // OPJ_FALSE makes it an output stream; no length is set, because the buffer grows with each
    // write.
    COpjStream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return stream;
    opj_stream_set_user_data(stream.get(), &sink, nullptr);
    opj_stream_set_write_function(stream.get(), WriteSink);
    opj_stream_set_skip_function(stream.get(), SkipSink);
    opj_stream_set_seek_function(stream.get(), SeekSink);
    return stream;
}

void SilenceCodec(opj_codec_t* codec)
{
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
}
