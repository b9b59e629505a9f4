// Feeds arbitrary bytes to the Targa readers (pixels for textures, and the image as stored):
// they must refuse or decode without reading out of bounds or allocating more than the bytes
// can describe.
#include "debugoutput.h"
#include "tgaimage.h"
#include "tgaloader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Keeps the reader's refusal texts off stderr while fuzzing.
class CQuietSink final : public CDebugOutputSink
{
public:
    void Write(const char*) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietSink sink;
    SetDebugOutputSink(&sink);
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    if (LoadTGAFromMemory(data, size, width, height, pixels))
    {
        // Touch the last pixel so a short array shows up under the address sanitiser.
        volatile uint32_t last = pixels[static_cast<size_t>(width) * static_cast<size_t>(height) - 1];
        (void)last;
    }
    CTGAImage image;
    if (image.LoadFromMemory(data, size))
    {
        uint8_t* stored = nullptr;
        image.GetPixels(stored);
        const size_t bytes = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()) *
                             static_cast<size_t>(GetBytesPerPixel(image.GetFormat()));
        volatile uint8_t lastByte = stored[bytes - 1];
        (void)lastByte;
        // Every stored format converts to A8R8G8B8.
        image.ConvertTo(PIXELFORMAT_A8R8G8B8);
    }
    return 0;
}
