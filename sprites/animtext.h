// A text item of a cinematic: lines of text placed and tinted by their two tracks and drawn in
// one of the user interface's fonts, one under the other. A line that starts with two
// underscores names a text of the string table, which may come with a spoken sample: the first
// line's sample is spoken once the item's colour first turns visible.
#pragma once

#include <cstdint>
#include <vector>

#include "animitem.h"
#include "castrack.h"
#include "stringtable.h"
#include "widestring.h"

class CByteReader;
class CFileBase;

// One line as stored and as shown.
struct CAnimTextLine
{
    // What the file holds: the text itself, or "__" and a string id.
    CWideString m_stored;
    // What is drawn: the string table's text for an id that it holds, else the stored text.
    CWideString m_text;
    // -1 for a literal line.
    StringHandle m_handle = static_cast<StringHandle>(-1);
    // The string table's spoken sample for the line; empty for none.
    CWideString m_speech;
};

class CAnimText final : public CAnimItem
{
public:
    // Font ids: -1 the user interface's system font, 0 to 3 its numbered fonts.
    static constexpr int32_t kSystemFont = -1;
    static constexpr int32_t kLastFont = 3;
    // Spoken file names are narrowed to at most this many characters.
    static constexpr size_t kMaxSpeechPath = 260;

    CAnimText() = default;
    CAnimText(const CAnimText&) = delete;
    CAnimText& operator=(const CAnimText&) = delete;

    // Line count and lines, frame count, font, the POS and COL tracks. String ids are looked
    // up in the running string table; an id it does not hold stays as written.
    bool Read(CByteReader& reader);
    bool Write(CFileBase& file) const;

    // Draws every line in the item's font and colour. Nothing for a font id outside -1 to 3 or
    // a font the user interface has not loaded.
    void Draw() const;

    // Adds a line as stored, resolving a string id as reading does.
    void AddLine(const CWideString& stored);
    const std::vector<CAnimTextLine>& GetLines() const { return m_lines; }
    int32_t GetFont() const { return m_font; }
    void SetFont(int32_t font) { m_font = font; }
    void SetCentred(bool centred) { m_centred = centred; }
    bool IsSpeechStarted() const { return m_speechStarted; }
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    uint32_t GetColour() const { return m_colour; }

    CCasTrack<CAnimPosKey>& GetPositions() { return m_positions; }
    CCasTrack<CAnimColourKey>& GetColours() { return m_colours; }

private:
    void OnPlay() override { m_speechStarted = false; }
    void ApplyKeys(bool stepping) override;
    void RewindTracks() override;
    void AdvanceTracks(uint32_t frame) override;
    uint32_t GetNextKeyFrame(uint32_t after) const override;

    CCasTrack<CAnimPosKey> m_positions;
    CCasTrack<CAnimColourKey> m_colours;
    int32_t m_font = kSystemFont;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
    uint32_t m_colour = 0;
    std::vector<CAnimTextLine> m_lines;
    bool m_speechStarted = false;
    bool m_centred = false;
};
