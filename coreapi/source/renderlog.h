// Console lines of the renderer ("## " start-up steps, GL information, errors). Each line
// goes to the program's console when there is one.
#pragma once

#if defined(__GNUC__)
#define ORBITFALL_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define ORBITFALL_PRINTF(a, b)
#endif

void RenderPrint(const char* format, ...) ORBITFALL_PRINTF(1, 2);

// Receives every renderer line as well as the console (tests read the start-up steps through it).
class CRenderLogSink
{
public:
    virtual ~CRenderLogSink() = default;
    virtual void Line(const char* text) = 0;
};
void SetRenderLogSink(CRenderLogSink* sink);
