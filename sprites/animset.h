// An animation set: the sprites of a big object (the home station, the docking ports of the
// station and of big enemies) with key-frame tracks that fade, tint and scale them and
// waypoint paths that carry them, or objects, along polylines fixed to the object. The owner
// reads it from its data file, starts and stops tracks by index and updates it once per game
// frame.
#pragma once

#include <cstdint>
#include <memory>

#include "animpath.h"
#include "animtrack.h"
#include "spriteset.h"

class CBlock;
class CGameObject;

class CAnimSet
{
public:
    CAnimSet() = default;
    CAnimSet(const CAnimSet&) = delete;
    CAnimSet& operator=(const CAnimSet&) = delete;

    // Reads the "sprites" block (a sprite set; none without it), hidden and placed at the
    // owner, then "numPaths" paths from "path%i" and "numAnims" tracks from "anim%i" blocks.
    // A missing path or track block is a fatal data error.
    void Load(const CBlock& block, CGameObject& owner);
    // Once per frame: every track, then every path.
    void Update(CGameObject& owner);
    // Starts the track of that index, or every track for -1.
    void Start(int32_t track);
    // Stops the track of that index, or every track for -1, hiding or showing its sprites.
    void Stop(int32_t track, bool hide);
    void SetVisible(bool visible);

    // What the tracks drive: the paths and the sprite instances (no objects).
    CAnimTargets GetTargets();

    // Docking ports read and write these directly.
    CSpriteInstance* GetSprites() { return m_pSprites ? m_pSprites->GetInstances() : nullptr; }
    int32_t GetSpriteCount() const { return m_pSprites ? m_pSprites->GetInstanceCount() : 0; }
    CAnimPath* GetPaths() { return m_paths.get(); }
    int32_t GetPathCount() const { return m_pathCount; }
    CAnimTrack* GetTracks() { return m_tracks.get(); }
    int32_t GetTrackCount() const { return m_trackCount; }

private:
    // Paths and tracks point at the sprites, so they are declared after them and go first.
    std::unique_ptr<CSpriteSet> m_pSprites;
    std::unique_ptr<CAnimPath[]> m_paths;
    int32_t m_pathCount = 0;
    std::unique_ptr<CAnimTrack[]> m_tracks;
    int32_t m_trackCount = 0;
};
