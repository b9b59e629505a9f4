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

// Reads the renderer's keys in their order; r_forcewindowed true clears fullscreen in the
// active and pending copies, a missing one leaves force windowed false. The Direct3D renderer
// passes its single-stage flag, read from r_forcesinglestage (true when missing); OpenGL
// passes null.
void ReadRenderSettings(CRenderSettingsReader& reader, CRenderVars& active, CRenderVars& pending,
                        bool* singleStage);

// Writes the renderer's keys from the active copy, in their order; with a single-stage flag
// (Direct3D) r_runOnce comes first and r_forcesinglestage last.
void WriteRenderSettings(CRenderSettingsWriter& writer, const CRenderVars& active, const bool* singleStage);
