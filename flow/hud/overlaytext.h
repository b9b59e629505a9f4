#pragma once
// The texts the game writes over the playfield and the front end's pictures (quick action's
// clock, survival's counters, the tutorial's objective, the saved notice, the version): white
// letters drawn over whatever lies there, which a bright star of the backdrop or a blast would
// wash out. Each is drawn with a dark outline, a pixel of the virtual screen all round it, so
// it reads over anything.
#include <cstdint>

class CTextFont;

// The text at (x, y) of the virtual screen in the colour, over its outline; drawn as it stands
// (never read as a format).
void DrawOverlayText(CTextFont& font, int32_t x, int32_t y, const char16_t* text, uint32_t colour);
void DrawOverlayText(CTextFont& font, int32_t x, int32_t y, const char* text, uint32_t colour);
