// Feeds arbitrary bytes to the ogg Vorbis stream reader as a file, the way the streams open
// music and speech: open, read the rate, and decode a few chunks into each ring layout. It
// must refuse or decode without reading outside its buffers.
#include "debugoutput.h"
#include "file.h"
#include "oggdecoder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

namespace
{
constexpr const char* kInputName = "oggopen_input.ogg";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(kInputName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file->Open("", kInputName, FILE_READ))
        return 0;
    COggDecoder decoder;
    if (!decoder.Open(std::move(file)))
        return 0;
    uint8_t chunk[COggDecoder::kMaxReadBytes];
    const struct
    {
        int32_t channels;
        bool eightBit;
    } kLayouts[] = {{2, false}, {1, false}, {2, true}, {1, true}};
    for (int pass = 0; pass < 16; ++pass)
    {
        const auto& layout = kLayouts[pass % 4];
        const int32_t got = decoder.Read(chunk, sizeof chunk, layout.channels, layout.eightBit);
        if (got <= 0)
            break;
        if (got > static_cast<int32_t>(sizeof chunk))
            __builtin_trap();
    }
    return 0;
}
