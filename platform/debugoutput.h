#pragma once
// Diagnostic text meant for a developer watching the program, not for the console log.
// By default it goes to stderr. Streaming threads may write too, so every call is serialised.

// Receives debug text in place of stderr. Write is called under the output lock, so a sink
// never sees two texts at once.
class CDebugOutputSink
{
public:
    virtual ~CDebugOutputSink() = default;
    virtual void Write(const char* text) = 0;
};

// Writes text as given (no line end is added). nullptr is ignored.
void OutputDebugText(const char* text);
// nullptr restores stderr. The caller keeps ownership.
void SetDebugOutputSink(CDebugOutputSink* sink);
