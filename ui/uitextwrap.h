#pragma once
// The word wrapper the text box, the alert box and the conversation boxes share. A line holds whole
// words, each followed by one blank, and keeps 10 pixels free at its right; a word that begins
// with the pilot-name tag "[p_name]" measures as eight 'W's plus the rest of it, so that the name
// drawn there later fits whatever it is. Widths are the advances of the font's glyphs. Also the
// drawing of such a line as the alert box and the conversations type it out, tags left out.
#include <cstdint>
#include <vector>

#include "widestring.h"

class CFont;

// The line buffer a caller hands the wrapper: 511 units of text and the terminator.
constexpr uint32_t kWrapLineUnits = 512;

// Units of a text before its terminator (0 for an empty or unset text).
uint32_t TextUnits(const CWideString& text);

// The font a control's fontId names (the manager's GetControlFont); null while there is no UI
// manager.
CFont* FindControlFont(int32_t fontId);

// The width in pixels of the word at the start of the text and, in count, its units: up to the
// first blank (CR, LF and tab belong to the word), or for a word beginning "[p_name]" up to the
// first CR, LF, blank or tab.
int32_t MeasureWord(const CFont& font, const char16_t* text, uint32_t& count);

// One line of word-wrapped text from start, at most maxWidth pixels wide, into the caller's
// zeroed buffer of kWrapLineUnits units; next is where the following line starts. True while more
// text follows. A word too wide for an empty line stands alone on it (cut where the buffer ends),
// so every call moves on; a width below 0 (a box narrower than its borders) counts as 0.
bool WrapTextLine(const char16_t* text, int32_t fontId, uint32_t start, int32_t maxWidth, char16_t* line,
                  uint32_t& next);

// Every line of the text wrapped to the width, appended: the last one always, even when empty, so
// an empty text gives one empty line.
void WrapTextLines(const char16_t* text, int32_t fontId, int32_t maxWidth, std::vector<CWideString>& lines);

// Whether the text, with that many units left, begins with the pilot-name tag (in any case).
bool IsPilotNameTag(const char16_t* text, uint32_t remaining);

// Draws the first max units of a line in white: the text between tags as it stands, nothing
// for a tag, and the pilot's name for "[p_name]". While the name is being typed out (the tag is
// the last thing revealed) only its first nameShown characters show.
void DrawTaggedLine(CFont& font, int32_t x, int32_t y, float depth, const CWideString& line, uint32_t max,
                    const char16_t* pilotName, bool typingName, uint32_t nameShown);
