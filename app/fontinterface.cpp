#include "fontinterface.h"

#include <cstdarg>
#include <cstdio>

#include "appservices.h"
#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInUIManager g_standInFonts;
CFontInterface* g_pFontInterface = nullptr;
} // namespace

void CTextFont::Printf(int32_t x, int32_t y, float depth, uint32_t colour, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawString(x, y, depth, text, colour, -1);
}

CFontInterface& GetFontInterface()
{
    // The user interface owns the fonts; it is looked up on every call, as it comes and goes
    // with start-up and shutdown.
    return PickService<CFontInterface>(g_pFontInterface, GetUIManager(), g_standInFonts);
}

void SetFontInterface(CFontInterface* fonts)
{
    g_pFontInterface = fonts;
}
