// Runs every text scanner, parser and UTF-16 routine of both families over arbitrary input.
// Output buffers are exactly as large as each function documents, so the sanitizers catch
// any write past them, and every scanner result must stay inside its text.
#include "textparse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
// Aborts unless a scanner's result lies between the start of its text and the terminator,
// inclusive: for "ab", offsets 0, 1 and 2 pass and 3 does not.
template <class Unit>
void Check(const Unit* result, const Unit* begin, const Unit* end)
{
    if (result < begin || result > end)
        std::abort();
}

// end is the terminator of the whole buffer, so every result and length at this position is
// bounded by the units left from text.
void ExerciseNarrow(const char* text, const char* end)
{
    Check(SkipWhitespace(text), text, end);
    Check(SkipBlanks(text), text, end);
    Check(FindTokenEnd(text), text, end);
    Check(SkipLine(text), text, end);
    Check(FindLineEnd(text), text, end);
    Check(FindChar(text, ','), text, end);
    // A length may equal what is left (end - text) but never exceed it; at the terminator both
    // must be 0.
    if (GetTokenLength(text) > end - text || GetLineLength(text) > end - text)
        std::abort();

    bool flag = false;
    ParseBool(flag, text);
    float value = 0.0f;
    ParseFloat(value, text);
    int32_t integer = 0;
    ParseInt(integer, text);
    uint32_t unsignedInteger = 0;
    ParseUInt(unsignedInteger, text);

    // The trimmed length may be at most one more than what is left, and the copy gets that length
    // plus one unit, the smallest buffer its result allows.
    const int32_t trimmed = GetTrimmedLength(text);
    if (trimmed < 0 || trimmed > (end - text) + 1)
        std::abort();
    std::vector<char> copy(static_cast<size_t>(trimmed) + 1);
    ParseString(copy.data(), text);

    // Each count is the number of floats its reader in lists fills, in the same order, so each
    // output vector is exactly as long as its reader may write.
    const int counts[] = {2, 3, 4, 9, 16, 4};
    bool (*const lists[])(float*, const char*) = {ParseVector2, ParseVector3, ParseVector4,
                                                  ParseMatrix3, ParseMatrix4, ParseQuaternion};
    for (size_t i = 0; i < std::size(lists); ++i)
    {
        std::vector<float> out(static_cast<size_t>(counts[i]));
        lists[i](out.data(), text);
    }
}

void ExerciseWide(const char16_t* text, const char16_t* end)
{
    Check(SkipWhitespaceW(text), text, end);
    Check(SkipBlanksW(text), text, end);
    Check(FindTokenEndW(text), text, end);
    Check(SkipLineW(text), text, end);
    Check(NextLineW(text), text, end);
    Check(FindLineEndW(text), text, end);
    Check(FindCharW(text, u','), text, end);
    if (GetTokenLengthW(text) > end - text || GetLineLengthW(text) > end - text || WideStrLen(text) > end - text)
        std::abort();

    bool flag = false;
    ParseBool(flag, text);
    float value = 0.0f;
    ParseFloat(value, text);
    int32_t integer = 0;
    ParseInt(integer, text);
    uint32_t unsignedInteger = 0;
    ParseUInt(unsignedInteger, text);

    const int32_t trimmed = GetTrimmedLength(text);
    if (trimmed < 0 || trimmed > (end - text) + 1)
        std::abort();
    std::vector<char16_t> wideCopy(static_cast<size_t>(trimmed) + 1);
    ParseString(wideCopy.data(), text);
    std::vector<char> narrowCopy(static_cast<size_t>(trimmed) + 1);
    ParseString(narrowCopy.data(), text);

    const int counts[] = {2, 3, 4, 9, 16, 4};
    bool (*const lists[])(float*, const char16_t*) = {ParseVector2, ParseVector3, ParseVector4,
                                                      ParseMatrix3, ParseMatrix4, ParseQuaternion};
    for (size_t i = 0; i < std::size(lists); ++i)
    {
        std::vector<float> out(static_cast<size_t>(counts[i]));
        lists[i](out.data(), text);
    }
}

// Walks the text token by token, as the readers do, exercising each family at every token.
template <class Unit, class Exercise, class SkipFunc, class TokenFunc>
void Walk(const Unit* text, const Unit* end, Exercise exercise, SkipFunc skip, TokenFunc tokenEnd)
{
    // Example, "  ab cd": exercise at 0, skip to 2, token end 4; exercise at 4, skip to 5, token
    // end 7; exercise at the terminator, then stop. At most 256 positions are exercised.
    const Unit* p = text;
    for (int tokens = 0; tokens < 256; ++tokens)
    {
        exercise(p, end);
        p = skip(p);
        if (*p == 0)
            break;
        const Unit* next = tokenEnd(p);
        // A token scanner that does not move past p would hold the walk in place, so the walk
        // steps one unit instead.
        p = next == p ? p + 1 : next;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // 8-bit text: the bytes and a terminator.
    std::vector<char> narrow(data, data + size);
    narrow.push_back(0);
    // The text ends at the first zero byte of the input, not at size, so the scanners see only
    // that prefix.
    const char* narrowEnd = narrow.data() + std::strlen(narrow.data());
    Walk(narrow.data(), narrowEnd, ExerciseNarrow, [](const char* p) { return SkipWhitespace(p); },
         [](const char* p) { return FindTokenEnd(p); });

    // UTF-16 text: little-endian unit pairs and a terminator.
    std::vector<char16_t> wide;
    wide.reserve(size / 2 + 1);
    // Each pair of bytes, low byte first, makes one unit, and an odd last byte is dropped: five
    // bytes give two units and a terminator.
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    wide.push_back(0);
    const char16_t* wideText = wide.data();
    const char16_t* wideEnd = wideText + WideStrLen(wideText);
    Walk(wideText, wideEnd, ExerciseWide, [](const char16_t* p) { return SkipWhitespaceW(p); },
         [](const char16_t* p) { return FindTokenEndW(p); });

    // Conversions both ways, into buffers of exactly the copied length.
    const auto narrowLength = static_cast<int32_t>(narrowEnd - narrow.data());
    const auto wideLength = static_cast<int32_t>(wideEnd - wideText);
    std::vector<char16_t> widened(static_cast<size_t>(narrowLength) + 1);
    // The length passed counts the terminator, and each buffer holds exactly that many units.
    AnsiToWide(narrow.data(), widened.data(), narrowLength + 1);
    std::vector<char> narrowed(static_cast<size_t>(wideLength) + 1);
    WideToAscii(wideText, narrowed.data(), wideLength + 1);

    // UTF-16 string routines, comparing the input with its own second half.
    const char16_t* half = wideText + wideLength / 2;
    WideStrCmp(wideText, half);
    WideStrICmp(wideText, half);
    // The count for the bounded compares and copy is 0 to 39, taken from the first byte, so it may
    // be longer or shorter than either string.
    const int32_t n = size > 0 ? data[0] % 40 : 0;
    WideStrNICmp(wideText, half, n);
    WideStrNCmp(wideText, half, n);

    // Room for the whole text, its tail and one terminator, exactly what WideStrCopy followed by
    // WideStrCat needs.
    std::vector<char16_t> joined(static_cast<size_t>(wideLength) + static_cast<size_t>(wideEnd - half) + 1);
    char16_t* terminator = WideStrCopy(joined.data(), wideText);
    if (terminator != joined.data() + wideLength)
        std::abort();
    WideStrCat(joined.data(), half);
    std::vector<char16_t> limited(static_cast<size_t>(n) + 1);
    WideStrNCopy(limited.data(), wideText, n);
    WideStrSwapBytes(joined.data());
    return 0;
}
