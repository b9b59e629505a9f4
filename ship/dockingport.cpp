/*
 * Runs a docking port of an owner object: a gate that opens and closes, a way through along which
 * objects are carried out (launch) or in (dock), and standby animations. Load reads one animation
 * set and indexes three kinds of track in it: the gate tracks (openAnimIdx and its count), the
 * standby tracks, and the entrance track, whose path carries the travelling object. Update, called
 * each frame after Load, drives a state machine from CLOSED through OPENING to OPEN, then LEAVING
 * or ENTERING and back to OPEN, and through CLOSING to CLOSED. Launch requests are served before
 * dock requests, and one object travels at a time in m_heldObject. Destroy and the destructor let
 * every held or queued object go.
 */
#include "dockingport.h"

#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "datablocks.h"
#include "fittingdata.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectmanager.h"
#include "spriteinstance.h"

namespace
{
// Sets a port sound up from its key: one instance at a time, not looping.
void ReadSound(const CBlock& block, const char* key, CSfxDef& sound, CSfxEmitter& emitter)
{
    // An absent key returns before Init, so the sound stays set up as the caller left it and the
    // emitter gets no sound.
    char name[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, name, sizeof(name)))
        return;
    sound.Init(name, 0.85f, false, false);
    emitter.SetSfx(&sound);
}

// Lets a released object go on as a free object of the world.
void LetGo(CGameObject& object)
{
    // Undoes what a request did to the object: launching deactivates it, docking freezes it.
    object.SetFrozen(false);
    object.SetActive(true);
    object.SetScale(CVector2(1.0f, 1.0f));
}
} // namespace

CDockingPort::~CDockingPort()
{
    // Without this, objects still queued or held would stay inactive or frozen once the port is
    // gone.
    ReleaseObjects();
}

void CDockingPort::Load(const CBlock& block, CGameObject& owner)
{
    // The anims block is required; each optional key below keeps the member's prior value when
    // absent.
    m_animSet.Load(RequireBlock(block, "anims"), owner);
    block.GetInt("openAnimIdx", m_openAnim);
    block.GetInt("numOpenAnims", m_numOpenAnims);
    block.GetInt("objEntranceAnimIdx", m_entranceAnim);
    block.GetInt("openStandbyAnimIdx", m_standbyAnim);
    block.GetInt("numOpenStandbyAnims", m_numStandbyAnims);
    block.GetVector2("objCatchment", m_catchment);
    block.GetFloat("pushOnExit", m_pushOnExit);
    ReadFittingName(block, "deathEffect", m_deathEffect);
    ReadSound(block, "openCloseSfx", m_openCloseSound, m_openCloseEmitter);
    ReadSound(block, "tractorSfx", m_tractorSound, m_tractorEmitter);

    // The port addresses its tracks by these indices every frame.
    const int32_t tracks = m_animSet.GetTrackCount();
    // Checks that a run of tracks fits within the set. With 6 tracks, first 4 and count 3 fails,
    // since 4 > 6 - 3. A count of 0 passes whatever the first index is, and a negative count
    // always fails.
    const auto checkRange = [tracks](const char* firstKey, int32_t first, int32_t count) {
        if (count < 0 || (count > 0 && (first < 0 || first > tracks - count)))
            EndWithSpriteDataError("\"%s\" %d and its count %d reach past the %d animations of the port", firstKey,
                                   static_cast<int>(first), static_cast<int>(count), static_cast<int>(tracks));
    };
    checkRange("openAnimIdx", m_openAnim, m_numOpenAnims);
    checkRange("openStandbyAnimIdx", m_standbyAnim, m_numStandbyAnims);
    if (m_entranceAnim < 0 || m_entranceAnim >= tracks)
        EndWithSpriteDataError("\"objEntranceAnimIdx\" %d names none of the %d animations of the port",
                               static_cast<int>(m_entranceAnim), static_cast<int>(tracks));
    // Two waypoints at least: a launch starts waiting objects at waypoint 0, and the exit push
    // takes its direction from the last two waypoints.
    const CAnimPath* entrance = GetTrackPath(m_entranceAnim);
    if (entrance == nullptr || entrance->GetWaypoints().size() < 2)
        EndWithSpriteDataError("\"objEntranceAnimIdx\" %d: the entrance animation needs a path of two waypoints or more",
                               static_cast<int>(m_entranceAnim));

    CSpriteInstance* sprites = m_animSet.GetSprites();
    for (int32_t i = 0; i < m_animSet.GetSpriteCount(); ++i)
        if (sprites[i].m_collisionTagCount > kMaxNumberedTags)
        {
            if (g_pConsole != nullptr)
                g_pConsole->Print("%s: port sprite %d names %d collision tags; the first %d are used",
                                  GetCurrentDataFile(), static_cast<int>(i),
                                  static_cast<int>(sprites[i].m_collisionTagCount), static_cast<int>(kMaxNumberedTags));
            // Clamped because IsHitShape builds at most kMaxNumberedTags numbered tags per sprite.
            sprites[i].m_collisionTagCount = kMaxNumberedTags;
        }

    // The closed gate shows from the start.
    for (int32_t i = m_openAnim; i < m_openAnim + m_numOpenAnims; ++i)
    {
        // GetTrack cannot be null here, because checkRange kept the gate range inside the set.
        // Sprite indices, which are not checked, are bounds-tested below.
        const CAnimTrack& track = *GetTrack(i);
        for (int32_t s = track.m_firstSprite; s < track.m_firstSprite + track.m_numSprites; ++s)
            if (s >= 0 && s < m_animSet.GetSpriteCount())
                sprites[s].Show();
    }
}

CAnimTrack* CDockingPort::GetTrack(int32_t index)
{
    // Null for any index outside the set's tracks.
    return index >= 0 && index < m_animSet.GetTrackCount() ? &m_animSet.GetTracks()[index] : nullptr;
}

CAnimPath* CDockingPort::GetTrackPath(int32_t index)
{
    const CAnimTrack* track = GetTrack(index);
    // Null when the track is missing or points at no path of the set.
    if (track == nullptr || track->m_pathIndex < 0 || track->m_pathIndex >= m_animSet.GetPathCount())
        return nullptr;
    return &m_animSet.GetPaths()[track->m_pathIndex];
}

void CDockingPort::RunGate(bool forwards)
{
    // Every follower of each gate path gets the direction before its track restarts: forwards
    // opens the gate, backwards closes it.
    for (int32_t i = m_openAnim; i < m_openAnim + m_numOpenAnims; ++i)
    {
        if (CAnimPath* path = GetTrackPath(i))
            for (int32_t f = 0; f < CAnimPath::kMaxFollowers; ++f)
                path->GetFollower(f)->m_forwards = forwards;
        m_animSet.Start(i);
    }
}

void CDockingPort::Open()
{
    // A travelling object would lose its way through.
    if (m_state == PORT_DESTROYED || m_heldObject != 0)
        return;
    RunGate(true);
    m_state = PORT_OPENING;
}

void CDockingPort::Close()
{
    if (m_state == PORT_DESTROYED || m_heldObject != 0)
        return;
    RunGate(false);
    // Closing also stops the standby tracks, which Update restarts only while the port is open or
    // busy.
    for (int32_t i = m_standbyAnim; i < m_standbyAnim + m_numStandbyAnims; ++i)
        m_animSet.Stop(i, true);
    m_state = PORT_CLOSING;
}

// The callback and user data are ignored; only docking announces an arrival. The object is
// inactive until the port carries it out. The last request's closeWhenIdle wins.
bool CDockingPort::RequestLaunch(CGameObject& object, bool closeWhenIdle, ArrivalCallback, void*)
{
    if (m_state == PORT_DESTROYED)
        return false;
    object.SetActive(false);
    m_launchQueue.push_back(object.GetId());
    m_closeWhenIdle = closeWhenIdle;
    return true;
}

bool CDockingPort::RequestDock(ObjectId object, bool closeWhenIdle, ArrivalCallback callback, void* userData)
{
    if (m_state == PORT_DESTROYED)
        return false;
    // The object is left as it is until ServeDockQueue takes the request.
    m_dockQueue.push_back({object, callback, userData});
    m_closeWhenIdle = closeWhenIdle;
    return true;
}

// A gate track counts as moving while it waits for its start delay, or while the first follower of
// its path moves. A path of fewer than two waypoints is not asked.
bool CDockingPort::IsGateMoving()
{
    for (int32_t i = m_openAnim; i < m_openAnim + m_numOpenAnims; ++i)
    {
        const CAnimTrack& track = *GetTrack(i);
        // A gate waiting for its start delay has not moved yet.
        if (track.m_running && track.m_waiting)
            return true;
        CAnimPath* path = GetTrackPath(i);
        if (path != nullptr && path->GetWaypoints().size() >= 2 && path->GetFollower(0)->m_moving)
            return true;
    }
    return false;
}

void CDockingPort::HideGate(CGameObject& owner)
{
    CSpriteInstance* sprites = m_animSet.GetSprites();
    const int32_t count = m_animSet.GetSpriteCount();
    for (int32_t i = m_openAnim; i < m_openAnim + m_numOpenAnims; ++i)
    {
        const CAnimTrack& track = *GetTrack(i);
        for (int32_t s = track.m_firstSprite; s < track.m_firstSprite + track.m_numSprites; ++s)
            if (s >= 0 && s < count)
                sprites[s].Hide();
        // Collision shapes are switched off only by the tag of each gate track's first sprite.
        if (track.m_numSprites > 0 && track.m_firstSprite >= 0 && track.m_firstSprite < count)
            SwitchOffOwnerShapes(owner, sprites[track.m_firstSprite].m_collisionTag);
    }
}

CAnimFollower* CDockingPort::FindCarrier(ObjectId object)
{
    // Zero means no object, so it never matches an empty follower.
    CAnimPath* path = GetTrackPath(m_entranceAnim);
    if (path == nullptr || object == 0)
        return nullptr;
    for (int32_t f = 0; f < CAnimPath::kMaxFollowers; ++f)
        if (path->GetFollower(f)->m_object == object)
            return path->GetFollower(f);
    return nullptr;
}

void CDockingPort::StartCarrying(bool launching)
{
    // Both dereferences rely on Update having returned early when the entrance track has no path.
    CAnimTrack& track = *GetTrack(m_entranceAnim);
    CAnimPath& path = *GetTrackPath(m_entranceAnim);
    // The track carries the first of the objects Update hands it each frame, and Update passes
    // just m_heldObject.
    track.m_firstObject = 0;
    track.m_numObjects = 1;
    // The object takes the first entry; launches ride the path out from its start, docking
    // objects join it where they are and are drawn in from its end.
    CAnimFollower& first = *path.GetFollower(0);
    first = CAnimFollower();
    first.m_forwards = launching;
    CAnimWaypointList& list = path.GetWaypointList();
    list.m_lockToPath = launching;
    list.m_startForwards = launching;
    track.m_registerFollowers = true;
    track.Start();
}

// Ends in OPEN, not CLOSED; Update closes the port later if closeWhenIdle is set and both queues
// are empty.
void CDockingPort::FinishPassage()
{
    if (CAnimFollower* carrier = FindCarrier(m_heldObject))
    {
        carrier->m_object = 0;
        carrier->m_moving = false;
    }
    m_heldObject = 0;
    m_state = PORT_OPEN;
    m_tractorEmitter.FadeOut();
}

void CDockingPort::ServeLaunchQueue(const CVector2& ownerPosition, const CVector2& scale)
{
    // While closed, this frame only starts opening. The object is taken once the state is OPEN,
    // and otherwise the queue waits at the start of the way out.
    if (m_state == PORT_CLOSED)
    {
        Open();
        return;
    }
    if (m_state == PORT_OPEN)
    {
        // An object that went away while it waited leaves the port open again next frame.
        m_heldObject = m_launchQueue.front();
        m_launchQueue.pop_front();
        StartCarrying(true);
        m_state = PORT_LEAVING;
        return;
    }
    // Objects waiting to leave stay at the start of the way out.
    const CAnimPath& path = *GetTrackPath(m_entranceAnim);
    // Waypoint 0, scaled by the owner's scale and offset from the owner's position, is where every
    // waiting launch object is pinned each frame. Queued objects that no longer exist are dropped.
    const CVector2 start = ownerPosition + path.GetWaypoints()[0].m_base.Scale(scale);
    for (auto waiting = m_launchQueue.begin(); waiting != m_launchQueue.end();)
    {
        if (CGameObject* object = FindGameObject(*waiting))
        {
            object->GetPosition() = start;
            ++waiting;
        }
        else
        {
            waiting = m_launchQueue.erase(waiting);
        }
    }
    StepState(ownerPosition);
}

void CDockingPort::ServeDockQueue()
{
    // Called only in CLOSED or OPEN. When closed, the request stays queued until the gate has
    // opened.
    if (m_state == PORT_CLOSED)
    {
        Open();
        return;
    }
    const CDockRequest request = m_dockQueue.front();
    m_dockQueue.pop_front();
    CGameObject* object = FindGameObject(request.m_object);
    // A request whose object no longer exists is dropped, and the port stays as it was.
    if (object == nullptr)
        return;
    m_heldObject = request.m_object;
    m_callback = request.m_callback;
    m_pUserData = request.m_pUserData;
    // Frozen from here on; a docked object is deactivated on arrival and not unfrozen.
    object->SetFrozen(true);
    StartCarrying(false);
    m_state = PORT_ENTERING;
}

void CDockingPort::StepState(const CVector2& ownerPosition)
{
    switch (m_state)
    {
    case PORT_OPENING:
    case PORT_CLOSING:
        // The open/close sound plays every frame the gate moves and fades once it stops.
        if (IsGateMoving())
        {
            m_openCloseEmitter.Play(false, &ownerPosition);
            break;
        }
        m_state = m_state == PORT_OPENING ? PORT_OPEN : PORT_CLOSED;
        m_openCloseEmitter.FadeOut();
        break;
    case PORT_LEAVING:
    case PORT_ENTERING:
    {
        CGameObject* object = FindGameObject(m_heldObject);
        // An object removed mid-passage ends the passage at once.
        if (object == nullptr)
        {
            FinishPassage();
            break;
        }
        const CAnimTrack& track = *GetTrack(m_entranceAnim);
        const CAnimFollower* carrier = FindCarrier(m_heldObject);
        // Still travelling while the entrance track waits or its carrier moves; the tractor sound
        // plays meanwhile.
        if ((track.m_running && track.m_waiting) || (carrier != nullptr && carrier->m_moving))
        {
            m_tractorEmitter.Play(false, &ownerPosition);
            break;
        }
        if (m_state == PORT_LEAVING)
        {
            object->SetFrozen(false);
            if (m_pushOnExit != 0.0f)
            {
                const std::vector<CAnimWaypoint>& waypoints = GetTrackPath(m_entranceAnim)->GetWaypoints();
                // Pushed along the last leg of the path: waypoints (0,0) then (0,10) with
                // pushOnExit 5 give a force of (0,5).
                CVector2 out = waypoints[waypoints.size() - 1].m_base - waypoints[waypoints.size() - 2].m_base;
                out.Normalise();
                object->GetBody().AddForce(out * m_pushOnExit);
                object->Move();
            }
            FinishPassage();
        }
        else
        {
            // The docked object is deactivated, not released; LetGo is not called for it.
            object->SetActive(false);
            // Announced before the port lets go, so that the owner sees the object still held.
            const ArrivalCallback callback = m_callback;
            void* userData = m_pUserData;
            if (callback != nullptr)
                callback(userData);
            FinishPassage();
        }
        break;
    }
    default:
        break;
    }
}

void CDockingPort::Update(const CVector2& ownerPosition, float ownerAngle, CGameObject& owner)
{
    // m_hideTime, set by Destroy, delays hiding the gate until the death effect has played.
    if (m_hideTime != 0 && GameTimeNow() > m_hideTime)
    {
        m_hideTime = 0;
        HideGate(owner);
    }

    // The tracks carry the travelling object; every other track has no object to carry.
    CGameObject* held[1] = {FindGameObject(m_heldObject)};
    CAnimTargets targets = m_animSet.GetTargets();
    targets.m_objects = held;
    targets.m_numObjects = 1;
    for (int32_t i = 0; i < m_animSet.GetTrackCount(); ++i)
        m_animSet.GetTracks()[i].Update(ownerPosition, targets, &owner);
    for (int32_t i = 0; i < m_animSet.GetPathCount(); ++i)
        m_animSet.GetPaths()[i].Update(&owner, ownerPosition, ownerAngle);

    // A port never loaded has no way through to serve.
    if (m_state == PORT_DESTROYED || GetTrackPath(m_entranceAnim) == nullptr)
        return;

    // A non-empty launch queue always goes first, so docking waits until every launch is served.
    if (!m_launchQueue.empty())
    {
        const DockingPortState before = m_state;
        ServeLaunchQueue(ownerPosition, owner.GetBody().m_scale);
        // Opening the port or taking an object is this frame's whole step; the standby check is
        // skipped.
        if (before == PORT_CLOSED || before == PORT_OPEN)
            return;
    }
    else if (!m_dockQueue.empty())
    {
        // A dock is taken only between passages. Otherwise the current transition or passage is
        // stepped.
        if (m_state == PORT_CLOSED || m_state == PORT_OPEN)
        {
            ServeDockQueue();
            return;
        }
        StepState(ownerPosition);
    }
    else
    {
        // With nothing queued, an open port closes only when the last request asked for it.
        if (m_state == PORT_OPEN && m_closeWhenIdle)
        {
            Close();
            return;
        }
        StepState(ownerPosition);
    }

    // The standby animations loop while the port is open or busy.
    if (m_state == PORT_LEAVING || m_state == PORT_ENTERING || m_state == PORT_OPEN)
        for (int32_t i = m_standbyAnim; i < m_standbyAnim + m_numStandbyAnims; ++i)
            if (!GetTrack(i)->m_running)
                m_animSet.Start(i);
}

bool CDockingPort::IsHitShape(CGameObject& object)
{
    const int32_t count = m_animSet.GetSpriteCount();
    const CCollisionShape* shapes = GetObjectShapes(object);
    const CCollisionShape* hit = shapes != nullptr ? shapes->GetContact() : nullptr;
    // No sprites, no contact, or a contact shape with tag 0 is no hit.
    if (count == 0 || hit == nullptr || hit->GetTag() == 0)
        return false;
    const CollisionTag tag = hit->GetTag();
    const CSpriteInstance* sprites = m_animSet.GetSprites();
    for (int32_t i = 0; i < count; ++i)
    {
        const CSpriteInstance& sprite = sprites[i];
        if (sprite.m_collisionTag == 0)
            continue;
        // A sprite with one tag matches it exactly. One with several tags matches its tag with the
        // low byte replaced by '0', '1', and so on: a count of 3 tries the endings 0, 1 and 2.
        if (sprite.m_collisionTagCount <= 1)
        {
            if (sprite.m_collisionTag == tag)
                return true;
            continue;
        }
        const int32_t numbered =
            sprite.m_collisionTagCount < kMaxNumberedTags ? sprite.m_collisionTagCount : kMaxNumberedTags;
        for (int32_t j = 0; j < numbered; ++j)
            if (((sprite.m_collisionTag & 0xFFFFFF00u) | static_cast<uint32_t>('0' + j)) == tag)
                return true;
    }
    return false;
}

void CDockingPort::Destroy(CGameObject& owner, bool withEffect, bool hideNow)
{
    // A destroyed port serves no queue: what travels or waits goes free rather than staying
    // hidden and frozen for good.
    ReleaseObjects();
    // Set after ReleaseObjects, which would otherwise turn a LEAVING or ENTERING state back to
    // OPEN. From here, Open, Close and both request calls do nothing.
    m_state = PORT_DESTROYED;
    if (withEffect && !m_deathEffect.empty())
    {
        CGameEffects* effects = GetFittingEffects();
        CSpriteInstance* sprites = m_animSet.GetSprites();
        for (int32_t i = m_openAnim; i < m_openAnim + m_numOpenAnims && effects != nullptr; ++i)
        {
            const CAnimTrack& track = *GetTrack(i);
            for (int32_t s = track.m_firstSprite; s < track.m_firstSprite + track.m_numSprites; ++s)
            {
                if (s < 0 || s >= m_animSet.GetSpriteCount())
                    continue;
                // One effect for each gate sprite; an effect that fails to spawn skips just that
                // sprite.
                const EmitterId emitter = SpawnFittingEffect(m_deathEffect, &owner, true);
                if (emitter == kNoEmitter)
                    continue;
                CVector2 place;
                sprites[s].GetPosition(place);
                PlaceFittingEffect(emitter, owner, place);
                effects->StartEmitter(emitter);
            }
        }
        // With an effect, the gate stays visible until Update hides it after kDeathHideDelay.
        // Without one, it is hidden only when hideNow is set.
        m_hideTime = GameTimeNow() + kDeathHideDelay;
    }
    else if (hideNow)
    {
        HideGate(owner);
    }
}

void CDockingPort::ReleaseFromPaths(ObjectId object)
{
    // Clears every follower on every path that holds the object, so no track drags it further.
    if (object == 0)
        return;
    for (int32_t p = 0; p < m_animSet.GetPathCount(); ++p)
        for (int32_t f = 0; f < CAnimPath::kMaxFollowers; ++f)
        {
            CAnimFollower& follower = *m_animSet.GetPaths()[p].GetFollower(f);
            if (follower.m_object == object)
            {
                follower.m_object = 0;
                follower.m_moving = false;
            }
        }
}

void CDockingPort::ReleaseObjects()
{
    // A held object is let go and unhooked from the paths. Queued objects need only LetGo, since
    // no path holds them yet.
    if (CGameObject* held = FindGameObject(m_heldObject))
    {
        LetGo(*held);
        ReleaseFromPaths(m_heldObject);
    }
    m_heldObject = 0;
    for (const ObjectId id : m_launchQueue)
        if (CGameObject* object = FindGameObject(id))
            LetGo(*object);
    // Pending dock callbacks are dropped without being called.
    for (const CDockRequest& request : m_dockQueue)
        if (CGameObject* object = FindGameObject(request.m_object))
            LetGo(*object);
    m_launchQueue.clear();
    m_dockQueue.clear();
    // A passage cut short returns the port to OPEN; other states are kept.
    if (m_state == PORT_LEAVING || m_state == PORT_ENTERING)
        m_state = PORT_OPEN;
    m_tractorEmitter.FadeOut();
}
