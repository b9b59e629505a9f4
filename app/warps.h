#pragma once
// The warps under way: objects brought into a zone or taken out of it with an effect and a scale
// ramp, and the home station's longer sequence, which can fade the screen to black and, when the
// station leaves, hands the game over to the front end. The object manager owns the list and
// advances it once per pass, after the deletions and before the objects' updates. Entries keep
// ObjectIds: an object deleted mid-warp simply drops out of the list.
#include <array>
#include <cstdint>
#include <memory>

#include "effectsinterface.h"
#include "objectid.h"

class CGameObject;
class CObjectManager;
class CShellScreenFade;

class CWarps
{
public:
    static constexpr int32_t kMaxWarps = 80;
    // Nothing shows before this much of the warp has gone by; the effect has it to itself.
    static constexpr uint32_t kWarpDelay = 1500;
    // How long a finished scale ramp keeps its place before the warp ends.
    static constexpr uint32_t kWarpTail = 1000;
    // The station's fade sprites: the top one above the play field; the lower one this many
    // layers under the station.
    static constexpr int32_t kTopFadeLayer = 17;
    static constexpr int32_t kLowerFadeBelowStation = 3;

    CWarps();
    ~CWarps();
    CWarps(const CWarps&) = delete;
    CWarps& operator=(const CWarps&) = delete;

    // Starts the object's warp (its dock mode says which way) at the current game time. False,
    // with the object left as its caller set it, for an id that does not resolve, a kind that
    // does not warp (only the player ship, the station, fighters, motherships, bosses and boss
    // discs do) or a full list.
    bool Add(CObjectManager& manager, ObjectId id);
    int32_t GetCount() const { return m_count; }
    // Advances every warp by one frame.
    void Process(CObjectManager& manager);
    // Forgets every warp, with its effect and fade; the count goes back to 0.
    void Clear();

private:
    struct CEntry
    {
        uint32_t m_start = 0;
        ObjectId m_object = kNoObjectId;
        EmitterId m_effect = kNoEmitter;
        std::unique_ptr<CShellScreenFade> m_fade;
        float m_duration = 0.0f;
        bool m_skipped = false;
    };

    void WarpObject(CObjectManager& manager, CEntry& entry, CGameObject& object);
    void StationWarp(CObjectManager& manager, CEntry& entry, CGameObject& station);
    // The station sequence's first frames, repeated until its effect spawns; false until then.
    bool SetUpStationWarp(CEntry& entry, CGameObject& station, bool fade);
    void StationWarpIn(CObjectManager& manager, CEntry& entry, CGameObject& station, uint32_t elapsed, bool fade);
    void StationWarpOut(CObjectManager& manager, CEntry& entry, CGameObject& station, uint32_t elapsed, bool fade);
    // Resets and stops the entry's effect, lets its fade go and frees it.
    void EndEntry(CEntry& entry);

    std::array<CEntry, kMaxWarps> m_entries;
    int32_t m_count = 0;
    // The station's four opening parts start their animation once per station warp.
    bool m_stationPartsStarted = false;
};
