/*
 * Reads and writes a sprite item of a cinematic and ties it to the sprite manager. Bind loads the
 * sheet and checks the layer taken from the first position key. It then makes the render sprite,
 * either alone or in a group of the owning cinematic. Each step, ApplyKeys copies the current key
 * of every track onto that sprite. RewindTracks, AdvanceTracks and GetNextKeyFrame treat the six
 * tracks as one, so the item's next key is the earliest of theirs. Read and Write must keep the
 * same field order.
 */
#include "animsprite.h"

#include "animation.h"
#include "bytereader.h"
#include "mathutil.h"
#include "rendersprite.h"
#include "spritemanager.h"

#include <algorithm>
#include <memory>
#include <new>

bool CAnimSprite::Read(CByteReader& reader)
{
    // Each field is read only if the one before succeeded; on failure the item may hold part of
    // the data.
    return reader.ReadWideString(m_name) && reader.ReadInt(m_group) && reader.ReadUInt(m_frameCount) &&
           m_positions.Read(reader) && m_angles.Read(reader) && m_scales.Read(reader) &&
           m_colours.Read(reader) && m_frames.Read(reader) && m_visibility.Read(reader);
}

bool CAnimSprite::Write(CFileBase& file) const
{
    return m_name.Write(&file) && file.WriteInt(m_group) && file.WriteUInt(m_frameCount) &&
           m_positions.Write(file) && m_angles.Write(file) && m_scales.Write(file) && m_colours.Write(file) &&
           m_frames.Write(file) && m_visibility.Write(file);
}

int32_t CAnimSprite::GetLayer() const
{
    const std::vector<CAnimPosKey>& keys = m_positions.GetKeys();
    // No position keys gives -1, which Bind refuses as a layer.
    return keys.empty() ? -1 : FloatToInt(keys.front().m_z);
}

bool CAnimSprite::Bind(CAnimation& owner, CSpriteManager& sprites)
{
    // An empty name has no sheet to load, so the bind fails at once.
    if (m_name.GetLength() == 0)
        return false;
    // A failed allocation gives a null buffer, which fails the bind like a sheet that will not
    // load.
    std::unique_ptr<char[]> path(new (std::nothrow) char[m_name.GetLength()]);
    if (!path || !m_name.ToAscii(path.get()) || !sprites.LoadDefinition(path.get(), true, m_sheet))
    {
        // The sheet is set back to -1 so that Unbind releases nothing for a load that did not
        // succeed.
        m_sheet = -1;
        return false;
    }
    // A layer moved out of the sprite layers (by a scene's offset, or by the data) is refused
    // here, before the manager is asked for it.
    const int32_t layer = GetLayer();
    if (layer < 0 || layer >= kNumSpriteLayers)
        return false;
    CRenderSprite* sprite = nullptr;
    // Group -1 makes a standalone sprite; any other number shares the cinematic's group of that
    // number, made on first use in this item's layer.
    if (m_group == -1)
    {
        if (!sprites.CreateSprite(layer, m_sheet, sprite))
            return false;
    }
    else
    {
        CSpriteGroup* group = owner.FindGroup(m_group);
        // A group that another item made earlier keeps the layer it was made with; this item's
        // layer is then only checked, not used.
        if (group == nullptr && !owner.CreateGroup(sprites, m_group, layer, group))
            return false;
        if (!sprites.CreateGroupSprite(group, m_sheet, sprite))
            return false;
    }
    // Set only once a sprite exists, so ApplyKeys does nothing after a failed bind.
    m_pSprite = sprite;
    m_pSprite->SetScreenScaled();
    Play(false);
    return true;
}

void CAnimSprite::Unbind(CSpriteManager* sprites)
{
    if (sprites != nullptr)
    {
        // The sprite is returned before its sheet is released.
        sprites->DeleteSprite(m_pSprite);
        if (m_sheet != -1)
            sprites->ReleaseDefinition(m_sheet);
    }
    m_pSprite = nullptr;
    m_sheet = -1;
}

// The stepping flag is not used: a seek and a step both copy every key onto the sprite.
void CAnimSprite::ApplyKeys(bool)
{
    // An unbound item only counts its frames.
    if (m_pSprite == nullptr)
        return;
    CRenderSprite& sprite = *m_pSprite;
    const CAnimPosKey& position = m_positions.GetCurrent();
    const CAnimScaleKey& scale = m_scales.GetCurrent();
    // The frame key's unsigned value becomes the sprite's signed frame index.
    sprite.m_frame = static_cast<int32_t>(m_frames.GetCurrent().m_value);
    sprite.m_x = position.m_x;
    sprite.m_y = position.m_y;
    sprite.m_angle = m_angles.GetCurrent().m_angle;
    sprite.m_scaleX = scale.m_x;
    sprite.m_scaleY = scale.m_y;
    sprite.m_colour = m_colours.GetCurrent().GetColour();
    const bool visible = m_visibility.GetCurrent().m_value != 0;
    // SetVisible is called only when the visibility actually changes.
    if (sprite.IsVisible() != visible)
        sprite.SetVisible(visible);
}

void CAnimSprite::RewindTracks()
{
    m_positions.Rewind();
    m_angles.Rewind();
    m_scales.Rewind();
    m_colours.Rewind();
    m_frames.Rewind();
    m_visibility.Rewind();
}

void CAnimSprite::AdvanceTracks(uint32_t frame)
{
    m_positions.Advance(frame);
    m_angles.Advance(frame);
    m_scales.Advance(frame);
    m_colours.Advance(frame);
    m_frames.Advance(frame);
    m_visibility.Advance(frame);
}

uint32_t CAnimSprite::GetNextKeyFrame(uint32_t after) const
{
    // Each track reports its own next key after the given frame; the smallest of the six is the
    // item's.
    uint32_t next = m_positions.GetNextKeyFrame(after);
    next = std::min(next, m_angles.GetNextKeyFrame(after));
    next = std::min(next, m_scales.GetNextKeyFrame(after));
    next = std::min(next, m_colours.GetNextKeyFrame(after));
    next = std::min(next, m_frames.GetNextKeyFrame(after));
    next = std::min(next, m_visibility.GetNextKeyFrame(after));
    return next;
}
