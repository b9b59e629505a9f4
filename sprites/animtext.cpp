#include "animtext.h"

#include "audiointerface.h"
#include "bytereader.h"
#include "fontinterface.h"
#include "mathutil.h"
#include "textparse.h"

#include <algorithm>

namespace
{
// Smallest stored line: a count of 0.
constexpr size_t kMinLineBytes = 4;
// Centred lines are centred on the middle of the virtual 640-pixel screen.
constexpr int32_t kScreenCentreX = 320;

bool IsStringId(const CWideString& line)
{
    const char16_t* units = line.GetBuffer();
    return units != nullptr && units[0] == u'_' && units[1] == u'_';
}
} // namespace

void CAnimText::AddLine(const CWideString& stored)
{
    CAnimTextLine line;
    line.m_stored = stored;
    line.m_text = stored;
    // The id is the whole line, underscores included. An id the table lacks keeps the line as
    // it is written, so a missing text shows its id rather than nothing.
    StringHandle handle = 0;
    const CWideString* text = nullptr;
    const CWideString* speech = nullptr;
    if (IsStringId(stored) && g_pStringTable != nullptr && g_pStringTable->FindString(stored, handle) &&
        g_pStringTable->GetStringAndSpeech(handle, text, speech) && text != nullptr)
    {
        line.m_text = *text;
        line.m_handle = handle;
        if (speech != nullptr)
            line.m_speech = *speech;
    }
    m_lines.push_back(std::move(line));
}

bool CAnimText::Read(CByteReader& reader)
{
    uint32_t count = 0;
    if (!reader.ReadUInt(count) || count > reader.Remaining() / kMinLineBytes)
        return false;
    m_lines.clear();
    m_lines.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        CWideString stored;
        if (!reader.ReadWideString(stored))
            return false;
        AddLine(stored);
    }
    return reader.ReadUInt(m_frameCount) && reader.ReadInt(m_font) && m_positions.Read(reader) &&
           m_colours.Read(reader);
}

bool CAnimText::Write(CFileBase& file) const
{
    if (!file.WriteUInt(static_cast<uint32_t>(m_lines.size())))
        return false;
    for (const CAnimTextLine& line : m_lines)
        if (!line.m_stored.Write(&file))
            return false;
    return file.WriteUInt(m_frameCount) && file.WriteInt(m_font) && m_positions.Write(file) &&
           m_colours.Write(file);
}

void CAnimText::Draw() const
{
    CFontInterface& fonts = GetFontInterface();
    CTextFont* font = nullptr;
    if (m_font == kSystemFont)
        font = &fonts.GetSystemFont();
    else if (m_font >= 0 && m_font <= kLastFont)
        font = fonts.GetFont(m_font);
    if (font == nullptr)
        return;
    const int32_t lineHeight = font->GetCharHeight(u'A');
    int32_t y = FloatToInt(m_y);
    for (const CAnimTextLine& line : m_lines)
    {
        const char16_t* text = line.m_text.GetBuffer();
        if (text != nullptr && text[0] != 0)
        {
            int32_t x = FloatToInt(m_x);
            if (m_centred)
            {
                int32_t width = 0;
                font->GetStringWidthW(text, width);
                x = kScreenCentreX - width / 2;
            }
            // Drawn as plain text: a line from data is never read as a format.
            font->DrawStringW(x, y, 0.0f, text, m_colour, -1);
        }
        y += lineHeight;
    }
}

void CAnimText::ApplyKeys(bool stepping)
{
    const CAnimPosKey& position = m_positions.GetCurrent();
    const CAnimColourKey& colour = m_colours.GetCurrent();
    m_x = position.m_x;
    m_y = position.m_y;
    m_z = position.m_z;
    m_colour = colour.GetColour();
    // The line is spoken once the text becomes visible. A seek passes that moment silently but
    // still counts the speech as started, so it does not start late when play goes on.
    if (m_speechStarted || !(colour.GetAlpha() > 0.0f))
        return;
    m_speechStarted = true;
    const char16_t* speech = m_lines.empty() ? nullptr : m_lines.front().m_speech.GetBuffer();
    if (!stepping || speech == nullptr || speech[0] == 0)
        return;
    char path[kMaxSpeechPath + 1] = {};
    WideToAscii(speech, path, static_cast<int32_t>(kMaxSpeechPath));
    CAudioInterface& audio = GetAudioInterface();
    audio.StopVoice();
    audio.PlayVoice(path);
}

void CAnimText::RewindTracks()
{
    m_positions.Rewind();
    m_colours.Rewind();
}

void CAnimText::AdvanceTracks(uint32_t frame)
{
    m_positions.Advance(frame);
    m_colours.Advance(frame);
}

uint32_t CAnimText::GetNextKeyFrame(uint32_t after) const
{
    uint32_t next = m_positions.GetNextKeyFrame(after);
    next = std::min(next, m_colours.GetNextKeyFrame(after));
    return next;
}
