/*
 * Loads an animation set from its data block and drives it each frame. The sprite set is read
 * first, and its instances are placed at the owner, given the owner's body scale and hidden. Paths
 * and then tracks are then built from their numbered blocks. Update runs every track before every
 * path. Start and Stop treat -1 as every track; any other index outside the range matches none.
 */
#include "animset.h"

#include "blocktree.h"
#include "datablocks.h"
#include "gameobject.h"
#include "rendersprite.h"

void CAnimSet::Load(const CBlock& block, CGameObject& owner)
{
    // Load may run again: earlier arrays are dropped and their counts zeroed before anything new
    // is read.
    m_tracks.reset();
    m_trackCount = 0;
    m_paths.reset();
    m_pathCount = 0;
    m_pSprites = std::make_unique<CSpriteSet>();

    const CBlock* sprites = nullptr;
    if (block.FindBlock("sprites", sprites))
        m_pSprites->Load(*sprites, &owner);
    const CVector2& scale = owner.GetBody().m_scale;
    CSpriteInstance* instances = m_pSprites->GetInstances();
    for (int32_t i = 0; i < m_pSprites->GetInstanceCount(); ++i)
    {
        // Placed at the owner with unit factors; the body scale goes onto the render sprite below
        // instead.
        instances[i].SetPosition(owner.GetPosition(), 1.0f, 1.0f);
        if (CRenderSprite* sprite = instances[i].GetRenderSprite())
        {
            sprite->m_scaleX = scale.x;
            sprite->m_scaleY = scale.y;
        }
        instances[i].Hide();
    }

    // Every path and track needs a block of its own.
    m_pathCount = ReadCount(block, "numPaths", block.GetNumChildren());
    // With a count of 0 the array stays null and GetPaths returns null.
    if (m_pathCount > 0)
        m_paths = std::make_unique<CAnimPath[]>(static_cast<size_t>(m_pathCount));
    for (int32_t i = 0; i < m_pathCount; ++i)
        m_paths[i].Load(RequireNumberedBlock(block, "path", i));

    m_trackCount = ReadCount(block, "numAnims", block.GetNumChildren());
    if (m_trackCount > 0)
        m_tracks = std::make_unique<CAnimTrack[]>(static_cast<size_t>(m_trackCount));
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].Load(RequireNumberedBlock(block, "anim", i));
}

// Built afresh on each call, so it carries the arrays and counts as they stand at that moment.
CAnimTargets CAnimSet::GetTargets()
{
    CAnimTargets targets;
    targets.m_paths = m_paths.get();
    targets.m_numPaths = m_pathCount;
    targets.m_sprites = GetSprites();
    targets.m_numSprites = GetSpriteCount();
    return targets;
}

void CAnimSet::Update(CGameObject& owner)
{
    // Tracks go first: a track registers its followers and sets them moving before the paths step
    // them in the same frame.
    const CAnimTargets targets = GetTargets();
    for (int32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].Update(owner.GetPosition(), targets, &owner);
    for (int32_t i = 0; i < m_pathCount; ++i)
        m_paths[i].Update(&owner, owner.GetPosition(), owner.GetAngle());
}

void CAnimSet::Start(int32_t track)
{
    for (int32_t i = 0; i < m_trackCount; ++i)
        if (track == -1 || track == i)
            m_tracks[i].Start();
}

void CAnimSet::Stop(int32_t track, bool hide)
{
    const CAnimTargets targets = GetTargets();
    for (int32_t i = 0; i < m_trackCount; ++i)
        if (track == -1 || track == i)
            m_tracks[i].Stop(targets, hide);
}

void CAnimSet::SetVisible(bool visible)
{
    CSpriteInstance* instances = GetSprites();
    // Covers every instance of the set, whichever track drives it; a track that starts or stops
    // later shows or hides its range again.
    for (int32_t i = 0; i < GetSpriteCount(); ++i)
        visible ? instances[i].Show() : instances[i].Hide();
}
