// One drawable sprite of the sprite manager's pool. Its owner keeps the pointer and writes
// position, frame, colour, scale and angle straight into it every frame; showing, hiding,
// moving between layers and returning it go through the manager, which keeps it in the list
// that matches its state.
#pragma once

#include <cstdint>

class CPtrList;
struct CPtrListNode;
class CSpriteGroup;
class CSpriteSheet;

// Bits of CRenderSprite::m_flags.
enum RenderSpriteFlags : uint32_t
{
    RENDERSPRITE_SHOWN = 0x01,
    RENDERSPRITE_FLIP_U = 0x02,       // left and right texture edges exchanged (data key invertX)
    RENDERSPRITE_FLIP_V = 0x04,       // top and bottom exchanged (invertY)
    RENDERSPRITE_FLASH = 0x08,        // a solid silhouette in the vertex colour
    RENDERSPRITE_PIXEL_SNAP = 0x10,   // corners moved onto the pixel grid
    RENDERSPRITE_DRAWN = 0x20,        // drawn this frame; kept by the group pass only
    RENDERSPRITE_SCREEN_SCALE = 0x40, // position and size in the virtual 640 x 480 screen
};

class CRenderSprite
{
public:
    // Shows or hides through the running sprite manager; the one way owners do it.
    void SetVisible(bool visible);
    void SetScreenScaled() { m_flags |= RENDERSPRITE_SCREEN_SCALE; }
    void SetFlash() { m_flags |= RENDERSPRITE_FLASH; }
    void ClearFlash() { m_flags &= ~static_cast<uint32_t>(RENDERSPRITE_FLASH); }
    void SetPixelSnap() { m_flags |= RENDERSPRITE_PIXEL_SNAP; }
    bool IsVisible() const { return (m_flags & RENDERSPRITE_SHOWN) != 0; }

    // The centre, in back-buffer pixels (virtual 640 x 480 pixels with the screen-scale flag),
    // before the layer's scroll is taken off.
    float m_x = 0.0f;
    float m_y = 0.0f;
    // Depth within the layer; it only nudges the vertex depth.
    float m_z = 0.0f;
    int32_t m_frame = 0;
    uint32_t m_colour = 0xFFFFFFFFu; // 0xAARRGGBB
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_angle = 0.0f; // radians, about the centre
    uint32_t m_flags = 0;

    // Where the manager keeps it: its sheet, the shown or hidden list of the sheet it sits in
    // and its node there, or for a group sprite no list and its group.
    CSpriteSheet* m_pSheet = nullptr;
    CPtrList* m_pList = nullptr;
    CPtrListNode* m_pNode = nullptr;
    CSpriteGroup* m_pGroup = nullptr;
    int32_t m_layer = 0;
};
