#pragma once
// A font that records every text it is asked to draw as "x,y,depth,colour,max:text", and hands
// itself out as font 0 and the system font of the user interface, for the code that draws with
// the fonts.
#include <cstdint>
#include <string>
#include <vector>

#include "fontinterface.h"

class CRecordingFont final : public CTextFont, public CFontInterface
{
public:
    void DrawString(int32_t x, int32_t y, float depth, const char* text, uint32_t colour, int32_t max) override
    {
        m_lines.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(depth) + "," +
                          std::to_string(colour) + "," + std::to_string(max) + ":" + text);
    }
    // Wide texts are recorded the same way, narrowed to their ASCII characters.
    void DrawStringW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour, int32_t max) override
    {
        std::string narrow;
        for (; *text != 0; ++text)
            narrow.push_back(*text < 128 ? static_cast<char>(*text) : '?');
        DrawString(x, y, depth, narrow.c_str(), colour, max);
    }
    int32_t GetCharHeight(char16_t) override { return 12; }
    // Every character is kCharWidth pixels wide.
    const char16_t* GetStringWidthW(const char16_t* text, int32_t& width) override
    {
        width = 0;
        for (; *text != 0; ++text)
            width += kCharWidth;
        return text;
    }
    static constexpr int32_t kCharWidth = 7;
    // The lines drawn in one colour (0xAARRGGBB): a text written over play comes with its outline
    // drawn around it in black first.
    std::vector<std::string> LinesIn(uint32_t colour) const
    {
        std::vector<std::string> found;
        const std::string tag = "," + std::to_string(colour) + ",";
        for (const std::string& line : m_lines)
            if (line.find(tag) != std::string::npos && line.find(tag) < line.find(':'))
                found.push_back(line);
        return found;
    }
    CTextFont& GetSystemFont() override { return *this; }
    // Only slot 0 is loaded.
    CTextFont* GetFont(int32_t index) override { return index == 0 ? this : nullptr; }

    std::vector<std::string> m_lines;
};
