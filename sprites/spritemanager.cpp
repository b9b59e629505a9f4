/*
 * Implements the sprite manager. It keeps a fixed table of reference-counted sprite sheets shared
 * by name and a fixed pool of render sprites handed out from a free list. Per-layer lists record
 * which sheets and groups have sprites to draw. Each render sprite sits in one of its sheet's
 * per-layer shown or hidden lists, or in a group, and records its list and node so it can be moved
 * or unlinked without a search. Initialise sets up the pool, buffers, console commands and
 * texture-restart callback, and publishes the manager through g_pSpriteManager; Shutdown undoes
 * each of these, and the destructor calls it.
 */
#include "spritemanager.h"

#include "console.h"
#include "drawservices.h"
#include "file.h"
#include "renderer.h"
#include "vector2.h"
#include "vector3.h"
#include "vertexbuffer.h"

#include <cctype>
#include <new>
#include <vector>

#include "gamecontext.h"
#include "quotesprites.h"
#include "screenfade.h"
#include "textparse.h"

// Written by ComputeScreenScale from the renderer size; the UI scale currently always equals the
// screen scale.
float g_screenScaleX = 1.0f;
float g_screenScaleY = 1.0f;
float g_uiScaleX = 1.0f;
float g_uiScaleY = 1.0f;

CSpriteManager* g_pSpriteManager = nullptr;

namespace
{
constexpr const char* kShowNumSpritesCommand = "/shownumsprites";
constexpr const char* kShowSpriteCommand = "/showsprite";
constexpr int32_t kDebugSpriteLayer = 14;

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

void ShowNumSpritesCommand(int32_t, const char*)
{
    if (g_pSpriteManager != nullptr && g_pConsole != nullptr)
        g_pConsole->Print("NumSpriteInstances = %d", static_cast<int>(g_pSpriteManager->GetLiveSpriteCount()));
}

// Unlinks a node known to be in the list, without a search.
void RemoveNode(CPtrList& list, CPtrListNode* node)
{
    list.m_pCursor = node;
    list.RemoveAtCursor();
}

// The outline shapes of the renderer scale with the sprites.
void QueryScreenScale(float& x, float& y)
{
    x = g_screenScaleX;
    y = g_screenScaleY;
}
} // namespace

CSpriteManager::CSpriteManager() = default;

CSpriteManager::~CSpriteManager()
{
    Shutdown();
}

bool CSpriteManager::Initialise(CRenderer* renderer)
{
    if (renderer == nullptr)
        return false;
    // Initialising again first tears down everything the previous Initialise made.
    if (m_pRenderer != nullptr)
        Shutdown();
    m_pRenderer = renderer;
    // Reads the renderer's size, so m_pRenderer must already be set.
    ComputeScreenScale();
    m_scrollX = 0;
    m_scrollY = 0;
    // A failure from here on returns false with the renderer still recorded; Shutdown, which the
    // destructor also calls, releases whatever had been made.
    m_sheets.reset(new (std::nothrow) CSpriteSheet[kNumSheets]);
    if (!m_sheets)
        return false;
    m_pool.reset(new (std::nothrow) CRenderSprite[kNumRenderSprites]);
    if (!m_pool)
        return false;
    for (int32_t layer = 0; layer < kNumSpriteLayers; ++layer)
    {
        // Layers start unscaled by scroll and with no flags.
        m_layerScrollScales[layer] = 1.0f;
        m_layerFlags[layer] = 0;
    }
    // In pool order: Add puts each after the previous one.
    for (int32_t i = 0; i < kNumRenderSprites; ++i)
        m_freeList.Add(&m_pool[i]);
    m_liveSprites = 0;
    // A buffer is kept only once it was made: a refused one must not be used or released.
    for (CVertexBuffer** buffer : {&m_bufferA, &m_bufferB})
    {
        CVertexBuffer* made = nullptr;
        if (!renderer->CreateVertexBuffer(kVertexBufferBytes, made))
            return false;
        *buffer = made;
    }
    // Remembered so that Shutdown removes the callback only if the renderer accepted it.
    m_restartCallbackAdded = renderer->AddTextureRestartCallback(OnTextureRestart, this);
    SetScreenScaleQuery(QueryScreenScale);
    if (g_pConsole != nullptr)
    {
        g_pConsole->RegisterFunction(kShowNumSpritesCommand, ShowNumSpritesCommand, 0);
        g_pConsole->RegisterFunction(kShowSpriteCommand, ShowSpriteCommand, 0);
        m_commandsRegistered = true;
    }
    // Room for four corners of each quad in one group draw, so welding does not reallocate while
    // drawing.
    m_weldPoints.reserve(4 * kGroupQuadsPerDraw);
    // Published only once every step has succeeded, so a failed Initialise never exposes a
    // half-built manager.
    g_pSpriteManager = this;
    return true;
}

void CSpriteManager::Shutdown()
{
    // Cleared first: sprite definitions and instances check g_pSpriteManager and skip calls into a
    // manager that is going away.
    if (g_pSpriteManager == this)
        g_pSpriteManager = nullptr;
    if (m_commandsRegistered && g_pConsole != nullptr)
    {
        g_pConsole->RemoveFunction(kShowNumSpritesCommand);
        g_pConsole->RemoveFunction(kShowSpriteCommand);
    }
    m_commandsRegistered = false;
    // The sheets and the pool go below, and with them what "/showsprite" showed.
    m_debugSheet = -1;
    m_pDebugSprite = nullptr;
    if (m_pRenderer == nullptr)
        return;
    SetScreenScaleQuery(nullptr);
    if (m_bufferA != nullptr)
        m_pRenderer->ReleaseVertexBuffer(m_bufferA);
    if (m_bufferB != nullptr)
        m_pRenderer->ReleaseVertexBuffer(m_bufferB);
    m_bufferA = nullptr;
    m_bufferB = nullptr;
    // Nothing may point into the sheets or the pool once they are gone: the groups and every
    // list of sheets and sprites are emptied first.
    for (int32_t layer = 0; layer < kNumSpriteLayers; ++layer)
    {
        CPtrList& groups = m_layerGroups[layer];
        // Each group is deleted; its sprites are not returned to the free list, because the pool
        // they point into is freed below.
        for (groups.First(); !groups.IsEmpty(); groups.RemoveAtCursor())
            delete static_cast<CSpriteGroup*>(groups.GetCurrent());
        m_layerSheets[layer].RemoveAll();
    }
    // The free list's entries point into the pool, so they must go before the pool does.
    m_freeList.RemoveAll();
    if (m_sheets)
    {
        for (int32_t i = 0; i < kNumSheets; ++i)
            if (!m_sheets[i].m_textures.empty())
                ReleaseDefinitionTextures(&m_sheets[i]);
        m_sheets.reset();
    }
    // Every render sprite pointer any owner still holds becomes invalid here.
    m_pool.reset();
    m_liveSprites = 0;
    if (m_restartCallbackAdded)
        m_pRenderer->RemoveTextureRestartCallback(OnTextureRestart);
    m_restartCallbackAdded = false;
    m_pRenderer = nullptr;
}

void CSpriteManager::SetScroll(int32_t x, int32_t y)
{
    m_scrollX = x;
    m_scrollY = y;
}

void CSpriteManager::ComputeScreenScale()
{
    // Example: a renderer twice the virtual width gives a scale of 2.0 on that axis.
    m_scaleX = static_cast<float>(m_pRenderer->m_vars.width) / static_cast<float>(kVirtualWidth);
    m_scaleY = static_cast<float>(m_pRenderer->m_vars.height) / static_cast<float>(kVirtualHeight);
    g_screenScaleX = g_uiScaleX = m_scaleX;
    g_screenScaleY = g_uiScaleY = m_scaleY;
}

void CSpriteManager::OnTextureRestart(void* user)
{
    // The pointer registered in Initialise is the manager itself.
    static_cast<CSpriteManager*>(user)->RecreateTextures();
}

bool CSpriteManager::RecreateTextures()
{
    if (m_pRenderer == nullptr || !m_sheets)
        return false;
    // A video restart may have changed the screen size, so the scale is taken again before the
    // textures are rebuilt.
    ComputeScreenScale();
    // The renderer has dropped every texture made from pixels; a sheet that cannot have its
    // pages back is skipped when drawing, and the rest still get theirs.
    bool all = true;
    for (int32_t i = 0; i < kNumSheets; ++i)
    {
        CSpriteSheet& sheet = m_sheets[i];
        if (!sheet.IsInUse())
            continue;
        // The flag is reset on each restart, so a sheet that recovers on a later restart is drawn
        // again.
        sheet.m_texturesMissing = !CreateDefinitionTextures(&sheet);
        if (sheet.m_texturesMissing)
        {
            all = false;
            if (g_pConsole != nullptr)
                g_pConsole->Print("Sprite sheet %s lost its textures in the video restart", sheet.m_name.c_str());
        }
    }
    return all;
}

bool CSpriteManager::IsLayer(int32_t layer, const char* operation) const
{
    if (layer >= 0 && layer < kNumSpriteLayers)
        return true;
    // Layers come from data files; a wrong one is refused rather than indexing past the tables.
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s: sprite layer %d does not exist (0-20)", operation, static_cast<int>(layer));
    return false;
}

CSpriteSheet* CSpriteManager::GetLoadedSheet(SpriteSheetHandle handle) const
{
    // Rejects negative handles, handles beyond the table, and slots that have been freed.
    if (!m_sheets || handle < 0 || handle >= kNumSheets || !m_sheets[handle].IsInUse())
        return nullptr;
    return &m_sheets[handle];
}

const CSpriteSheet* CSpriteManager::GetSheet(SpriteSheetHandle handle) const
{
    return GetLoadedSheet(handle);
}

int32_t CSpriteManager::FindFreeDefinition() const
{
    if (!m_sheets)
        return -1;
    for (int32_t i = 0; i < kNumSheets; ++i)
        if (!m_sheets[i].IsInUse())
            return i;
    return -1;
}

bool CSpriteManager::LoadDefinition(const char* path, bool linearFilter, SpriteSheetHandle& handle)
{
    if (path == nullptr || !m_sheets)
        return false;
    for (int32_t i = 0; i < kNumSheets; ++i)
    {
        CSpriteSheet& sheet = m_sheets[i];
        // A match only adds a reference: the sheet keeps the filter setting from its first load,
        // and linearFilter is ignored.
        if (sheet.IsInUse() && EqualNoCase(sheet.m_name, path))
        {
            ++sheet.m_refCount;
            handle = i;
            return true;
        }
    }
    const int32_t slot = FindFreeDefinition();
    if (slot < 0)
        return false;
    CSpriteSheet& sheet = m_sheets[slot];
    // A file that cannot be read leaves the slot free again and returns false.
    if (!sheet.ReadSpr(path))
    {
        sheet.Clear();
        std::string lowered;
        // The report key ignores case and slash direction, so "Data\X.SPR" and "data/x.spr" are
        // reported once between them.
        for (const char* c = path; *c != 0; ++c)
            lowered += *c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (m_reportedSheets.insert(lowered).second && g_pConsole != nullptr)
        {
            const std::string unusable = DescribeUnusableFile(path, kMaxSpriteSheetFileBytes);
            g_pConsole->Print("%s: %s; what it draws is not shown", path,
                              unusable.empty() ? "cannot be read as a sprite sheet" : unusable.c_str());
        }
        return false;
    }
    sheet.m_linearFilter = linearFilter;
    sheet.m_name = path;
    // A new sheet belongs to no layer until a sprite of it is created.
    for (CPtrListNode*& node : sheet.m_layerNodes)
        node = nullptr;
    // A sheet whose textures cannot be made is freed silently; only read failures are reported.
    if (!CreateDefinitionTextures(&sheet))
    {
        sheet.Clear();
        return false;
    }
    sheet.m_refCount = 1;
    handle = slot;
    return true;
}

void CSpriteManager::ReleaseDefinition(SpriteSheetHandle handle)
{
    CSpriteSheet* sheet = GetLoadedSheet(handle);
    // Only the last reference frees the slot; an invalid handle is ignored.
    if (sheet == nullptr || --sheet->m_refCount > 0)
        return;
    // Owners delete their sprites before the last release; the layers forget the sheet now.
    for (int32_t layer = 0; layer < kNumSpriteLayers; ++layer)
        RemoveSheetFromLayer(sheet, layer);
    ReleaseDefinitionTextures(sheet);
    sheet->Clear();
}

TextureKind CSpriteManager::GetTextureKind(uint32_t blendMode) const
{
    switch (blendMode)
    {
    case SPRITEBLEND_ALPHA: return TEXTUREKIND_ALPHA;
    case SPRITEBLEND_ALPHA_TEST: return TEXTUREKIND_ONEBIT_ALPHA;
    case SPRITEBLEND_QUALITY:
        // Decided when textures are made, so changing the quality setting takes effect at the next
        // load or video restart.
        return m_pRenderer->m_vars.hiQualityTextures ? TEXTUREKIND_ALPHA : TEXTUREKIND_ONEBIT_ALPHA;
    default: return TEXTUREKIND_OPAQUE;
    }
}

bool CSpriteManager::CreateDefinitionTextures(CSpriteSheet* sheet)
{
    if (sheet == nullptr || m_pRenderer == nullptr)
        return false;
    const size_t count = sheet->m_pages.size();
    // Every handle starts at -1, so a partial failure leaves no stale values.
    sheet->m_textures.assign(count, -1);
    const TextureKind kind = GetTextureKind(sheet->m_blendMode);
    for (size_t i = 0; i < count; ++i)
    {
        const CSpritePage& page = sheet->m_pages[i];
        TextureHandle texture = -1;
        if (!m_pRenderer->CreateTexture(false, 0, 0, kind, sheet->m_linearFilter, static_cast<int32_t>(page.m_width),
                                        static_cast<int32_t>(page.m_height), PIXELFORMAT_A8R8G8B8,
                                        page.m_pixels.get(), nullptr, texture))
        {
            // The pages made in this pass go again; the handles stay -1.
            for (size_t j = 0; j < i; ++j)
            {
                m_pRenderer->ReleaseTexture(sheet->m_textures[j]);
                sheet->m_textures[j] = -1;
            }
            return false;
        }
        sheet->m_textures[i] = texture;
    }
    return true;
}

void CSpriteManager::ReleaseDefinitionTextures(CSpriteSheet* sheet)
{
    if (sheet == nullptr || m_pRenderer == nullptr)
        return;
    for (TextureHandle texture : sheet->m_textures)
        m_pRenderer->ReleaseTexture(texture);
    sheet->m_textures.clear();
}

int32_t CSpriteManager::GetFrameCount(SpriteSheetHandle handle) const
{
    const CSpriteSheet* sheet = GetLoadedSheet(handle);
    // -1 for an invalid handle, which a definition stores as a count of 0xFFFF.
    return sheet != nullptr ? static_cast<int32_t>(sheet->GetFrameCount()) : -1;
}

void CSpriteManager::GetFrameSize(SpriteSheetHandle handle, int32_t& width, int32_t& height) const
{
    const CSpriteSheet* sheet = GetLoadedSheet(handle);
    // On an invalid handle, width and height keep whatever the caller put in them.
    if (sheet == nullptr)
        return;
    width = sheet->m_frameWidth;
    height = sheet->m_frameHeight;
}

void CSpriteManager::GetFrameAverageColour(SpriteSheetHandle handle, int32_t frame, uint32_t& colour) const
{
    const CSpriteSheet* sheet = GetLoadedSheet(handle);
    if (sheet != nullptr && frame >= 0)
        colour = sheet->GetFrameAverageColour(static_cast<uint32_t>(frame));
}

CRenderSprite* CSpriteManager::TakeSprite()
{
    if (m_freeList.IsEmpty())
        return nullptr;
    // Taken from the head while returns are added at the tail, so the sprite returned most
    // recently is reused last.
    m_freeList.First();
    auto* sprite = static_cast<CRenderSprite*>(m_freeList.GetCurrent());
    m_freeList.RemoveAtCursor();
    // Position, frame, colour and scale keep their last use's values: every owner sets them.
    sprite->m_z = 0.0f;
    sprite->m_flags = 0;
    sprite->m_angle = 0.0f;
    sprite->m_pList = nullptr;
    sprite->m_pNode = nullptr;
    sprite->m_pGroup = nullptr;
    // The count shown by "/shownumsprites".
    ++m_liveSprites;
    return sprite;
}

void CSpriteManager::ReturnSprite(CRenderSprite* sprite)
{
    // Clears every link, so a returned sprite belongs to no sheet, list or group.
    sprite->m_pSheet = nullptr;
    sprite->m_pList = nullptr;
    sprite->m_pNode = nullptr;
    sprite->m_pGroup = nullptr;
    sprite->m_flags = 0;
    m_freeList.Add(sprite);
    --m_liveSprites;
}

void CSpriteManager::AddSheetToLayer(CSpriteSheet* sheet, int32_t layer)
{
    // A sheet enters each layer's list at most once; its node there is remembered for removal
    // without a search.
    if (sheet->m_layerNodes[layer] == nullptr)
        m_layerSheets[layer].InsertAfter(sheet, sheet->m_layerNodes[layer]);
}

void CSpriteManager::RemoveSheetFromLayer(CSpriteSheet* sheet, int32_t layer)
{
    if (sheet->m_layerNodes[layer] == nullptr)
        return;
    RemoveNode(m_layerSheets[layer], sheet->m_layerNodes[layer]);
    sheet->m_layerNodes[layer] = nullptr;
}

bool CSpriteManager::CreateSprite(int32_t layer, SpriteSheetHandle handle, CRenderSprite*& sprite)
{
    if (!IsLayer(layer, "CreateSprite"))
        return false;
    CSpriteSheet* sheet = GetLoadedSheet(handle);
    if (sheet == nullptr)
        return false;
    CRenderSprite* made = TakeSprite();
    if (made == nullptr)
        return false;
    made->m_pSheet = sheet;
    made->m_layer = layer;
    // New sprites start in the hidden list of their layer; InsertAfter writes the new node into
    // m_pNode.
    made->m_pList = &sheet->m_hidden[layer];
    made->m_pList->InsertAfter(made, made->m_pNode);
    if (made->m_pNode == nullptr)
    {
        // No list node could be had: the sprite goes back untouched.
        ReturnSprite(made);
        return false;
    }
    // Makes sure the render pass visits this sheet in this layer.
    AddSheetToLayer(sheet, layer);
    sprite = made;
    return true;
}

void CSpriteManager::DeleteSprite(CRenderSprite* sprite)
{
    if (sprite == nullptr)
        return;
    // Group sprites live only in their group, never in a sheet's list.
    if (sprite->m_pGroup != nullptr)
        sprite->m_pGroup->RemoveSprite(sprite);
    else if (sprite->m_pList != nullptr)
        RemoveNode(*sprite->m_pList, sprite->m_pNode);
    // The sheet stays in the layer's list until the render pass finds it without sprites there.
    ReturnSprite(sprite);
}

bool CSpriteManager::MoveToList(CRenderSprite& sprite, CPtrList& target)
{
    CPtrListNode* node = nullptr;
    // Inserting first means a failed insert leaves the sprite in its old list.
    target.InsertAfter(&sprite, node);
    if (node == nullptr)
        return false;
    RemoveNode(*sprite.m_pList, sprite.m_pNode);
    sprite.m_pList = &target;
    sprite.m_pNode = node;
    return true;
}

void CSpriteManager::MoveSpriteToLayer(CRenderSprite* sprite, int32_t layer)
{
    // Group sprites have no list and cannot change layer this way.
    if (sprite == nullptr || sprite->m_pList == nullptr || !IsLayer(layer, "MoveSpriteToLayer"))
        return;
    CSpriteSheet* sheet = sprite->m_pSheet;
    // The sprite keeps its visibility by going to the matching shown or hidden list of the new
    // layer.
    if (!MoveToList(*sprite, sprite->IsVisible() ? sheet->m_shown[layer] : sheet->m_hidden[layer]))
        return;
    sprite->m_layer = layer;
    AddSheetToLayer(sheet, layer);
}

void CSpriteManager::ShowSprite(CRenderSprite* sprite)
{
    if (sprite == nullptr || sprite->IsVisible())
        return;
    // A sprite without a list, such as a group sprite, only has its flag changed.
    if (sprite->m_pList != nullptr && !MoveToList(*sprite, sprite->m_pSheet->m_shown[sprite->m_layer]))
        return;
    sprite->m_flags |= RENDERSPRITE_SHOWN;
}

void CSpriteManager::HideSprite(CRenderSprite* sprite)
{
    if (sprite == nullptr || !sprite->IsVisible())
        return;
    if (sprite->m_pList != nullptr && !MoveToList(*sprite, sprite->m_pSheet->m_hidden[sprite->m_layer]))
        return;
    sprite->m_flags &= ~static_cast<uint32_t>(RENDERSPRITE_SHOWN);
}

void CRenderSprite::SetVisible(bool visible)
{
    if (g_pSpriteManager != nullptr)
    {
        if (visible)
            g_pSpriteManager->ShowSprite(this);
        else
            g_pSpriteManager->HideSprite(this);
    }
    // Without a manager, only the flag changes.
    if (visible)
        m_flags |= RENDERSPRITE_SHOWN;
    else
        m_flags &= ~static_cast<uint32_t>(RENDERSPRITE_SHOWN);
}

bool CSpriteManager::CreateGroup(int32_t layer, CSpriteGroup*& group)
{
    if (!IsLayer(layer, "CreateGroup"))
        return false;
    auto* made = new (std::nothrow) CSpriteGroup(layer);
    if (made == nullptr)
        return false;
    // The group is drawn with its layer from now until DeleteGroup.
    m_layerGroups[layer].Add(made);
    group = made;
    return true;
}

bool CSpriteManager::CreateGroupSprite(CSpriteGroup* group, SpriteSheetHandle handle, CRenderSprite*& sprite)
{
    CSpriteSheet* sheet = GetLoadedSheet(handle);
    if (group == nullptr || sheet == nullptr)
        return false;
    CRenderSprite* made = TakeSprite();
    if (made == nullptr)
        return false;
    made->m_pSheet = sheet;
    // Group sprites never enter a sheet's lists, and their sheet is not added to the layer here.
    made->m_pGroup = group;
    made->m_layer = group->GetLayer();
    group->AddSprite(made);
    sprite = made;
    return true;
}

void CSpriteManager::DeleteGroup(CSpriteGroup* group)
{
    if (group == nullptr || group->GetLayer() < 0 || group->GetLayer() >= kNumSpriteLayers)
        return;
    CPtrList& groups = m_layerGroups[group->GetLayer()];
    // A group that is not in its layer's list is left alone.
    if (!groups.Find(group))
        return;
    groups.RemoveAtCursor();
    CPtrList& sprites = group->GetSprites();
    // Each sprite goes straight back to the free list; owners must not use or delete them
    // afterwards.
    for (sprites.First(); !sprites.IsEmpty(); sprites.RemoveAtCursor())
        ReturnSprite(static_cast<CRenderSprite*>(sprites.GetCurrent()));
    delete group;
}

void CSpriteManager::SetLayerScrollScale(uint32_t layer, float factor)
{
    // The unsigned comparison also rejects negative layers that were passed in as large values.
    if (layer < static_cast<uint32_t>(kNumSpriteLayers))
        m_layerScrollScales[layer] = factor;
}

void CSpriteManager::SetLayerFlag(uint32_t layer, uint8_t value)
{
    if (layer < static_cast<uint32_t>(kNumSpriteLayers))
        m_layerFlags[layer] = value;
}

void CSpriteManager::SetLayerCallback(SpriteLayerCallback callback, int32_t userValue, int32_t layer)
{
    if (!IsLayer(layer, "SetLayerCallback"))
        return;
    // Replaces any earlier callback for the layer.
    m_layerCallbacks[layer] = callback;
    m_layerUserValues[layer] = userValue;
}

void CSpriteManager::DebugDrawCircle(const CVector2& position, float radius, const CVector3& colour)
{
    // World positions become screen positions by subtracting the scroll.
    if (m_pRenderer != nullptr)
        m_pRenderer->DrawCircle(position.x - static_cast<float>(m_scrollX), position.y - static_cast<float>(m_scrollY),
                                radius, colour);
}

void CSpriteManager::DebugDrawRotatedRect(const CVector2& position, float angle, float halfWidth, float halfHeight,
                                          const CVector3& colour)
{
    if (m_pRenderer != nullptr)
        m_pRenderer->DrawRotatedRect(
            CVector2(position.x - static_cast<float>(m_scrollX), position.y - static_cast<float>(m_scrollY)), angle,
            halfWidth, halfHeight, colour);
}

void CSpriteManager::LoadQuoteSprites()
{
    ::LoadQuoteSprites();
}

void CSpriteManager::ReleaseQuoteSprites()
{
    ::ReleaseQuoteSprites();
}

std::unique_ptr<CShellScreenFade> CSpriteManager::CreateScreenFade(int32_t topLayer, int32_t lowerLayer)
{
    return CScreenFade::Create(*this, topLayer, lowerLayer);
}

void CSpriteManager::ShowDebugSprite(const char* args)
{
    // Only one debug sprite exists at a time, and any earlier one is dropped first; an empty
    // argument just clears it.
    if (m_pDebugSprite != nullptr)
    {
        DeleteSprite(m_pDebugSprite);
        ReleaseDefinition(m_debugSheet);
        m_pDebugSprite = nullptr;
        m_debugSheet = -1;
    }
    if (args == nullptr || args[0] == 0 || m_pRenderer == nullptr)
        return;
    // The file name without a trailing comment and blanks.
    std::vector<char> path(static_cast<size_t>(GetTrimmedLength(args)) + 1);
    ParseString(path.data(), args);
    SpriteSheetHandle sheet = -1;
    if (path[0] == 0 || !LoadDefinition(path.data(), true, sheet))
        return;
    CRenderSprite* sprite = nullptr;
    if (!CreateSprite(kDebugSpriteLayer, sheet, sprite))
    {
        // Gives back the reference LoadDefinition took when no sprite could be made.
        ReleaseDefinition(sheet);
        return;
    }
    // The middle of the screen, wherever the camera looks.
    const CVector2 camera = GetGameContext().GetCameraPosition();
    // Half the renderer's size in pixels, offset by the camera position.
    sprite->m_x = static_cast<float>(m_pRenderer->m_vars.width) * 0.5f + camera.x;
    sprite->m_y = static_cast<float>(m_pRenderer->m_vars.height) * 0.5f + camera.y;
    sprite->m_frame = 0;
    sprite->m_colour = 0xFFFFFFFFu;
    sprite->m_scaleX = 1.0f;
    sprite->m_scaleY = 1.0f;
    sprite->SetVisible(true);
    // Kept so that the next call deletes the sprite and releases the sheet.
    m_debugSheet = sheet;
    m_pDebugSprite = sprite;
}

void ShowSpriteCommand(int32_t, const char* args)
{
    // The console entry point; without a manager, the command does nothing.
    if (g_pSpriteManager != nullptr)
        g_pSpriteManager->ShowDebugSprite(args);
}
