#pragma once
// Owner of every object of a running level. Code keeps ObjectIds, never pointers, across
// frames: an id stops resolving once its object is gone. Deletions wait for the next
// update pass, and that pass fixes the order in which objects update, move, re-file
// themselves in the quadtree, push the flow grid, place their sprites and collide.
#include <array>
#include <cstdint>
#include <memory>

#include "gameobject.h"
#include "objectid.h"
#include "ptrlist.h"
#include "warps.h"

class CObjectManager
{
public:
    CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;
    ~CObjectManager();

    // Empties the table; slot 255 is handed out first, and a freed slot is reused next.
    bool Init();

    // Builds an object of a kind; false (id untouched) when 256 objects live or the kind
    // cannot be built.
    bool CreateObject(int32_t kind, ObjectId& outId);
    bool CreateObject(int32_t kind);

    // False, leaving the output alone, for an id that does not resolve.
    bool FindObject(ObjectId id, CGameObject*& outObject) const;

    // Deletes the object at the start of the next update pass. Ids that do not resolve and
    // objects already queued are ignored.
    void QueueDelete(ObjectId id);
    void ProcessDeletions();

    // Deletes every object at once (the zone manager is not told); ids stay stale. The warps under
    // way end with them.
    void Clear();

    // Starts the warp of an object whose dock mode is set (2 in, 1 out); false, leaving it as it
    // is, when it cannot warp or 80 warps are under way (warps.h).
    bool AddWarp(ObjectId id) { return m_warps.Add(*this, id); }
    // Warps under way: the front end waits for a wave's arrivals to end.
    int32_t GetWarpCount() const { return m_warps.GetCount(); }

    // The per-frame pass.
    void UpdateObjects();

    // Key -1: the first mothership or boss; else the first mothership with that config.
    CGameObject* FindMothership(int32_t key);
    void SetAllActive(bool active);
    int32_t CountEnemies() const;
    int32_t CountEnemiesInQueue();
    void DestroyEnemiesOnScreen(ObjectId spare);
    CGameObject* FindAsteroidOfType(int32_t type);

    // Round-robin visits of a few objects per frame.
    CGameObject* GetFirstObject(CGameObject* start);
    CGameObject* GetNextObject(bool& wrapped);

private:
    void PushFreeSlot(int32_t slot);
    void DeleteSlot(int32_t slot);
    void ProcessWarps() { m_warps.Process(*this); }

    CPtrList m_deleteQueue;
    std::array<std::unique_ptr<CGameObject>, kMaxObjects> m_objects;
    std::array<uint8_t, kMaxObjects> m_generations{};
    // Queued for deletion and not yet deleted, so that removal is announced only once.
    std::array<bool, kMaxObjects> m_queued{};
    std::array<uint8_t, kMaxObjects> m_freeSlots{};
    int32_t m_freeSlotCount = 0;
    int32_t m_cursor = 0;
    CWarps m_warps;
};

// The object an id names in the running game's object manager; null for no id, a lost object,
// or no running game. For code that keeps its objects by id across frames.
CGameObject* FindGameObject(ObjectId id);
// The player's ship in the running game; null when there is none.
CGameObject* FindPlayerShipObject();
// The id an item of an object list holds: the quadtree's queries and the object lists keep ids
// in their pointer-sized items.
ObjectId ItemToObjectId(const void* item);

