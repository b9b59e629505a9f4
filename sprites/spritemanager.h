// The one 2-D sprite drawer of the game, reached through g_pSpriteManager. It owns a table of
// 400 sprite sheets shared by name, a fixed pool of 65,536 render sprites and 21 draw layers.
// Every visible 2-D thing (objects, effects, backdrops, the heads-up display, front-end
// pictures, cinematic items) is a render sprite of this pool; once per frame the manager
// draws the layers back to front inside the renderer's scene, calling each layer's draw
// callback after its sprites (the user interface and the conversations draw there).
//
// It also holds the screen scale (back buffer over the virtual 640 x 480 screen) and
// publishes it to the globals the fonts and the user interface read.
#pragma once

#include "appservices.h"
#include "ptrlist.h"
#include "rendersprite.h"
#include "spritegroup.h"
#include "spritesheet.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CRenderer;
class CVector2;
class CVector3;
class CVertexBuffer;
struct RenderVertex;

// Index of a sheet slot, 0 to 399; -1 is none.
using SpriteSheetHandle = int32_t;

// The screen scale, 1.0 until the sprite manager starts: the fonts read the first pair, the
// user interface and the conversation pictures the second. The manager writes all four
// whenever it computes its scale.
extern float g_screenScaleX;
extern float g_screenScaleY;
extern float g_uiScaleX;
extern float g_uiScaleY;

// One quad as the writers take it: centre, half size (already scaled), depth, angle, texture
// edges and colour (0xAARRGGBB), and whether it snaps to pixels and scales with the screen.
struct CSpriteQuad
{
    bool m_snap = false;
    bool m_screenScale = false;
    float m_halfWidth = 0.0f;
    float m_halfHeight = 0.0f;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_depth = 0.0f;
    float m_angle = 0.0f;
    float m_uLeft = 0.0f;
    float m_vTop = 0.0f;
    float m_uRight = 1.0f;
    float m_vBottom = 1.0f;
    uint32_t m_colour = 0xFFFFFFFFu;
};

// A corner already written in the current group, for the weld.
struct CWeldPoint
{
    float m_x;
    float m_y;
};

class CSpriteManager : public CShellSpriteManager
{
public:
    static constexpr int32_t kNumSheets = 400;
    static constexpr int32_t kNumRenderSprites = 65536;
    static constexpr int32_t kVirtualWidth = 640;
    static constexpr int32_t kVirtualHeight = 480;
    // Two vertex buffers of 600 vertices: a batch of 100 quads fills one.
    static constexpr uint32_t kVertexBufferBytes = 16800;
    static constexpr uint32_t kQuadsPerBatch = 100;
    // A group quad takes 4 vertices, so one buffer holds 150 of them.
    static constexpr uint32_t kGroupQuadsPerDraw = 150;
    // Corners of a group closer than this on both axes are welded.
    static constexpr float kWeldDistance = 1.5f;

    CSpriteManager();
    ~CSpriteManager() override;
    CSpriteManager(const CSpriteManager&) = delete;
    CSpriteManager& operator=(const CSpriteManager&) = delete;

    // Acquires the sheet table, the pool and the two vertex buffers, publishes the screen
    // scale and registers the restart callback and "/shownumsprites". False for no renderer
    // or when anything cannot be made; the caller then runs Shutdown.
    bool Initialise(CRenderer* renderer) override;
    // Releases everything Initialise made (each step guarded: also after a failed start).
    void Shutdown() override;
    void Update() override {}
    // Draws all layers; called inside the renderer's scene.
    void Render() override;
    // The camera offset of this frame.
    void SetScroll(int32_t x, int32_t y) override;

    // Registered with the renderer: after a video restart every page texture is made again.
    static void OnTextureRestart(void* user);
    // Recomputes the screen scale and makes every sheet's textures again. A sheet whose
    // textures cannot be made is marked and not drawn; the others still get theirs. False
    // when any sheet failed.
    bool RecreateTextures();

    // Sheets. A path already loaded (compared without case) is shared with one more reference.
    bool LoadDefinition(const char* path, bool linearFilter, SpriteSheetHandle& handle);
    void ReleaseDefinition(SpriteSheetHandle handle);
    int32_t FindFreeDefinition() const;
    bool CreateDefinitionTextures(CSpriteSheet* sheet);
    void ReleaseDefinitionTextures(CSpriteSheet* sheet);
    // -1 for a handle that names no loaded sheet.
    int32_t GetFrameCount(SpriteSheetHandle handle) const;
    // Leaves both untouched for a handle that names no loaded sheet.
    void GetFrameSize(SpriteSheetHandle handle, int32_t& width, int32_t& height) const;
    void GetFrameAverageColour(SpriteSheetHandle handle, int32_t frame, uint32_t& colour) const;

    // Render sprites: made hidden in a layer (0 to 20) of a loaded sheet; false when the pool
    // is exhausted, the layer does not exist or the handle names no sheet.
    bool CreateSprite(int32_t layer, SpriteSheetHandle handle, CRenderSprite*& sprite);
    void DeleteSprite(CRenderSprite* sprite);
    // Keeps the sprite shown or hidden; layers outside 0 to 20 are refused.
    void MoveSpriteToLayer(CRenderSprite* sprite, int32_t layer);
    void ShowSprite(CRenderSprite* sprite);
    void HideSprite(CRenderSprite* sprite);
    bool CreateGroup(int32_t layer, CSpriteGroup*& group);
    bool CreateGroupSprite(CSpriteGroup* group, SpriteSheetHandle handle, CRenderSprite*& sprite);
    // Returns every sprite of the group to the pool and deletes the group.
    void DeleteGroup(CSpriteGroup* group);

    // Layers. The scroll scale is the fraction of the camera offset a layer moves by.
    void SetLayerScrollScale(uint32_t layer, float factor);
    void SetLayerFlag(uint32_t layer, uint8_t value);
    // Called after the layer's sprites with the user value and the layer's depth (21 - layer);
    // a null callback removes the layer's callback.
    void SetLayerCallback(SpriteLayerCallback callback, int32_t userValue, int32_t layer) override;
    // The front end's two character portraits (quotesprites.h).
    void LoadQuoteSprites() override;
    void ReleaseQuoteSprites() override;
    // The station warp's fade (screenfade.h).
    std::unique_ptr<CShellScreenFade> CreateScreenFade(int32_t topLayer, int32_t lowerLayer) override;
    // "/showsprite FILE": frame 0 of the sheet, shown in the middle of the screen in layer 14.
    // Each call first lets go of the previous call's sprite and sheet, so without a file (or
    // with one that cannot be loaded) the command only takes the last one away.
    void ShowDebugSprite(const char* args);
    void DebugDrawCircle(const CVector2& position, float radius, const CVector3& colour);
    void DebugDrawRotatedRect(const CVector2& position, float angle, float halfWidth, float halfHeight,
                              const CVector3& colour);

    // The quad writers of the render pass. WriteQuad writes two triangles (6 vertices);
    // WriteGroupQuad writes the 4 corners, each welded onto an earlier corner of its group
    // within 1.5 pixels. Both write nothing and return false for a quad off the screen.
    bool WriteQuad(const CSpriteQuad& quad, RenderVertex* vertices) const;
    bool WriteGroupQuad(const CSpriteQuad& quad, RenderVertex* vertices, const CWeldPoint* earlier,
                        size_t earlierCount) const;

    int32_t GetLiveSpriteCount() const { return m_liveSprites; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    const CSpriteSheet* GetSheet(SpriteSheetHandle handle) const;
    CPtrList& GetLayerSheets(int32_t layer) { return m_layerSheets[layer]; }
    uint8_t GetLayerFlag(int32_t layer) const { return m_layerFlags[layer]; }

private:
    // Which pass a sheet's render state is set up for: the groups never alpha-test blended sheets.
    enum class CPass
    {
        Sheet,
        Group,
    };

    bool IsLayer(int32_t layer, const char* operation) const;
    CSpriteSheet* GetLoadedSheet(SpriteSheetHandle handle) const;
    void ComputeScreenScale();
    TextureKind GetTextureKind(uint32_t blendMode) const;
    void ApplyBlendState(uint32_t blendMode, CPass pass);
    // Takes a sprite from the free list with z, flags and angle cleared; null when none is left.
    CRenderSprite* TakeSprite();
    void ReturnSprite(CRenderSprite* sprite);
    // Moves a sheet sprite into another list of its sheet, after that list's cursor; false
    // (the sprite staying where it was) when no list node can be had.
    bool MoveToList(CRenderSprite& sprite, CPtrList& target);
    // Puts a sheet into a layer's sheet list unless it is there.
    void AddSheetToLayer(CSpriteSheet* sheet, int32_t layer);
    void RemoveSheetFromLayer(CSpriteSheet* sheet, int32_t layer);

    // The quad of a sprite: its frame's edges with its flips, its half size times its scale,
    // its position less the layer's share of the scroll. False for a frame the sheet lacks.
    bool BuildQuad(const CRenderSprite& sprite, float halfWidth, float halfHeight, float layerScale, float depth,
                   CSpriteQuad& quad) const;
    void DrawSheetSprites(float layerScale, float halfWidth, float halfHeight, CSpriteSheet* sheet, CPtrList& shown,
                          float depth);
    void DrawGroup(CSpriteGroup& group);
    void DrawGroupChunk(uint32_t count);

    CRenderer* m_pRenderer = nullptr;
    SpriteLayerCallback m_layerCallbacks[kNumSpriteLayers] = {};
    int32_t m_layerUserValues[kNumSpriteLayers] = {};
    CPtrList m_layerSheets[kNumSpriteLayers];
    CPtrList m_layerGroups[kNumSpriteLayers];
    float m_layerScrollScales[kNumSpriteLayers] = {};
    uint8_t m_layerFlags[kNumSpriteLayers] = {};
    int32_t m_scrollX = 0;
    int32_t m_scrollY = 0;
    std::unique_ptr<CSpriteSheet[]> m_sheets;
    // Sheet files that did not load, lowered, each logged once: whatever draws from such a sheet
    // is not seen, and the log says which file is to blame.
    std::set<std::string> m_reportedSheets;
    std::unique_ptr<CRenderSprite[]> m_pool;
    CPtrList m_freeList;
    CVertexBuffer* m_bufferA = nullptr;
    CVertexBuffer* m_bufferB = nullptr;
    int32_t m_liveSprites = 0;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    bool m_restartCallbackAdded = false;
    bool m_commandsRegistered = false;
    // What "/showsprite" shows, with its own reference to the sheet.
    SpriteSheetHandle m_debugSheet = -1;
    CRenderSprite* m_pDebugSprite = nullptr;

    // Scratch of the render pass, kept between frames so that drawing allocates nothing once
    // the largest layer has been seen.
    std::vector<CRenderSprite*> m_pending;
    std::vector<CRenderSprite*> m_pendingNext;
    std::vector<CSpriteSheet*> m_staleSheets;
    std::vector<CWeldPoint> m_weldPoints;
    CRenderSprite* m_groupChunk[kGroupQuadsPerDraw] = {};
};

extern CSpriteManager* g_pSpriteManager;

// The console's "/showsprite" (user data unused), for the running sprite manager.
void ShowSpriteCommand(int32_t userData, const char* args);
