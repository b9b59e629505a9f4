/*
 * Maps the renderer's configuration keys to CRenderVars fields. ReadRenderSettings fills the
 * active copy, and a field whose key is missing keeps its earlier value. It then applies
 * r_forcewindowed to both the active and pending copies. WriteRenderSettings writes the active
 * copy back under the same keys. A non-null single-stage pointer adds the Direct3D-only keys.
 */
#include "rendersettings.h"

void ReadRenderSettings(CRenderSettingsReader& reader, CRenderVars& active, CRenderVars& pending,
                        bool* singleStage)
{
    reader.GetBool("r_fullscreen", active.fullscreen);
    reader.GetInt("r_backBufferWidth", active.width);
    reader.GetInt("r_colorBits", active.colourBits);
    reader.GetInt("r_depthBits", active.depthBits);
    reader.GetBool("r_hiQualityTextures", active.hiQualityTextures);
    reader.GetBool("r_disableCVA", active.disableCVA);
    reader.GetBool("r_ultraSafeRenderMethod", active.ultraSafeRenderMethod);
    reader.GetBool("r_safeRenderMethod", active.safeRenderMethod);
    // With a flag, a missing key makes it true, while a present key keeps whatever was read.
    if (singleStage != nullptr && !reader.GetBool("r_forcesinglestage", *singleStage))
        *singleStage = true;
    bool forceWindowed = false;
    if (!reader.GetBool("r_forcewindowed", forceWindowed))
        forceWindowed = false;
    // Unlike the other fields, this one is set on every read, so a missing key turns an earlier
    // true back to false.
    active.forceWindowed = forceWindowed;
    if (forceWindowed)
    {
        active.fullscreen = false;
        // Pending is cleared as well, so the next restart, which starts from the pending settings,
        // stays windowed.
        pending.fullscreen = false;
    }
}

void WriteRenderSettings(CRenderSettingsWriter& writer, const CRenderVars& active, const bool* singleStage)
{
    // r_runOnce is written here but never read back by ReadRenderSettings.
    if (singleStage != nullptr)
        writer.WriteBool("r_runOnce", active.runOnce);
    writer.WriteBool("r_fullscreen", active.fullscreen);
    writer.WriteInt("r_backBufferWidth", active.width);
    writer.WriteInt("r_colorBits", active.colourBits);
    writer.WriteInt("r_depthBits", active.depthBits);
    writer.WriteBool("r_hiQualityTextures", active.hiQualityTextures);
    writer.WriteBool("r_disableCVA", active.disableCVA);
    writer.WriteBool("r_ultraSafeRenderMethod", active.ultraSafeRenderMethod);
    writer.WriteBool("r_safeRenderMethod", active.safeRenderMethod);
    writer.WriteBool("r_forcewindowed", active.forceWindowed);
    if (singleStage != nullptr)
        writer.WriteBool("r_forcesinglestage", *singleStage);
}
