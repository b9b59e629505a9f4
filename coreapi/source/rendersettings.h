// The renderer's configuration keys, read into and written from the active settings. The
// configuration block is reached through two small callbacks so the rules stay apart from
// the block-file code.
#pragma once

#include "renderer.h"

// Looks a key up; false (value untouched) when the key is missing.
class CRenderSettingsReader
{
public:
    virtual ~CRenderSettingsReader() = default;
    virtual bool GetBool(const char* name, bool& value) = 0;
    virtual bool GetInt(const char* name, int32_t& value) = 0;
};

class CRenderSettingsWriter
{
public:
    virtual ~CRenderSettingsWriter() = default;
    virtual void WriteBool(const char* name, bool value) = 0;
    virtual void WriteInt(const char* name, int32_t value) = 0;
};

// Reads the OpenGL renderer's keys in their order; r_forcewindowed true clears fullscreen
// in the active and pending copies, a missing one leaves force windowed false.
void ReadRenderSettings(CRenderSettingsReader& reader, CRenderVars& active, CRenderVars& pending);

// Writes the OpenGL renderer's keys from the active copy, in their order.
void WriteRenderSettings(CRenderSettingsWriter& writer, const CRenderVars& active);
