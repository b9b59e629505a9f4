#pragma once
// A docking port: an animated gate on a big object through which objects leave and enter. The
// home station launches and takes in the player's ship through its ports, motherships launch and
// take back their craft, bosses launch theirs. The port's animation set opens and closes the
// gate, keeps standby animations running while it is open, and carries the travelling object
// along its entrance path. Launch and dock requests wait in two queues, launches first, and one
// object at a time travels through. A port can be destroyed, which ends its service for good.
//
// Objects are kept by id from frame to frame, the travelling one included, and resolved each
// frame: an object that went away on its way through leaves the port free.
#include <cstdint>
#include <deque>
#include <string>

#include "animset.h"
#include "objectid.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "vector2.h"

class CBlock;
class CGameObject;
struct CAnimFollower;

enum DockingPortState : int32_t
{
    PORT_OPENING = 0,
    PORT_CLOSING = 1,
    PORT_LEAVING = 2,  // an object is carried out
    PORT_ENTERING = 3, // an object is drawn in
    PORT_CLOSED = 4,
    PORT_OPEN = 5,
    PORT_DESTROYED = 6,
};

class CDockingPort
{
public:
    // Called when a docking object has arrived inside, with the user data of its request.
    using ArrivalCallback = void (*)(void* userData);

    // How long a port destroyed with its death effect keeps its gate visible, in game ms.
    static constexpr uint32_t kDeathHideDelay = 500;
    // A port sprite names at most this many numbered tags: the number takes the place of the
    // tag's last character, and there are ten digits.
    static constexpr int32_t kMaxNumberedTags = 10;

    CDockingPort() = default;
    // Lets go of the travelling and queued objects.
    ~CDockingPort();
    CDockingPort(const CDockingPort&) = delete;
    CDockingPort& operator=(const CDockingPort&) = delete;

    // Reads a "port%i" block: the "anims" animation set, the track indices of the gate, standby
    // and entrance animations, "objCatchment", the two sounds, "pushOnExit" and "deathEffect".
    // The gate's sprites show from the start (closed). Track indices outside the set, or an
    // entrance track without a path of at least two waypoints, are fatal data errors.
    void Load(const CBlock& block, CGameObject& owner);

    // Runs the gate animations forwards (opening) or backwards (closing); closing also stops the
    // standby animations. Close is refused while an object travels; neither touches a destroyed
    // port.
    void Open();
    void Close();

    // Hides the object and queues it to leave. Only arrivals are announced, so a launch's callback
    // is never called. Refused (false, the object left as it is) by a destroyed port.
    bool RequestLaunch(CGameObject& object, bool closeWhenIdle, ArrivalCallback callback, void* userData);
    // Queues the object to be drawn in; the request's callback is called once it has arrived.
    // Refused (false) by a destroyed port.
    bool RequestDock(ObjectId object, bool closeWhenIdle, ArrivalCallback callback, void* userData);

    // The frame's step, from the owner's move: animations and paths, then the queues (launches
    // first), then the travelling object's progress.
    void Update(const CVector2& ownerPosition, float ownerAngle, CGameObject& owner);
    void SetVisible(bool visible) { m_animSet.SetVisible(visible); }

    // True when the object's last hit shape carries the collision tag of one of the port's
    // sprites (a sprite of several tags is hit through any of them).
    bool IsHitShape(CGameObject& object);

    // Ends the port's service. With the effect (when one is named) the death effect starts at
    // every gate sprite and the gate hides 500 ms later; else with hideNow the gate hides at once.
    // Hidden gate sprites switch their owner's collision shapes off. Objects travelling through
    // or waiting are let go first.
    void Destroy(CGameObject& owner, bool withEffect, bool hideNow);
    // Lets go of the travelling object and every queued one: each is unfrozen, made active and
    // given its normal scale; the queues empty.
    void ReleaseObjects();
    // Takes the object off every follower entry of the port's paths.
    void ReleaseFromPaths(ObjectId object);

    DockingPortState GetState() const { return m_state; }
    ObjectId GetHeldObject() const { return m_heldObject; }
    // An object travels through the port (0 and -1 both mean none).
    bool HoldsObject() const { return m_heldObject != 0 && m_heldObject != kNoObjectId; }
    // Objects wait to be launched or one travels: the port is not free to close or open.
    bool IsBusy() const { return !m_launchQueue.empty() || HoldsObject(); }
    int32_t GetLaunchQueueLength() const { return static_cast<int32_t>(m_launchQueue.size()); }
    int32_t GetDockQueueLength() const { return static_cast<int32_t>(m_dockQueue.size()); }
    // The port's entrance, from the owner's position.
    const CVector2& GetCatchment() const { return m_catchment; }
    bool GetCloseWhenIdle() const { return m_closeWhenIdle; }
    void SetCloseWhenIdle(bool on) { m_closeWhenIdle = on; }
    CAnimSet& GetAnimSet() { return m_animSet; }

private:
    // The track of that index, or null.
    CAnimTrack* GetTrack(int32_t index);
    // The path a track carries its followers on, or null.
    CAnimPath* GetTrackPath(int32_t index);
    // Sets the direction of every follower entry of the gate tracks' paths and starts the tracks.
    void RunGate(bool forwards);
    // Whether a gate track is still under way: waiting for its start, or its first follower
    // moving on a path it can move along.
    bool IsGateMoving();
    // Hides the gate's sprites and switches off the owner's shapes tagged by each gate track's
    // first sprite.
    void HideGate(CGameObject& owner);
    // Gives the entrance track the object to carry, on follower entry 0 of its path.
    void StartCarrying(bool launching);
    // The follower entry carrying the object, or null.
    CAnimFollower* FindCarrier(ObjectId object);
    // The way through is over: the entry lets go, the port is open again.
    void FinishPassage();
    void ServeLaunchQueue(const CVector2& ownerPosition, const CVector2& scale);
    void ServeDockQueue();
    void StepState(const CVector2& ownerPosition);

    int32_t m_openAnim = 0;
    int32_t m_numOpenAnims = 0;
    int32_t m_standbyAnim = 0;
    int32_t m_numStandbyAnims = 0;
    int32_t m_entranceAnim = 0;
    CAnimSet m_animSet;
    DockingPortState m_state = PORT_CLOSED;
    uint32_t m_hideTime = 0;
    ObjectId m_heldObject = 0;
    // Each dock request keeps its own callback, so that a later request cannot take the place of
    // the one an arriving object was promised.
    struct CDockRequest
    {
        ObjectId m_object;
        ArrivalCallback m_callback;
        void* m_pUserData;
    };
    std::deque<ObjectId> m_launchQueue;
    std::deque<CDockRequest> m_dockQueue;
    float m_pushOnExit = 0.0f;
    CVector2 m_catchment;
    // The arrival announcement of the object being drawn in.
    ArrivalCallback m_callback = nullptr;
    void* m_pUserData = nullptr;
    std::string m_deathEffect;
    CSfxDef m_openCloseSound;
    CSfxEmitter m_openCloseEmitter;
    CSfxDef m_tractorSound;
    CSfxEmitter m_tractorEmitter;
    bool m_closeWhenIdle = false;
};
