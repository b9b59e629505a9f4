/*
 * Owns up to 256 game objects in fixed slots, handing out ids that pack a slot with a per-slot
 * generation and resolving them back, so an id kept after its object died fails to resolve once
 * the slot is reused. Init fills the free-slot stack that CreateObject pops from. Deletion is
 * deferred: QueueDelete records ids, and ProcessDeletions, run from UpdateObjects, removes them
 * from the quadtree and frees their slots. UpdateObjects is the per-frame order: insert untracked
 * objects into the tree, delete, warp, update every object, then move tracked objects and refresh
 * the tree and flow grid, post-move them with their radar blips, and collide from the root.
 */
#include "objectmanager.h"

#include <cmath>
#include <cstdint>

#include "flowgrid.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "quadtree.h"
#include "worldinterface.h"

namespace
{
// The delete queue holds ids cast into pointer-sized items; ItemToObjectId casts them back.
void* IdToItem(ObjectId id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// Whether the object's cell in the flow grid is no longer the one it last pushed from.
bool HasChangedFlowCell(const CGameObject& object, const CFlowGrid& grid)
{
    const CPhysicsBody& body = object.GetBody();
    const float scale = grid.GetScale();
    const float cellX = std::floor(body.m_position.x * scale);
    const float cellY = std::floor(body.m_position.y * scale);
    // The cell is the floored scaled position: x 37.5 at scale 0.1 gives cell 3, so a stored
    // m_flowCell.x of 3 counts as unchanged.
    return !IsNearZero(cellX - body.m_flowCell.x) || !IsNearZero(cellY - body.m_flowCell.y);
}
} // namespace

CObjectManager::CObjectManager() = default;

CObjectManager::~CObjectManager()
{
    CQuadTree* pTree = GetGameContext().GetQuadTree();
    for (std::unique_ptr<CGameObject>& pObject : m_objects)
    {
        // The tree normally goes first; when it is still there it must not keep pointers.
        if (pObject && pTree)
            pTree->Remove(*pObject);
        pObject.reset();
    }
    m_deleteQueue.RemoveAll();
}

// Slots are pushed 0 to 255, so the first creation takes slot 255 from the top of the stack.
// Generations return to 0.
bool CObjectManager::Init()
{
    m_freeSlotCount = 0;
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        PushFreeSlot(slot);
        m_generations[slot] = 0;
        m_queued[slot] = false;
        m_objects[slot].reset();
    }
    m_cursor = 0;
    // Ids start again from generation 1: an old warp must not find a new object.
    m_warps.Clear();
    return true;
}

void CObjectManager::PushFreeSlot(int32_t slot)
{
    // The cap keeps a stray extra push from writing past the stack.
    if (m_freeSlotCount < kMaxObjects)
        m_freeSlots[m_freeSlotCount++] = static_cast<uint8_t>(slot);
}

bool CObjectManager::CreateObject(int32_t kind, ObjectId& outId)
{
    if (m_freeSlotCount == 0)
        return false;
    const int32_t slot = m_freeSlots[--m_freeSlotCount];

    std::unique_ptr<CGameObject> pObject = ConstructObjectOfKind(kind);
    if (!pObject)
    {
        // The slot goes back untouched; its generation is not advanced, so a failed creation uses
        // up no id.
        PushFreeSlot(slot);
        return false;
    }
    CObjectHeader& header = pObject->GetHeader();
    header.m_team = GetObjectKindTeam(kind);

    // Generation 0 is never handed out, so an id left at 0 can never resolve.
    uint8_t generation = static_cast<uint8_t>(m_generations[slot] + 1);
    if (generation == 0)
        generation = 1;
    m_generations[slot] = generation;

    const ObjectId id = MakeObjectId(static_cast<uint32_t>(slot), generation);
    header.m_id = id;
    outId = id;
    header.m_drawPlane = GetObjectKindDrawPlane(kind);
    m_objects[slot] = std::move(pObject);
    m_queued[slot] = false;

    CGameObject& object = *m_objects[slot];
    CGameHud* pHud = GetGameContext().GetHud();
    // With no HUD the blip handle is 0.
    object.GetHeader().m_radarBlip = pHud != nullptr ? pHud->AddRadarBlip(object) : 0;
    return true;
}

bool CObjectManager::CreateObject(int32_t kind)
{
    ObjectId id = 0;
    return CreateObject(kind, id);
}

// Id 0x02000005 names slot 5 and resolves only while m_generations[5] is 2; id 0 falls on slot 0
// with generation 0, which no live object holds.
bool CObjectManager::FindObject(ObjectId id, CGameObject*& outObject) const
{
    if (id == kNoObjectId)
        return false;
    const uint32_t slot = GetObjectIdSlot(id);
    if (slot >= static_cast<uint32_t>(kMaxObjects) || !m_objects[slot])
        return false;
    if (m_generations[slot] != GetObjectIdGeneration(id))
        return false;
    outObject = m_objects[slot].get();
    return true;
}

void CObjectManager::QueueDelete(ObjectId id)
{
    CGameObject* pObject = nullptr;
    if (!FindObject(id, pObject))
        return;
    const uint32_t slot = GetObjectIdSlot(id);
    // The flag keeps an id from being queued twice; the object stays resolvable until
    // ProcessDeletions frees its slot.
    if (m_queued[slot])
        return;
    m_queued[slot] = true;
    // The zone's nodes learn of the removal at queue time, not when the slot is freed.
    if (CGameWorld* pWorld = GetGameContext().GetZoneManager())
        pWorld->GetNodes().OnObjectRemoved(*pObject);
    m_deleteQueue.Last();
    m_deleteQueue.Add(IdToItem(id));
}

// Called only for an occupied slot, since the object is dereferenced.
void CObjectManager::DeleteSlot(int32_t slot)
{
    // Reset before deleting, so that the destructor's own calls see a free slot.
    std::unique_ptr<CGameObject> pObject = std::move(m_objects[slot]);
    // Its radar blip goes with it, whether or not the world freed it when it left play.
    if (CGameHud* pHud = GetGameContext().GetHud())
        pHud->RemoveRadarBlip(pObject->GetHeader().m_radarBlip, *pObject);
    m_queued[slot] = false;
    pObject.reset();
    PushFreeSlot(slot);
}

void CObjectManager::ProcessDeletions()
{
    // Take the queue over first: a destructor that queues another object queues it for the
    // next pass instead of disturbing this walk.
    std::array<ObjectId, kMaxObjects> ids;
    // At most 256 ids are copied, one per slot, which the m_queued flag already bounds.
    int32_t count = 0;
    if (!m_deleteQueue.IsEmpty())
    {
        m_deleteQueue.First();
        do
        {
            if (count < kMaxObjects)
                ids[count++] = ItemToObjectId(m_deleteQueue.GetCurrent());
        } while (m_deleteQueue.Next());
    }
    m_deleteQueue.RemoveAll();

    CQuadTree* pTree = GetGameContext().GetQuadTree();
    for (int32_t i = 0; i < count; ++i)
    {
        CGameObject* pObject = nullptr;
        // An id whose object is already gone, for instance after Clear, is skipped.
        if (!FindObject(ids[i], pObject))
            continue;
        if (pTree)
            pTree->Remove(*pObject);
        DeleteSlot(static_cast<int32_t>(GetObjectIdSlot(ids[i])));
    }
}

void CObjectManager::Clear()
{
    CGameContext& context = GetGameContext();
    CQuadTree* pTree = context.GetQuadTree();
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        if (!m_objects[slot])
            continue;
        CGameObject& object = *m_objects[slot];
        // Unlike the destructor, only objects that sit in the tree are removed from it.
        if (pTree && object.GetHeader().m_quadTreeLeaf != kNotInQuadTree)
            pTree->Remove(object);
        DeleteSlot(slot);
    }
    m_deleteQueue.RemoveAll();
    m_queued.fill(false);
    m_warps.Clear();
}

void CObjectManager::UpdateObjects()
{
    CGameContext& context = GetGameContext();
    // During a conversation nothing updates, moves, deletes or warps.
    if (context.IsConversationPlaying())
        return;

    CQuadTree* pTree = context.GetQuadTree();
    if (pTree)
    {
        for (std::unique_ptr<CGameObject>& pObject : m_objects)
        {
            // Newly created objects enter the tree here on the next frame, before they first move.
            if (pObject && pObject->GetHeader().m_quadTreeLeaf == kNotInQuadTree)
                pTree->Insert(*pObject);
        }
    }

    ProcessDeletions();
    ProcessWarps();

    // Slots are re-read on every step: an update may create objects in later slots.
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        if (m_objects[slot])
            m_objects[slot]->Update();
    }

    // The tree and grid are looked up again: the warps may have ended the level's play.
    pTree = context.GetQuadTree();
    CFlowGrid* pGrid = context.GetFlowGrid();
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        CGameObject* pObject = m_objects[slot].get();
        // Objects outside the tree get Update but no Move, tree refresh, flow push or PostMove.
        if (!pObject || pObject->GetHeader().m_quadTreeLeaf == kNotInQuadTree)
            continue;
        pObject->Move();
        if (pTree)
            pTree->Update(*pObject);
        if (!pGrid || !pObject->AffectsFlowField())
            continue;
        const bool noImprint = pObject->GetHeader().m_noFlowImprint;
        // A flow push happens when the object moved into a new cell, or every frame when
        // m_noFlowImprint is set; a radius of 16 pushes a 32 by 32 area.
        if ((pObject->GetBody().m_moved || noImprint) &&
            (noImprint || HasChangedFlowCell(*pObject, *pGrid)))
        {
            const float size = *pObject->GetRadius() * 2.0f;
            pGrid->Push(*pObject, size, size, false);
        }
    }

    CGameHud* pHud = context.GetHud();
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        CGameObject* pObject = m_objects[slot].get();
        if (!pObject || pObject->GetHeader().m_quadTreeLeaf == kNotInQuadTree)
            continue;
        pObject->PostMove();
        if (pHud != nullptr)
            pHud->UpdateRadarBlip(pObject->GetHeader().m_radarBlip, *pObject);
    }

    // Collision starts from node 0, the tree's root.
    if (pTree)
        pTree->CollideNode(0);
}

CGameObject* CObjectManager::FindMothership(int32_t key)
{
    for (std::unique_ptr<CGameObject>& pObject : m_objects)
    {
        if (!pObject)
            continue;
        const int32_t kind = pObject->GetKind();
        if (key == -1)
        {
            // Key -1 matches any kind from the mothership through the boss disc (7 to 13); any
            // other key matches only an ordinary mothership with that configuration. The first
            // match in slot order wins.
            if (kind >= OBJECT_KIND_ENEMY_MOTHERSHIP && kind <= OBJECT_KIND_BOSS_DISC)
                return pObject.get();
        }
        else if (kind == OBJECT_KIND_ENEMY_MOTHERSHIP &&
                 pObject->GetConfiguration() == key)
        {
            return pObject.get();
        }
    }
    return nullptr;
}

void CObjectManager::SetAllActive(bool active)
{
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        // The station keeps its active state.
        if (m_objects[slot] && m_objects[slot]->GetKind() != OBJECT_KIND_STATION)
            m_objects[slot]->SetActive(active);
    }
}

int32_t CObjectManager::CountEnemies() const
{
    int32_t count = 0;
    for (const std::unique_ptr<CGameObject>& pObject : m_objects)
    {
        // Objects marked m_zoneSkip are left out, and queued objects still count until their slots
        // are freed; CountEnemiesInQueue gives how many of those are queued.
        if (pObject && pObject->GetHeader().m_team == TEAM_ENEMY &&
            !pObject->GetHeader().m_zoneSkip)
            ++count;
    }
    return count;
}

int32_t CObjectManager::CountEnemiesInQueue()
{
    if (m_deleteQueue.IsEmpty())
        return 0;
    int32_t count = 0;
    CPtrListIterator iterator;
    iterator.Attach(m_deleteQueue);
    iterator.First();
    do
    {
        CGameObject* pObject = nullptr;
        if (FindObject(ItemToObjectId(iterator.GetCurrent()), pObject) &&
            pObject->GetHeader().m_team == TEAM_ENEMY && !pObject->GetHeader().m_zoneSkip)
            ++count;
    } while (iterator.Next());
    return count;
}

void CObjectManager::DestroyEnemiesOnScreen(ObjectId spare)
{
    CGameContext& context = GetGameContext();
    for (int32_t slot = 0; slot < kMaxObjects; ++slot)
    {
        CGameObject* pObject = m_objects[slot].get();
        // The spared id is passed over even when it is an enemy.
        if (!pObject || pObject->GetId() == spare)
            continue;
        if (pObject->GetBody().m_health <= 0 || pObject->GetHeader().m_team != TEAM_ENEMY)
            continue;
        // Enemies on screen are damaged with 9999 so they die in play; those off screen are queued
        // for deletion instead. Enemies already at zero health or below are left alone.
        if (context.IsOnScreen(pObject->GetBody().m_position, *pObject->GetRadius()))
            pObject->Damage(0, nullptr, 1, 9999);
        else
            QueueDelete(pObject->GetId());
    }
}

CGameObject* CObjectManager::FindAsteroidOfType(int32_t type)
{
    for (std::unique_ptr<CGameObject>& pObject : m_objects)
    {
        // The first asteroid in slot order whose configuration matches is returned.
        if (pObject && pObject->GetKind() == OBJECT_KIND_ASTEROID &&
            pObject->GetConfiguration() == type)
            return pObject.get();
    }
    return nullptr;
}

CGameObject* CObjectManager::GetFirstObject(CGameObject* start)
{
    // A start found in the slots becomes the cursor; a start not found, or none, falls back to the
    // first occupied slot, and nullptr means no objects.
    if (start)
    {
        for (int32_t slot = 0; slot < kMaxObjects; ++slot)
        {
            if (m_objects[slot].get() == start)
            {
                m_cursor = slot;
                return start;
            }
        }
    }
    for (m_cursor = 0; m_cursor < kMaxObjects; ++m_cursor)
    {
        if (m_objects[m_cursor])
            return m_objects[m_cursor].get();
    }
    return nullptr;
}

CGameObject* CObjectManager::GetNextObject(bool& wrapped)
{
    // With objects in slots 3 and 10 and the cursor at 10, this call scans to 256 and returns
    // nullptr with wrapped false; the next call steps to 257, wraps to 0, reports wrapped and
    // returns slot 3.
    ++m_cursor;
    if (m_cursor >= kMaxObjects)
    {
        wrapped = true;
        m_cursor = 0;
    }
    else
    {
        wrapped = false;
    }
    for (; m_cursor < kMaxObjects; ++m_cursor)
    {
        if (m_objects[m_cursor])
            return m_objects[m_cursor].get();
    }
    return nullptr;
}

CGameObject* FindGameObject(ObjectId id)
{
    const CObjectManager* objects = GetGameContext().GetObjectManager();
    CGameObject* object = nullptr;
    // Id 0, an id never set, is turned away before the lookup, as is a game with no object
    // manager.
    if (id == 0 || objects == nullptr || !objects->FindObject(id, object))
        return nullptr;
    return object;
}

CGameObject* FindPlayerShipObject()
{
    return FindGameObject(*GetGameContext().GetPlayerShipId());
}

ObjectId ItemToObjectId(const void* item)
{
    return static_cast<ObjectId>(reinterpret_cast<uintptr_t>(item));
}
