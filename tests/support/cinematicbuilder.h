// Builds small cinematics for tests through the items' own interface, as the authoring compiler
// does: every track gets the keys the test gives, one key at frame 0 by default.
#pragma once

#include "animation.h"

#include <memory>
#include <string>
#include <vector>

// Every track has one key at frame 0: position 320, 240, angle 0, scale 1 on both axes, 255 in all
// four colour channels, frame 0 and visibility 1.
struct CSpriteItemKeys
{
    std::vector<CAnimPosKey> m_positions{{0, 320.0f, 240.0f, 5.0f}};
    std::vector<CAnimAngleKey> m_angles{{0, 0.0f}};
    std::vector<CAnimScaleKey> m_scales{{0, 1.0f, 1.0f}};
    std::vector<CAnimColourKey> m_colours{{0, {255.0f, 255.0f, 255.0f, 255.0f}}};
    std::vector<CAnimUIntKey> m_frames{{0, 0}};
    std::vector<CAnimUIntKey> m_visibility{{0, 1}};
};

// Default text keys: one key at frame 0, position 100, 50, with 255 in all four colour channels.
struct CTextItemKeys
{
    std::vector<CAnimPosKey> m_positions{{0, 100.0f, 50.0f, 0.0f}};
    std::vector<CAnimColourKey> m_colours{{0, {255.0f, 255.0f, 255.0f, 255.0f}}};
};

// Default sound keys: pan 0, volume 1 and switch 1, all at frame 0.
struct CSoundItemKeys
{
    std::vector<CAnimFloatKey> m_pans{{0, 0.0f}};
    std::vector<CAnimFloatKey> m_volumes{{0, 1.0f}};
    std::vector<CAnimUIntKey> m_switches{{0, 1}};
};

// Each key list is assigned over the track's keys, replacing whatever the new item starts with;
// the group defaults to -1.
inline std::unique_ptr<CAnimSprite> MakeSpriteItem(const std::string& sheet, uint32_t frameCount,
                                                   const CSpriteItemKeys& keys = CSpriteItemKeys(),
                                                   int32_t group = -1)
{
    auto sprite = std::make_unique<CAnimSprite>();
    sprite->SetName(CWideString(sheet.c_str()));
    sprite->SetGroup(group);
    sprite->SetFrameCount(frameCount);
    sprite->GetPositions().GetKeys() = keys.m_positions;
    sprite->GetAngles().GetKeys() = keys.m_angles;
    sprite->GetScales().GetKeys() = keys.m_scales;
    sprite->GetColours().GetKeys() = keys.m_colours;
    sprite->GetFrames().GetKeys() = keys.m_frames;
    sprite->GetVisibility().GetKeys() = keys.m_visibility;
    return sprite;
}

// Lines as stored: a line that starts with "__" is a string id.
inline std::unique_ptr<CAnimText> MakeTextItem(const std::vector<std::string>& lines, uint32_t frameCount,
                                               int32_t font = 0, const CTextItemKeys& keys = CTextItemKeys())
{
    // Lines are added in the order given, each widened from its 8-bit text.
    auto text = std::make_unique<CAnimText>();
    for (const std::string& line : lines)
        text->AddLine(CWideString(line.c_str()));
    text->SetFrameCount(frameCount);
    text->SetFont(font);
    text->GetPositions().GetKeys() = keys.m_positions;
    text->GetColours().GetKeys() = keys.m_colours;
    return text;
}

// Built the same way as the other items: name, frame count, looping, then each track's keys
// replaced by those given.
inline std::unique_ptr<CAnimSound> MakeSoundItem(const std::string& sample, uint32_t frameCount, bool looped,
                                                 const CSoundItemKeys& keys = CSoundItemKeys())
{
    auto sound = std::make_unique<CAnimSound>();
    sound->SetName(CWideString(sample.c_str()));
    sound->SetFrameCount(frameCount);
    sound->SetLooped(looped);
    sound->GetPans().GetKeys() = keys.m_pans;
    sound->GetVolumes().GetKeys() = keys.m_volumes;
    sound->GetSwitches().GetKeys() = keys.m_switches;
    return sound;
}
