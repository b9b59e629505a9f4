// The sprite render pass: every shown render sprite once per frame, layer by layer from the
// back. Within a layer the sheets come in the order of the layer's sheet list, each batched
// by page texture and flash state into triangle lists of at most 100 quads; then the layer's
// groups, one indexed draw per sprite; then the layer's draw callback. Drawing order alone
// decides what covers what: depth test and depth write stay off for the whole pass.
#include "spritemanager.h"

#include "mathutil.h"
#include "renderer.h"
#include "vertexbuffer.h"

#include <utility>

namespace
{
// Quads closer to level than this are drawn unrotated, so they stay pixel-exact.
constexpr float kUnrotated = 1e-6f;
constexpr float kDepthPerZ = 1.0f / 3000.0f;

struct CCorner
{
    float m_x;
    float m_y;
};

// Top-left, top-right, bottom-left, bottom-right.
using CCorners = CCorner[4];

// Puts the list's own cursor on its head: false for an empty list. The pass walks the lists
// with their own cursors, which leaves each on its tail, so sprites and sheets added later in
// the frame go to the end and are drawn over the others.
bool WalkFromHead(CPtrList& list)
{
    list.First();
    return !list.IsEmpty();
}

float LayerDepth(int32_t layer)
{
    return static_cast<float>(kNumSpriteLayers - layer);
}

// Pixel snap of a rotated corner: onto the half-pixel grid, toward zero.
void SnapToHalfPixels(CCorners& corners)
{
    for (CCorner& c : corners)
    {
        c.m_x -= FloatMod(c.m_x, 0.5f);
        c.m_y -= FloatMod(c.m_y, 0.5f);
    }
}

// The four corners of a quad on the back buffer, or false when it lies off the screen.
// snapFirst: groups snap rotated corners before scaling them, sheets after culling.
bool PlaceCorners(const CSpriteQuad& q, float scaleX, float scaleY, bool halfPixel, float width, float height,
                  bool snapFirst, CCorners& corners)
{
    if (q.m_angle > -kUnrotated && q.m_angle < kUnrotated)
    {
        float left = q.m_x - q.m_halfWidth;
        float top = q.m_y - q.m_halfHeight;
        float right = q.m_x + q.m_halfWidth;
        float bottom = q.m_y + q.m_halfHeight;
        if (q.m_snap)
        {
            left = static_cast<float>(FloatToInt(left));
            top = static_cast<float>(FloatToInt(top));
            right = static_cast<float>(FloatToInt(right));
            bottom = static_cast<float>(FloatToInt(bottom));
        }
        if (q.m_screenScale)
        {
            left *= scaleX;
            right *= scaleX;
            top *= scaleY;
            bottom *= scaleY;
        }
        if (halfPixel)
        {
            left -= 0.5f;
            top -= 0.5f;
            right -= 0.5f;
            bottom -= 0.5f;
        }
        if (left > width || top > height || right < 0.0f || bottom < 0.0f)
            return false;
        corners[0] = {left, top};
        corners[1] = {right, top};
        corners[2] = {left, bottom};
        corners[3] = {right, bottom};
        return true;
    }

    float s = 0.0f;
    float c = 0.0f;
    SinCos(q.m_angle, s, c);
    const float ax = q.m_halfWidth * c;
    const float ay = q.m_halfWidth * s;
    const float bx = -q.m_halfHeight * s;
    const float by = q.m_halfHeight * c;
    corners[0] = {q.m_x - ax - bx, q.m_y - ay - by};
    corners[1] = {q.m_x + ax - bx, q.m_y + ay - by};
    corners[2] = {q.m_x - ax + bx, q.m_y - ay + by};
    corners[3] = {q.m_x + ax + bx, q.m_y + ay + by};
    if (q.m_snap && snapFirst)
        SnapToHalfPixels(corners);
    for (CCorner& corner : corners)
    {
        if (q.m_screenScale)
        {
            corner.m_x *= scaleX;
            corner.m_y *= scaleY;
        }
        if (halfPixel)
        {
            corner.m_x -= 0.5f;
            corner.m_y -= 0.5f;
        }
    }
    // Off screen only when all four corners lie beyond the same edge.
    bool right = true;
    bool below = true;
    bool left = true;
    bool above = true;
    for (const CCorner& corner : corners)
    {
        right = right && corner.m_x > width;
        below = below && corner.m_y > height;
        left = left && corner.m_x < 0.0f;
        above = above && corner.m_y < 0.0f;
    }
    if (right || below || left || above)
        return false;
    if (q.m_snap && !snapFirst)
        SnapToHalfPixels(corners);
    return true;
}

RenderVertex MakeVertex(const CCorner& corner, const CSpriteQuad& q, uint32_t colour, float u, float v)
{
    return RenderVertex{corner.m_x, corner.m_y, q.m_depth, 1.0f, colour, u, v};
}
} // namespace

bool CSpriteManager::WriteQuad(const CSpriteQuad& quad, RenderVertex* vertices) const
{
    CCorners corners;
    if (!PlaceCorners(quad, m_scaleX, m_scaleY, m_pRenderer->m_halfPixel, static_cast<float>(m_pRenderer->m_vars.width),
                      static_cast<float>(m_pRenderer->m_vars.height), false, corners))
        return false;
    const uint32_t colour = ToVertexColour(quad.m_colour, m_pRenderer->m_halfPixel);
    vertices[0] = MakeVertex(corners[0], quad, colour, quad.m_uLeft, quad.m_vTop);
    vertices[1] = MakeVertex(corners[1], quad, colour, quad.m_uRight, quad.m_vTop);
    vertices[2] = MakeVertex(corners[2], quad, colour, quad.m_uLeft, quad.m_vBottom);
    vertices[3] = vertices[2];
    vertices[4] = vertices[1];
    vertices[5] = MakeVertex(corners[3], quad, colour, quad.m_uRight, quad.m_vBottom);
    return true;
}

bool CSpriteManager::WriteGroupQuad(const CSpriteQuad& quad, RenderVertex* vertices, const CWeldPoint* earlier,
                                    size_t earlierCount) const
{
    CCorners corners;
    if (!PlaceCorners(quad, m_scaleX, m_scaleY, m_pRenderer->m_halfPixel, static_cast<float>(m_pRenderer->m_vars.width),
                      static_cast<float>(m_pRenderer->m_vars.height), true, corners))
        return false;
    // Each corner near an earlier corner of the group takes its place, closing the hairline
    // cracks between tiles; a later match wins, and a moved corner is compared where it now is.
    for (size_t j = 0; j < earlierCount; ++j)
        for (CCorner& corner : corners)
            if (FloatAbs(corner.m_x - earlier[j].m_x) < kWeldDistance &&
                FloatAbs(corner.m_y - earlier[j].m_y) < kWeldDistance)
                corner = {earlier[j].m_x, earlier[j].m_y};
    const uint32_t colour = ToVertexColour(quad.m_colour, m_pRenderer->m_halfPixel);
    vertices[0] = MakeVertex(corners[0], quad, colour, quad.m_uLeft, quad.m_vTop);
    vertices[1] = MakeVertex(corners[1], quad, colour, quad.m_uRight, quad.m_vTop);
    vertices[2] = MakeVertex(corners[2], quad, colour, quad.m_uLeft, quad.m_vBottom);
    vertices[3] = MakeVertex(corners[3], quad, colour, quad.m_uRight, quad.m_vBottom);
    return true;
}

bool CSpriteManager::BuildQuad(const CRenderSprite& sprite, float halfWidth, float halfHeight, float layerScale,
                               float depth, CSpriteQuad& quad) const
{
    // A frame past the sheet's frames (data can name any) is not drawn.
    const CSpriteSheet& sheet = *sprite.m_pSheet;
    if (sprite.m_frame < 0 || static_cast<uint32_t>(sprite.m_frame) >= sheet.GetFrameCount())
        return false;
    const CSpriteFrame& frame = sheet.m_frames[static_cast<size_t>(sprite.m_frame)];
    quad.m_snap = (sprite.m_flags & RENDERSPRITE_PIXEL_SNAP) != 0;
    quad.m_screenScale = (sprite.m_flags & RENDERSPRITE_SCREEN_SCALE) != 0;
    quad.m_halfWidth = halfWidth * sprite.m_scaleX;
    quad.m_halfHeight = halfHeight * sprite.m_scaleY;
    quad.m_x = sprite.m_x - static_cast<float>(m_scrollX) * layerScale;
    quad.m_y = sprite.m_y - static_cast<float>(m_scrollY) * layerScale;
    quad.m_depth = depth + sprite.m_z * kDepthPerZ;
    quad.m_angle = sprite.m_angle;
    quad.m_uLeft = frame.m_left;
    quad.m_uRight = frame.m_right;
    quad.m_vTop = frame.m_top;
    quad.m_vBottom = frame.m_bottom;
    if ((sprite.m_flags & RENDERSPRITE_FLIP_U) != 0)
        std::swap(quad.m_uLeft, quad.m_uRight);
    if ((sprite.m_flags & RENDERSPRITE_FLIP_V) != 0)
        std::swap(quad.m_vTop, quad.m_vBottom);
    quad.m_colour = sprite.m_colour;
    return true;
}

void CSpriteManager::ApplyBlendState(uint32_t blendMode, CPass pass)
{
    CRenderer& r = *m_pRenderer;
    // Without hi-quality textures the quality mode's alpha has one bit, so it is tested instead.
    if (blendMode == SPRITEBLEND_QUALITY && !r.m_vars.hiQualityTextures)
        blendMode = SPRITEBLEND_ALPHA_TEST;
    switch (blendMode)
    {
    case SPRITEBLEND_ADDITIVE:
        r.EnableBlending(BLEND_ONE, BLEND_ONE);
        r.DisableAlphaTest();
        break;
    case SPRITEBLEND_ALPHA:
        r.EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        // The sheets skip fully transparent texels; the groups blend them.
        if (pass == CPass::Sheet)
            r.EnableAlphaTest(ALPHATEST_GREATER, 0.0f);
        else
            r.DisableAlphaTest();
        break;
    case SPRITEBLEND_QUALITY:
        r.EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
        r.DisableAlphaTest();
        break;
    case SPRITEBLEND_ALPHA_TEST:
        r.DisableBlending();
        r.EnableAlphaTest(ALPHATEST_GREATER_EQUAL, 0.9f);
        break;
    default:
        r.DisableBlending();
        r.DisableAlphaTest();
        break;
    }
}

void CSpriteManager::Render()
{
    if (m_pRenderer == nullptr || m_bufferA == nullptr || m_bufferB == nullptr)
        return;
    CRenderer& r = *m_pRenderer;
    CVertexBuffer& a = *m_bufferA;
    a.BeginDraw();
    r.DisableDepthTest();
    r.DisableDepthWrite();
    // A fullscreen game in the background draws nothing; a windowed one keeps drawing.
    if (r.IsActive() || !r.m_vars.fullscreen)
    {
        r.Set2DView(0, 0, r.m_vars.width, r.m_vars.height);
        for (int32_t layer = 0; layer < kNumSpriteLayers; ++layer)
        {
            const float depth = LayerDepth(layer);
            r.SetTextureModulate();
            r.EnableTexturing();
            a.BeginDraw();
            CPtrList& sheets = m_layerSheets[layer];
            m_staleSheets.clear();
            for (bool more = WalkFromHead(sheets); more; more = sheets.Next())
            {
                auto* sheet = static_cast<CSpriteSheet*>(sheets.GetCurrent());
                CPtrList& shown = sheet->m_shown[layer];
                if (shown.IsEmpty())
                {
                    if (sheet->m_hidden[layer].IsEmpty())
                        m_staleSheets.push_back(sheet);
                    continue;
                }
                // A sheet whose textures did not come back from a restart is not drawn.
                if (sheet->m_texturesMissing)
                    continue;
                ApplyBlendState(sheet->m_blendMode, CPass::Sheet);
                DrawSheetSprites(m_layerScrollScales[layer], static_cast<float>(sheet->m_frameWidth >> 1),
                                 static_cast<float>(sheet->m_frameHeight >> 1), sheet, shown, depth);
            }
            for (CSpriteSheet* sheet : m_staleSheets)
                RemoveSheetFromLayer(sheet, layer);
            a.BeginDraw();
            CPtrList& groups = m_layerGroups[layer];
            for (bool more = WalkFromHead(groups); more; more = groups.Next())
                DrawGroup(*static_cast<CSpriteGroup*>(groups.GetCurrent()));
            if (m_layerCallbacks[layer] != nullptr)
            {
                a.EndDraw();
                m_layerCallbacks[layer](m_layerUserValues[layer], depth);
                a.BeginDraw();
            }
        }
    }
    a.EndDraw();
    r.DisableDepthTest();
    r.DisableDepthWrite();
    r.Set2DView(0, 0, r.m_vars.width, r.m_vars.height);
}

void CSpriteManager::DrawSheetSprites(float layerScale, float halfWidth, float halfHeight, CSpriteSheet* sheet,
                                      CPtrList& shown, float depth)
{
    if (shown.IsEmpty())
        return;
    CRenderer& r = *m_pRenderer;
    CVertexBuffer* current = m_bufferA;
    CVertexBuffer* other = m_bufferB;
    RenderVertex* write = nullptr;
    if (!current->Lock(write))
        return;
    TextureHandle batchTexture = -1;
    int32_t batchFlash = -1;
    TextureHandle lastBound = -1;
    uint32_t quads = 0;

    const auto writeQuad = [&](const CRenderSprite& sprite) {
        CSpriteQuad quad;
        if (BuildQuad(sprite, halfWidth, halfHeight, layerScale, depth, quad) && WriteQuad(quad, write))
        {
            write += 6;
            ++quads;
        }
    };
    // Draws the open batch and moves on to the other buffer; false when that cannot be locked,
    // which ends the sheet's drawing for this frame.
    const auto flush = [&]() {
        current->Unlock();
        if (batchTexture != lastBound)
        {
            r.SetTexture(batchTexture, true);
            lastBound = batchTexture;
        }
        if (batchFlash == 1)
            r.SetTextureAlphaMask();
        else
            r.SetTextureModulate();
        current->Draw(PRIMITIVE_TRIANGLE_LIST, quads * 6);
        quads = 0;
        std::swap(current, other);
        return current->Lock(write);
    };
    const auto batchOf = [&](const CRenderSprite& sprite, TextureHandle& texture, int32_t& flash) {
        texture = sheet->GetFrameTexture(sprite.m_frame);
        flash = (sprite.m_flags & RENDERSPRITE_FLASH) != 0 ? 1 : 0;
    };
    const auto unlockEither = [&]() {
        if (current->IsLocked())
            current->Unlock();
        if (other->IsLocked())
            other->Unlock();
    };

    // The first scan draws the batch of the first shown sprite and sets the others aside;
    // each later round draws the batch of the first sprite set aside, until none is left.
    // The batches thus come in the order of their first sprite, each in list order.
    m_pending.clear();
    m_pendingNext.clear();
    bool opened = false;
    for (bool more = WalkFromHead(shown); more; more = shown.Next())
    {
        auto* sprite = static_cast<CRenderSprite*>(shown.GetCurrent());
        if ((sprite->m_flags & RENDERSPRITE_SHOWN) == 0 || sheet->GetFrameTexture(sprite->m_frame) < 0)
            continue;
        TextureHandle texture = -1;
        int32_t flash = 0;
        batchOf(*sprite, texture, flash);
        if (!opened)
        {
            opened = true;
            batchTexture = texture;
            batchFlash = flash;
            writeQuad(*sprite);
            continue;
        }
        if (quads == kQuadsPerBatch && !flush())
            return;
        if (texture == batchTexture && flash == batchFlash)
            writeQuad(*sprite);
        else
            m_pendingNext.push_back(sprite);
    }
    if (!opened)
    {
        unlockEither();
        return;
    }
    if (quads > 0 && !flush())
        return;
    while (!m_pendingNext.empty())
    {
        std::swap(m_pending, m_pendingNext);
        m_pendingNext.clear();
        batchOf(*m_pending.front(), batchTexture, batchFlash);
        writeQuad(*m_pending.front());
        for (size_t i = 1; i < m_pending.size(); ++i)
        {
            CRenderSprite* sprite = m_pending[i];
            if (quads == kQuadsPerBatch && !flush())
                return;
            TextureHandle texture = -1;
            int32_t flash = 0;
            batchOf(*sprite, texture, flash);
            if (texture == batchTexture && flash == batchFlash)
                writeQuad(*sprite);
            else
                m_pendingNext.push_back(sprite);
        }
        if (quads > 0 && !flush())
            return;
    }
    unlockEither();
}

void CSpriteManager::DrawGroup(CSpriteGroup& group)
{
    const int32_t layer = group.GetLayer();
    const float layerScale = m_layerScrollScales[layer];
    const float depth = LayerDepth(layer);
    RenderVertex* vertices = nullptr;
    // A buffer that cannot be locked skips the group this frame.
    if (!m_bufferA->Lock(vertices))
        return;
    // A buffer holds 150 group quads; a larger group is drawn in several fills, its corners
    // still welded to every corner written before in this frame.
    m_weldPoints.clear();
    uint32_t count = 0;
    CPtrList& sprites = group.GetSprites();
    for (bool more = WalkFromHead(sprites); more; more = sprites.Next())
    {
        auto* sprite = static_cast<CRenderSprite*>(sprites.GetCurrent());
        sprite->m_flags &= ~static_cast<uint32_t>(RENDERSPRITE_DRAWN);
        if ((sprite->m_flags & RENDERSPRITE_SHOWN) == 0 || sprite->m_pSheet->m_texturesMissing)
            continue;
        const CSpriteSheet& sheet = *sprite->m_pSheet;
        CSpriteQuad quad;
        if (!BuildQuad(*sprite, static_cast<float>(sheet.m_frameWidth >> 1), static_cast<float>(sheet.m_frameHeight >> 1),
                       layerScale, depth, quad))
            continue;
        if (count == kGroupQuadsPerDraw)
        {
            m_bufferA->Unlock();
            DrawGroupChunk(count);
            count = 0;
            if (!m_bufferA->Lock(vertices))
                return;
        }
        RenderVertex* corners = vertices + 4 * count;
        if (!WriteGroupQuad(quad, corners, m_weldPoints.data(), m_weldPoints.size()))
            continue;
        for (int i = 0; i < 4; ++i)
            m_weldPoints.push_back({corners[i].x, corners[i].y});
        sprite->m_flags |= RENDERSPRITE_DRAWN;
        m_groupChunk[count++] = sprite;
    }
    m_bufferA->Unlock();
    DrawGroupChunk(count);
}

void CSpriteManager::DrawGroupChunk(uint32_t count)
{
    CRenderer& r = *m_pRenderer;
    for (uint32_t c = 0; c < count; ++c)
    {
        const CRenderSprite& sprite = *m_groupChunk[c];
        ApplyBlendState(sprite.m_pSheet->m_blendMode, CPass::Group);
        r.SetTexture(sprite.m_pSheet->GetFrameTexture(sprite.m_frame), true);
        if ((sprite.m_flags & RENDERSPRITE_FLASH) != 0)
            r.SetTextureAlphaMask();
        else
            r.SetTextureModulate();
        const uint16_t base = static_cast<uint16_t>(4 * c);
        const uint16_t indices[6] = {base,
                                     static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 3)};
        m_bufferA->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, 6, INDEXSIZE_16, indices);
    }
}
