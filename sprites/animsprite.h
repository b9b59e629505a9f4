// A sprite item of a cinematic: one render sprite of a sprite sheet, moved, turned, scaled,
// tinted, animated through the sheet's frames and shown or hidden by its six tracks. Binding
// loads the sheet and makes the render sprite in the layer its first position key names.
#pragma once

#include <cstdint>

#include "animitem.h"
#include "castrack.h"
#include "widestring.h"

class CAnimation;
class CByteReader;
class CFileBase;
class CRenderSprite;
class CSpriteManager;

class CAnimSprite final : public CAnimItem
{
public:
    CAnimSprite() = default;
    CAnimSprite(const CAnimSprite&) = delete;
    CAnimSprite& operator=(const CAnimSprite&) = delete;

    // Name, group, frame count and the tracks in the order POS, ROT, SCA, COL, FRA, VIS.
    bool Read(CByteReader& reader);
    bool Write(CFileBase& file) const;

    // Loads the sheet and makes the render sprite (hidden, screen-scaled), in the cinematic's
    // group of its number when it has one; then plays from frame 0. False when the sheet does
    // not load, the layer lies outside the sprite layers or no sprite can be made; whatever was
    // made stays for Unbind.
    bool Bind(CAnimation& owner, CSpriteManager& sprites);
    // Returns the render sprite and the sheet. A null manager (one that is gone) only forgets them.
    void Unbind(CSpriteManager* sprites);

    // The layer the sprite is made in: its first position key's z, rounded.
    int32_t GetLayer() const;

    const CWideString& GetName() const { return m_name; }
    void SetName(const CWideString& name) { m_name = name; }
    int32_t GetGroup() const { return m_group; }
    void SetGroup(int32_t group) { m_group = group; }
    CRenderSprite* GetRenderSprite() const { return m_pSprite; }

    CCasTrack<CAnimPosKey>& GetPositions() { return m_positions; }
    CCasTrack<CAnimAngleKey>& GetAngles() { return m_angles; }
    CCasTrack<CAnimScaleKey>& GetScales() { return m_scales; }
    CCasTrack<CAnimColourKey>& GetColours() { return m_colours; }
    CCasTrack<CAnimUIntKey>& GetFrames() { return m_frames; }
    CCasTrack<CAnimUIntKey>& GetVisibility() { return m_visibility; }

private:
    void ApplyKeys(bool stepping) override;
    void RewindTracks() override;
    void AdvanceTracks(uint32_t frame) override;
    uint32_t GetNextKeyFrame(uint32_t after) const override;

    int32_t m_sheet = -1;
    int32_t m_group = -1;
    CCasTrack<CAnimPosKey> m_positions;
    CCasTrack<CAnimAngleKey> m_angles;
    CCasTrack<CAnimScaleKey> m_scales;
    CCasTrack<CAnimColourKey> m_colours;
    CCasTrack<CAnimUIntKey> m_frames;
    CCasTrack<CAnimUIntKey> m_visibility;
    CRenderSprite* m_pSprite = nullptr;
    CWideString m_name;
};
