/*
 * Serializes a sprite sheet into one little-endian byte buffer, and packs equally sized frames
 * onto pages to build such a sheet. PackSpriteSheet checks the frames and fills the sheet's pages
 * and frame places, leaving its blend mode as it was. EncodeSpriteSheet then writes a header, each
 * page through PutPage (raw bytes or an EncodeJPEG2000 stream) and the frame places. The sheet's
 * blend mode decides, for every page, whether alpha is stored.
 */
#include "spritesheetwriter.h"

#include "jpeg2000.h"

#include <algorithm>
#include <cstring>

namespace
{
// Lowest byte first, so 0x01020304 is written as 04 03 02 01.
void PutUInt(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Stores the float's bit pattern through PutUInt, so a reader gets the value back by copying the
// four bytes into a float.
void PutFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutUInt(out, bits);
}

// Blend modes 0 and 1 store pages without alpha; every other value keeps it.
bool CarriesAlpha(uint32_t blendMode)
{
    return blendMode != 0 && blendMode != 1;
}

// A page is its width, its height, a storage tag (0 for raw, 1 for either JPEG-2000 container) and
// then its data. Pages with a side of zero or less, or with a pixel count other than width x
// height, are refused before anything is written.
bool PutPage(std::vector<uint8_t>& out, const CSheetPage& page, bool alpha)
{
    const size_t count = static_cast<size_t>(page.m_width) * static_cast<size_t>(page.m_height);
    if (page.m_width <= 0 || page.m_height <= 0 || page.m_pixels.size() != count)
        return false;
    PutUInt(out, static_cast<uint32_t>(page.m_width));
    PutUInt(out, static_cast<uint32_t>(page.m_height));
    if (page.m_storage == SHEETPAGE_RAW)
    {
        PutUInt(out, 0);
        // For example, 0x80FF4020 becomes 20 40 FF 80, or only 20 40 FF when alpha is dropped.
        for (uint32_t p : page.m_pixels)
        {
            // Blue, green, red, then alpha when the sheet carries it.
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
            if (alpha)
                out.push_back(static_cast<uint8_t>(p >> 24));
        }
        return true;
    }
    std::vector<uint8_t> stream;
    const Jpeg2000Container container = page.m_storage == SHEETPAGE_CODESTREAM ? JPEG2000_CODESTREAM : JPEG2000_JP2;
    // The stream's length is stored in 32 bits, so a longer stream fails the page instead of being
    // cut.
    if (!EncodeJPEG2000(page.m_width, page.m_height, page.m_pixels.data(), alpha, container, stream) ||
        stream.size() > 0xFFFFFFFFu)
        return false;
    PutUInt(out, 1);
    PutUInt(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return true;
}

// Gives the smallest power of two not below value: 120 gives 128, and values of 1 or less give 1.
int32_t PowerOfTwoAtLeast(int32_t value)
{
    int32_t side = 1;
    while (side < value)
        side *= 2;
    return side;
}
} // namespace

// The buffer moves into out only once every page has been written, so on failure out keeps what it
// held. The header is the bytes S, P, R and version 5, then the blend mode, the frame size and the
// page count.
bool EncodeSpriteSheet(const CSpriteSheetSource& sheet, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> bytes = {'S', 'P', 'R', 5};
    PutUInt(bytes, sheet.m_blendMode);
    PutUInt(bytes, static_cast<uint32_t>(sheet.m_frameWidth));
    PutUInt(bytes, static_cast<uint32_t>(sheet.m_frameHeight));
    PutUInt(bytes, static_cast<uint32_t>(sheet.m_pages.size()));
    for (const CSheetPage& page : sheet.m_pages)
        if (!PutPage(bytes, page, CarriesAlpha(sheet.m_blendMode)))
            return false;
    // Each frame place is its page index, then its top before its left, both as fractions of the
    // page.
    PutUInt(bytes, static_cast<uint32_t>(sheet.m_frames.size()));
    for (const CSheetFramePlace& frame : sheet.m_frames)
    {
        PutUInt(bytes, frame.m_page);
        PutFloat(bytes, frame.m_top);
        PutFloat(bytes, frame.m_left);
    }
    out = std::move(bytes);
    return true;
}

bool PackSpriteSheet(int32_t frameWidth, int32_t frameHeight, const std::vector<std::vector<uint32_t>>& frames,
                     int32_t maxPageSide, SheetPageStorage storage, CSpriteSheetSource& sheet, std::string& error)
{
    // A frame larger than maxPageSide would give zero columns or rows, so perPage would be 0 and
    // the page loop would never advance. On any failure the sheet is left untouched.
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > maxPageSide || frameHeight > maxPageSide)
    {
        error = "frames must be between 1 and " + std::to_string(maxPageSide) + " pixels on each side";
        return false;
    }
    if (frames.empty())
    {
        error = "no frames";
        return false;
    }
    const size_t frameArea = static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight);
    for (const std::vector<uint32_t>& frame : frames)
        if (frame.size() != frameArea)
        {
            error = "every frame must be " + std::to_string(frameWidth) + " x " + std::to_string(frameHeight);
            return false;
        }
    // For example, maxPageSide 1024 with 100 x 60 frames gives 10 columns, 17 rows and 170 frames
    // a page.
    const size_t columns = static_cast<size_t>(maxPageSide / frameWidth);
    const size_t rows = static_cast<size_t>(maxPageSide / frameHeight);
    const size_t perPage = columns * rows;
    sheet.m_frameWidth = frameWidth;
    sheet.m_frameHeight = frameHeight;
    sheet.m_pages.clear();
    sheet.m_frames.clear();
    for (size_t first = 0; first < frames.size(); first += perPage)
    {
        // The last page only grows as far as its frames need.
        const size_t onPage = std::min(perPage, frames.size() - first);
        // With 25 frames, onPage is 25, usedColumns 10 and usedRows 3, so the page is
        // PowerOfTwoAtLeast(1000) = 1024 wide by PowerOfTwoAtLeast(180) = 256 high.
        const size_t usedColumns = std::min(columns, onPage);
        const size_t usedRows = (onPage + columns - 1) / columns;
        CSheetPage page;
        page.m_width = PowerOfTwoAtLeast(static_cast<int32_t>(usedColumns) * frameWidth);
        page.m_height = PowerOfTwoAtLeast(static_cast<int32_t>(usedRows) * frameHeight);
        page.m_storage = storage;
        // The page starts zero-filled, so any area outside the frames is transparent black.
        page.m_pixels.assign(static_cast<size_t>(page.m_width) * static_cast<size_t>(page.m_height), 0u);
        for (size_t i = 0; i < onPage; ++i)
        {
            const int32_t x = static_cast<int32_t>(i % columns) * frameWidth;
            const int32_t y = static_cast<int32_t>(i / columns) * frameHeight;
            const std::vector<uint32_t>& frame = frames[first + i];
            // Each frame row is copied into page row y + row, starting at column x. The page is at
            // least usedColumns x frameWidth wide, so no row spills into the next.
            for (int32_t row = 0; row < frameHeight; ++row)
                std::memcpy(&page.m_pixels[static_cast<size_t>(y + row) * static_cast<size_t>(page.m_width) +
                                           static_cast<size_t>(x)],
                            &frame[static_cast<size_t>(row) * static_cast<size_t>(frameWidth)],
                            static_cast<size_t>(frameWidth) * sizeof(uint32_t));
            CSheetFramePlace place;
            // The page index is the number of pages already pushed, because this page is added
            // after its frames. Frame 12 of the example lies at x 200, y 60, so its left is
            // 200/1024 and its top 60/256.
            place.m_page = static_cast<uint32_t>(sheet.m_pages.size());
            place.m_left = static_cast<float>(x) / static_cast<float>(page.m_width);
            place.m_top = static_cast<float>(y) / static_cast<float>(page.m_height);
            sheet.m_frames.push_back(place);
        }
        sheet.m_pages.push_back(std::move(page));
    }
    return true;
}
