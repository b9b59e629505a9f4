#pragma once
// The backdrop behind a level's play area, built from the level file's STARFIELD block when the
// level starts and freed when it ends: decorative sprites that may slowly turn, big tiled
// pictures and layers of stars scrolling at their own speeds. The marked picture (the item whose
// sheet is "background") shows a frame for the kind of node the player is in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backdropdef.h"
#include "spritemanager.h"

class CBlock;
class CRenderSprite;
class CSpriteDef;
class CSpriteInstance;
class CTiledSprite;
class CTiledSpriteDef;

class CBackdrop
{
public:
    // Frames of the marked picture: one per zone, then the special nodes.
    static constexpr int32_t kBossFrame = 5;
    static constexpr int32_t kDangerFrame = 6;
    static constexpr int32_t kAlienFrame = 7;
    // The square random items are scattered in; an item this wide has no room in it.
    static constexpr int32_t kScatterSize = 800;
    static constexpr int32_t kPlacementTries = 20;

    CBackdrop();
    ~CBackdrop();
    CBackdrop(const CBackdrop&) = delete;
    CBackdrop& operator=(const CBackdrop&) = delete;

    // Builds the backdrop, hidden, from the block (the old one is freed first). A block the
    // game cannot hold is refused whole: false with the problem, nothing built.
    bool Load(const CBlock& block, std::string& problem);
    // The same from a definition already read.
    void Build(const CBackdropDef& def);
    void Show(bool show);
    // One frame: turns the items that have a play rate.
    void Update();
    // The marked picture shows the frame for the node: the zone's own for a normal or transfer
    // node, else the boss, danger or alien picture. Nothing without a marked picture.
    void SetFrameForNode(int32_t zone, int32_t nodeType);
    void Free();

    int32_t GetInstanceCount() const { return static_cast<int32_t>(m_instances.size()); }
    int32_t GetTiledSpriteCount() const { return static_cast<int32_t>(m_tiledSprites.size()); }
    int32_t GetStarCount() const { return static_cast<int32_t>(m_stars.size()); }
    int32_t GetLayerCount() const { return m_layerCount; }
    // The marked picture; null without one.
    CSpriteInstance* GetMarkedItem() const;
    CSpriteInstance* GetInstance(int32_t index) const;
    // The degrees an instance turns each frame; its sign follows its direction.
    float GetTurnStep(int32_t index) const;
    const std::vector<CRenderSprite*>& GetStars() const { return m_stars; }

private:
    struct CItem
    {
        std::unique_ptr<CSpriteInstance> m_instance;
        // Degrees per frame, signed by the direction flag, and the angle now.
        float m_turnStep = 0.0f;
        float m_angle = 0.0f;
        float m_radius = 0.0f;
    };

    void BuildSpriteItem(const CBackdropSpriteItem& item, const CSpriteDef& def, std::vector<int32_t>& scattered);
    void AddInstance(const CBackdropSpriteItem& item, const CSpriteDef& def, const CVector2& at, float radius);

    std::vector<std::unique_ptr<CSpriteDef>> m_defs;
    std::vector<CItem> m_instances;
    std::vector<std::unique_ptr<CTiledSpriteDef>> m_tiledDefs;
    std::vector<std::unique_ptr<CTiledSprite>> m_tiledSprites;
    std::vector<SpriteSheetHandle> m_starSheets;
    std::vector<CRenderSprite*> m_stars;
    int32_t m_markedItem = -1;
    int32_t m_layerCount = 0;
};
