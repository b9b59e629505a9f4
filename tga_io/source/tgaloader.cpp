/*
 * Reads Targa files into 0xAARRGGBB pixels and writes them back as uncompressed 32-bit files.
 * ParseTargaImage checks the header, reads an optional colour map, bounds the pixel count by what
 * the remaining bytes could hold, and decodes plain or run-length pixels through CByteReader into
 * a CPixelSink that stores rows top-down; it keeps 8-bit indices and 16-bit words as stored.
 * LoadTGAFromMemory turns those into colours, and LoadTGA reads the file first. Each refusal goes
 * through Fail, which writes to the debug output and can hand the caller the text.
 */
#include "tgaloader.h"

#include "debugoutput.h"
#include "file.h"

#include <cstring>
#include <new>
#include <string>

namespace
{

// A bounded cursor over the file's bytes.
class CByteReader
{
public:
    CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Comparing with what remains, rather than adding to the position, cannot overflow; a failed
    // read moves nothing, and a count of 0 never touches out.
    bool Read(uint8_t* out, size_t count)
    {
        if (count > m_size - m_position)
            return false;
        if (count != 0)
            std::memcpy(out, m_data + m_position, count);
        m_position += count;
        return true;
    }
    bool Skip(size_t count)
    {
        if (count > m_size - m_position)
            return false;
        m_position += count;
        return true;
    }
    size_t Remaining() const { return m_size - m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// A little-endian 16-bit value, the order of the header's fields.
uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Stretches a channel that tops out at maximum to 0..255 and truncates: 31 of 31 gives 255, 16 of
// 31 gives 131.
uint32_t Scale(uint32_t value, double maximum)
{
    return static_cast<uint32_t>(value / maximum * 255.0);
}

// Five bits of red, six of green and five of blue, made opaque.
uint32_t Decode16(uint16_t v)
{
    return 0xFF000000u | (Scale((v >> 11) & 31, 31.0) << 16) | (Scale((v >> 5) & 63, 63.0) << 8) | Scale(v & 31, 31.0);
}

// The low 15 bits as five bits per channel; the top bit is ignored and the colour made opaque.
uint32_t Decode15(uint16_t v)
{
    return 0xFF000000u | (Scale((v >> 10) & 31, 31.0) << 16) | (Scale((v >> 5) & 31, 31.0) << 8) | Scale(v & 31, 31.0);
}

// Decodes one stored value of 2, 3 or 4 bytes (pixels and colour-map entries).
uint32_t DecodeValue(const uint8_t* p, int bytes, bool fifteenBit)
{
    switch (bytes)
    {
    case 2: return fifteenBit ? Decode15(Word(p)) : Decode16(Word(p));
    // Stored as blue, green, red; alpha becomes 0xFF.
    case 3: return 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    default:
        // Stored as blue, green, red, alpha.
        return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
}

// Says why an image is refused: on the debugger output as ever, and to the caller that asked.
bool Fail(std::string* problem, const char* text)
{
    // The debug output gets the text as written, prefix and newline included.
    OutputDebugText(text);
    if (problem != nullptr)
    {
        *problem = text;
        // The debugger's lines carry their own ending and, most, the loader's name.
        const std::string prefix = "TGA loader, ";
        // For example, "TGA loader, the color map ends early\n" reaches the caller as "the color
        // map ends early".
        if (problem->compare(0, prefix.size(), prefix) == 0)
            problem->erase(0, prefix.size());
        while (!problem->empty() && problem->back() == '\n')
            problem->pop_back();
    }
    // Returns false so that each check can return the call directly.
    return false;
}

// Places decoded values into the top-down result whatever the stored row order is.
class CPixelSink
{
public:
    CPixelSink(uint32_t* pixels, int32_t width, int32_t height, bool topDown)
        : m_pixels(pixels), m_width(width), m_height(height), m_topDown(topDown)
    {
    }
    // True once every row is filled; Put must not be called after that.
    bool IsFull() const { return m_row >= m_height; }
    void Put(uint32_t value)
    {
        // Without the top-down flag the first stored row is the bottom one: with a height of 4 it
        // lands at y = 3.
        const int32_t y = m_topDown ? m_row : m_height - 1 - m_row;
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_column)] = value;
        if (++m_column == m_width)
        {
            m_column = 0;
            ++m_row;
        }
    }

private:
    uint32_t* m_pixels;
    int32_t m_width;
    int32_t m_height;
    bool m_topDown;
    int32_t m_row = 0;
    int32_t m_column = 0;
};
} // namespace

bool ParseTargaImage(const uint8_t* data, size_t size, CTargaImage& out, std::string* problem)
{
    if (data == nullptr)
        return Fail(problem, "no bytes\n");
    CByteReader reader(data, size);
    uint8_t header[18];
    // The first three bytes already decide the type, so unsupported files are refused before the
    // rest of the header is read.
    if (!reader.Read(header, 3))
        return Fail(problem, "File read failed\n");
    const uint8_t idLength = header[0];
    const uint8_t colorMapType = header[1];
    const uint8_t imageType = header[2];
    if (colorMapType >= 2)
        return Fail(problem, "Encountered colorMapType != 0 or 1\n");
    // Types 1 and 2 are colour-mapped and true colour, 9 and 10 their run-length forms.
    if (imageType != 1 && imageType != 2 && imageType != 9 && imageType != 10)
        return Fail(problem, "TGA loader, encountered unsupported type, we only support true color images\n");
    if (!reader.Read(header + 3, 15))
        return Fail(problem, "File read failed\n");
    // Header offsets: 3 holds the first map index, 5 the map length, 7 the bits per map entry, 12
    // and 14 the width and height, 16 the bits per pixel and 17 the descriptor.
    const uint32_t mapFirst = Word(header + 3);
    const uint32_t mapLength = Word(header + 5);
    const uint8_t mapEntryBits = header[7];
    const int32_t imageWidth = Word(header + 12);
    const int32_t imageHeight = Word(header + 14);
    const uint8_t bitsPerPixel = header[16];
    const uint8_t descriptor = header[17];
    // No picture of the game is larger than a screen or two; past this a header is damage, whose
    // pixels would cost hundreds of megabytes and seconds to decode before any texture refused them.
    if (imageWidth > kMaxTargaSide || imageHeight > kMaxTargaSide)
        return Fail(problem, ("TGA loader, the image is " + std::to_string(imageWidth) + " x " +
                              std::to_string(imageHeight) + " pixels, more than " + std::to_string(kMaxTargaSide) +
                              " on a side\n")
                                 .c_str());
    // The descriptor's low four bits count the alpha bits per pixel.
    if ((descriptor & 0x0F) > 8)
        return Fail(problem, "Unsupported alpha depth ( > 8 bits )\n");
    // Skips the image ID text that follows the header.
    if (!reader.Skip(idLength))
        return Fail(problem, "File read failed\n");

    const bool colourMapped = imageType == 1 || imageType == 9;
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return Fail(problem, "TGA loader, unsupported pixel depth\n");
    // Indices only make sense with a colour-mapped type, and colours only with a true-colour one.
    if (colourMapped != (bitsPerPixel == 8))
        return Fail(problem, "TGA loader, pixel depth does not match the image type\n");

    uint32_t palette[256] = {};
    if (colorMapType == 1)
    {
        if (bitsPerPixel != 8)
            return Fail(problem, "TGA loader, color map exists for image with > 8 bits per pixel - unsupported\n");
        // The map may reach index 255 at most: first 10 with length 246 passes, length 247 is
        // refused. Indices the map leaves out keep 0, transparent black.
        if (mapFirst + mapLength >= 257)
            return Fail(problem, "TGA loader, 8 bit image map has color map with > 256 entries\n");
        int entryBytes = 0;
        // 15-bit entries decode as five bits per channel and 16-bit entries as R5G6B5, both
        // opaque.
        switch (mapEntryBits)
        {
        case 15:
        case 16: entryBytes = 2; break;
        case 24: entryBytes = 3; break;
        case 32: entryBytes = 4; break;
        default: return Fail(problem, "TGA loader, Unsupported color map depth\n");
        }
        for (uint32_t i = 0; i < mapLength; ++i)
        {
            uint8_t entry[4];
            if (!reader.Read(entry, static_cast<size_t>(entryBytes)))
                return Fail(problem, "TGA loader, the color map ends early\n");
            palette[mapFirst + i] = DecodeValue(entry, entryBytes, mapEntryBits == 15);
        }
    }
    // Descriptor bit 0x10 marks rows stored right to left.
    if ((descriptor & 0x10) != 0)
        return Fail(problem, "TGA loader, file is stored from right to left, unsupported\n");

    // The pixel count must fit what the rest of the file can hold: a plain image stores
    // every value, and a run-length packet of at least 1 + value bytes gives at most 128.
    const size_t valueBytes = bitsPerPixel / 8u;
    const size_t count = static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight);
    const bool runLength = imageType == 9 || imageType == 10;
    // The packet count is rounded up: 9 bytes left with 24-bit values, 4 bytes per smallest
    // packet, allow (9 + 3) / 4 = 3 packets, so 384 values; plain 24-bit data in 9 bytes allows 3.
    const size_t capacity =
        runLength ? (reader.Remaining() + valueBytes) / (1 + valueBytes) * 128 : reader.Remaining() / valueBytes;
    // A zero side leaves nothing to decode and is refused.
    if (count == 0 || count > capacity)
        return Fail(problem, "TGA loader, image size does not fit the file\n");

    // nothrow turns a failed allocation into a refusal rather than an exception.
    std::unique_ptr<uint32_t[]> values(new (std::nothrow) uint32_t[count]);
    if (!values)
        return Fail(problem, "TGA loader, no memory for the pixels\n");
    // Indices and 16-bit words are kept as stored; 24 and 32 bits are decoded at once.
    const auto stored = [&](const uint8_t* value) -> uint32_t {
        switch (valueBytes)
        {
        case 1: return value[0];
        case 2: return Word(value);
        default: return DecodeValue(value, static_cast<int>(valueBytes), false);
        }
    };
    // Descriptor bit 0x20 marks rows stored top-down.
    CPixelSink sink(values.get(), imageWidth, imageHeight, (descriptor & 0x20) != 0);
    uint8_t value[4];
    if (!runLength)
    {
        while (!sink.IsFull())
        {
            if (!reader.Read(value, valueBytes))
                return Fail(problem, "TGA loader, File read failed\n");
            sink.Put(stored(value));
        }
    }
    else
    {
        while (!sink.IsFull())
        {
            uint8_t packetHeader;
            if (!reader.Read(&packetHeader, 1))
                return Fail(problem, "TGA loader, the run-length data ends early\n");
            // The low seven bits hold one less than the length, so 1 to 128 values: header 0x83 is
            // four copies of one value, 0x02 three raw values.
            const int packetCount = (packetHeader & 0x7F) + 1;
            const bool run = (packetHeader & 0x80) != 0;
            uint32_t decoded = 0;
            // A packet reaching past the last pixel is cut off there, and its remaining raw values
            // are never read.
            for (int i = 0; i < packetCount && !sink.IsFull(); ++i)
            {
                if (i == 0 || !run)
                {
                    if (!reader.Read(value, valueBytes))
                        return Fail(problem, "TGA loader, the run-length data ends early\n");
                    decoded = stored(value);
                }
                sink.Put(decoded);
            }
        }
    }
    // out is written only here, so a refusal leaves it as it was.
    out.m_width = imageWidth;
    out.m_height = imageHeight;
    out.m_bitsPerPixel = bitsPerPixel;
    std::memcpy(out.m_palette, palette, sizeof palette);
    out.m_values = std::move(values);
    return true;
}

bool LoadTGAFromMemory(const uint8_t* data, size_t size, int32_t& width, int32_t& height,
                       std::unique_ptr<uint32_t[]>& pixels, std::string* problem)
{
    CTargaImage image;
    if (!ParseTargaImage(data, size, image, problem))
        return false;
    // Indices and 16-bit words become 0xAARRGGBB in place.
    const size_t count = static_cast<size_t>(image.m_width) * static_cast<size_t>(image.m_height);
    uint32_t* values = image.m_values.get();
    // Indices stay below 256, so each lookup stays inside the palette's 256 entries.
    if (image.m_bitsPerPixel == 8)
        for (size_t i = 0; i < count; ++i)
            values[i] = image.m_palette[values[i]];
    else if (image.m_bitsPerPixel == 16)
        for (size_t i = 0; i < count; ++i)
            values[i] = Decode16(static_cast<uint16_t>(values[i]));
    width = image.m_width;
    height = image.m_height;
    pixels = std::move(image.m_values);
    return true;
}

bool ReadTargaFile(const char* path, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size)
{
    return ReadWholeFileLimited(path, kMaxTargaFileBytes, bytes, size);
}

bool LoadTGA(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels,
             std::string* problem)
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    if (!ReadTargaFile(path, bytes, size))
    {
        // The text comes from DescribeUnusableFile, or is a plain phrase when that returns
        // nothing.
        if (problem != nullptr)
        {
            *problem = DescribeUnusableFile(path, kMaxTargaFileBytes);
            if (problem->empty())
                *problem = "cannot be read";
        }
        return false;
    }
    return LoadTGAFromMemory(bytes.get(), size, width, height, pixels, problem);
}

bool SaveTGA(const char* path, int32_t width, int32_t height, const uint32_t* pixels)
{
    std::vector<uint8_t> file;
    // No file is written when the encoding fails.
    return path != nullptr && EncodeTGA(width, height, pixels, file) &&
           WriteFileReplacing(path, file.data(), file.size());
}

bool EncodeTGA(int32_t width, int32_t height, const uint32_t* pixels, std::vector<uint8_t>& out)
{
    // Each side must fit the header's 16-bit field.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || pixels == nullptr)
        return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Zero-filled, so the ID length and all colour-map fields are 0, meaning no map.
    out.assign(18 + count * 4, 0);
    // Type 2 is uncompressed true colour; with 32 bits per pixel and descriptor 0x20 the rows are
    // stored top-down, in the order the pixels are given.
    out[2] = 2;
    out[12] = static_cast<uint8_t>(width & 0xFF);
    out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height & 0xFF);
    out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = 32;
    out[17] = 0x20;
    uint8_t* p = out.data() + 18;
    for (size_t i = 0; i < count; ++i, p += 4)
    {
        // Written blue, green, red, alpha: 0x80FF4020 becomes 20 40 FF 80.
        p[0] = static_cast<uint8_t>(pixels[i] & 0xFF);
        p[1] = static_cast<uint8_t>((pixels[i] >> 8) & 0xFF);
        p[2] = static_cast<uint8_t>((pixels[i] >> 16) & 0xFF);
        p[3] = static_cast<uint8_t>(pixels[i] >> 24);
    }
    return true;
}
