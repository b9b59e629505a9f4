// The heads-up display's radar: a frame in the screen's bottom-right corner and one blip per
// object in play, placed inside the frame where the object lies in the level (the whole square
// world maps onto the frame, 8 pixels in from its edges) and coloured and sized by what the
// object is: the ship green, the station cyan, drones and fighters dark and light red, rocks in
// greys by size, pods orange and large, gems, crew and aliens' goods yellow, the rest red.
#pragma once

#include <cstdint>
#include <memory>

#include "objectid.h"

class CBlock;
class CGameObject;
class CSpriteDef;
class CSpriteInstance;

class CHudRadar
{
public:
    static constexpr int32_t kNumBlips = 500;
    static constexpr int32_t kFrameLayer = 16;
    static constexpr int32_t kBlipLayerOffset = 17;
    // Blips keep this far inside the frame's edges, and the frame this far inside the screen's.
    static constexpr int32_t kBlipMargin = 8;
    static constexpr int32_t kFrameMargin = 2;

    // A blip's look, by what its object is.
    struct CBlipStyle
    {
        uint32_t m_colour; // 0xAARRGGBB
        float m_scale;
    };

    CHudRadar();
    ~CHudRadar();
    CHudRadar(const CHudRadar&) = delete;
    CHudRadar& operator=(const CHudRadar&) = delete;

    // The "RADAR" block: the frame's sprite definition ("frame"), the blips' ("icon") and the
    // sprite-instance block every blip is made from ("iconInst").
    void Load(const CBlock& block);
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    // Per frame while visible: the frame and every blip in use follow the screen's corner.
    void Update();

    // The first free blip, hidden until its first update; -1 when all are in use.
    int32_t AddBlip(const CGameObject& object);
    // Moves the blip to where the object lies and gives it the object's colour and size. Only
    // for a blip in use by that object, while the radar is visible.
    void UpdateBlip(int32_t index, const CGameObject& object);
    // Hides and frees the blip, when it is the object's own; -1 does nothing.
    void RemoveBlip(int32_t index, const CGameObject& object);

    static CBlipStyle GetBlipStyle(const CGameObject& object);
    // The radar's centre in the world's pixels, as of the last update.
    int32_t GetCentreX() const { return m_centreX; }
    int32_t GetCentreY() const { return m_centreY; }
    int32_t GetBlipsInUse() const;
    // The blip's offset from the centre and its sprite; null for a blip that was not made.
    const CSpriteInstance* GetBlip(int32_t index) const;
    bool IsBlipInUse(int32_t index) const;

private:
    struct CBlip
    {
        std::unique_ptr<CSpriteInstance> m_pSprite;
        ObjectId m_owner = kNoObjectId;
        bool m_inUse = false;
    };
    bool IsOwnBlip(int32_t index, const CGameObject& object) const;

    std::unique_ptr<CSpriteDef> m_pFrameDef;
    std::unique_ptr<CSpriteDef> m_pBlipDef;
    std::unique_ptr<CSpriteInstance> m_pFrame;
    std::unique_ptr<CBlip[]> m_blips;
    int32_t m_centreX = 0;
    int32_t m_centreY = 0;
    bool m_visible = false;
};
