// Feeds arbitrary bytes to the sprite-sheet reader, JPEG-2000 pages included: it must refuse
// or read without reading out of bounds or allocating more than the bytes can describe, and
// every frame it accepts must lie on one of its pages.
#include "spritesheet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSpriteSheet sheet;
    if (!sheet.ReadSprFromMemory(data, size))
        return 0;
    for (uint32_t i = 0; i < sheet.GetFrameCount(); ++i)
    {
        if (sheet.m_frames[i].m_page >= sheet.m_pages.size())
            std::abort();
        sheet.GetFrameAverageColour(i);
    }
    // Touch the last pixel of each page so a short array shows up under the address sanitiser.
    for (const CSpritePage& page : sheet.m_pages)
    {
        volatile uint32_t last = page.m_pixels[static_cast<size_t>(page.m_width) * page.m_height - 1];
        (void)last;
    }
    return 0;
}
