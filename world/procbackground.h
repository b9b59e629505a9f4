#pragma once
// The front end's procedural background: layers of tiles covering the screen that grow, turn
// and fade in, hold and fade out in a loop, read from a PROC block of a block file. The game
// object makes one behind the front end's screens and updates it every frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vector2.h"
#include "worldinterface.h"

class CBlock;
class CSpriteDef;
class CSpriteInstance;

// One layer of a PROC block as read.
struct CProcLayerDef
{
    int32_t m_defIdx = 0;
    int32_t m_frame = 0;
    float m_width = 0.0f;
    float m_height = 0.0f;
    CVector2 m_scaleSec;
    float m_rotateMin = 0.0f;
    float m_rotateMax = 0.0f;
    float m_fadeIn = 0.0f;
    float m_hold = 0.0f;
    float m_fadeOut = 0.0f;
};

// A PROC block as read: its sheets and layers.
struct CProcBackgroundDef
{
    static constexpr int32_t kMaxDefs = 10;
    static constexpr int32_t kMaxLayers = 10;
    // Tiles of one layer: a tile under about 12 by 8 pixels would need more.
    static constexpr int32_t kMaxTiles = 4096;

    // Reads the block. False, with the problem, for counts past the limits, a layer naming a
    // sheet the block does not list, a tile size of 0 or less (or one that needs too many
    // tiles), a fade of less than 0 or a fade cycle of no length, or a numbered block the counts
    // promise but the block lacks.
    bool Parse(const CBlock& block, std::string& problem);

    std::vector<std::string> m_sheets;
    std::vector<CProcLayerDef> m_layers;
};

// The look of a layer at an age: the tiles' brightness (0 to 255) and scale.
struct CProcLook
{
    int32_t m_brightness = 0;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    // Seconds into the cycle.
    float m_cycleTime = 0.0f;
};

// A layer's look at age ms for tiles whose frames are frameWidth x frameHeight.
CProcLook ComputeProcLook(const CProcLayerDef& layer, int32_t frameWidth, int32_t frameHeight, int32_t age);

class CProcBackground final : public CGameBackground
{
public:
    // The view the tiles cover and the frame rate the clock counts in.
    static constexpr float kCoverWidth = 700.0f;
    static constexpr float kCoverHeight = 500.0f;
    static constexpr int32_t kFrameRate = 25;

    CProcBackground();
    ~CProcBackground() override;
    CProcBackground(const CProcBackground&) = delete;
    CProcBackground& operator=(const CProcBackground&) = delete;

    // Reads the first top-level "PROC" block of the file whose "id" is blockId and builds its
    // layers, hidden. Without such a block (or with one the game cannot use, said once in the
    // console) the background stays empty.
    void Load(const char* fileName, const char* blockId) override;
    // Builds from a definition already read; replaces what was there.
    void Build(const CProcBackgroundDef& def);
    void Show(bool show) override;
    void Update() override;

    int32_t GetLayerCount() const { return static_cast<int32_t>(m_layers.size()); }
    int32_t GetTileCount(int32_t layer) const;
    CSpriteInstance* GetTile(int32_t layer, int32_t tile) const;
    int32_t GetClock() const { return m_clock; }
    int32_t GetStartOffset() const { return m_startOffset; }

private:
    struct CTile
    {
        std::unique_ptr<CSpriteInstance> m_instance;
        // Radians per update, and the angle now.
        float m_step = 0.0f;
        float m_angle = 0.0f;
    };
    struct CLayer
    {
        CProcLayerDef m_def;
        int32_t m_columns = 0;
        int32_t m_rows = 0;
        CVector2 m_centre;
        std::vector<CTile> m_tiles;
    };

    void ApplyLook(CLayer& layer, int32_t age);
    void Free();

    std::vector<std::unique_ptr<CSpriteDef>> m_defs;
    std::vector<CLayer> m_layers;
    int32_t m_startOffset = 0;
    int32_t m_clock = 0;
};
