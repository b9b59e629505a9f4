#pragma once
// Things that happened in play, told once to whoever keeps count of them. An object that dies,
// an asteroid that comes into play, a pod the hold takes in: the object posts one event and
// goes on; the mission controller, the pilot's record card, the zones' tallies and the quick
// game's counters each read what concerns them. So the objects below the game flow and the
// world tell them nothing directly, and a new listener needs no new call in the objects.
//
// The queue belongs to the game object. Once per frame, before the game flow runs, the frame
// delivers every event posted since the last delivery, in posting order, to every listener in
// the order they subscribed. An event posted while a delivery runs waits for the next one, so
// a listener that posts cannot loop the delivery.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objectid.h"
#include "vector2.h"

class CGameObject;

enum GameEventKind : int32_t
{
    // An enemy was destroyed: its kind, its configuration and the points it paid to the pilot's
    // record (a worm's segment is no kill of the pilot's: only the zones' tallies count it).
    GAME_EVENT_ENEMY_DESTROYED = 0,
    // An asteroid came into play: its asteroid kind as configuration, its variant as value; the
    // flag tells whether it was newly made rather than brought back from its node's store.
    GAME_EVENT_ASTEROID_CREATED = 1,
    // A worm came into play; the flag tells whether in a danger node.
    GAME_EVENT_WORM_SPAWNED = 2,
    // The cargo hold took in a pod: its asteroid kind as configuration; the flag tells whether
    // it was the player ship's own salvage rather than one found.
    GAME_EVENT_POD_TAKEN_IN = 3,
    // The station unloaded a drive pod from the ship.
    GAME_EVENT_DRIVE_POD_DELIVERED = 4,
    // A mothership of a configuration came into play (flag set) or left it (flag clear).
    GAME_EVENT_MOTHERSHIP_PRESENT = 5,
    // A mining barge was destroyed.
    GAME_EVENT_BARGE_DESTROYED = 6,
    // The station took in a gem (its asteroid kind as configuration) for the pilot's record.
    GAME_EVENT_GEM_DELIVERED = 7,
    GAME_EVENT_KIND_COUNT = 8,
};

struct CGameEvent
{
    GameEventKind m_kind = GAME_EVENT_ENEMY_DESTROYED;
    // What it happened to: its object kind and configuration (GetConfiguration), its id (which
    // may name nothing by the time the event is read) and where it was.
    int32_t m_objectKind = 0;
    int32_t m_configuration = -1;
    ObjectId m_object = kNoObjectId;
    CVector2 m_position;
    int32_t m_value = 0;
    bool m_flag = false;

    // The events as the objects post them, filled from the object they concern.
    static CGameEvent EnemyDestroyed(CGameObject& enemy, int32_t points);
    static CGameEvent AsteroidCreated(CGameObject& asteroid, int32_t variant, bool fresh);
    static CGameEvent WormSpawned(const CVector2& position, bool dangerNode);
    static CGameEvent PodTakenIn(int32_t asteroidKind, bool salvaged);
    static CGameEvent DrivePodDelivered();
    static CGameEvent MothershipPresent(CGameObject& mothership, bool present);
    static CGameEvent BargeDestroyed(CGameObject& barge);
    static CGameEvent GemDelivered(int32_t asteroidKind);
};

class CGameEventListener
{
public:
    virtual ~CGameEventListener() = default;
    virtual void OnGameEvent(const CGameEvent& event) = 0;
};

class CGameEventSubscription;

class CGameEventQueue
{
public:
    // A queue that drops what is posted to it keeps nothing and delivers nothing: the stand-in
    // for play without a game.
    explicit CGameEventQueue(bool keepsEvents = true) : m_keepsEvents(keepsEvents) {}
    // Subscriptions still open let go of it.
    ~CGameEventQueue();
    CGameEventQueue(const CGameEventQueue&) = delete;
    CGameEventQueue& operator=(const CGameEventQueue&) = delete;

    void Post(const CGameEvent& event);
    // Hands each waiting event, in posting order, to each listener, in subscription order.
    void Deliver();
    // Forgets the waiting events, and the rest of a delivery under way (a level's end, which
    // also comes before a new or loaded game).
    void Clear()
    {
        m_pending.clear();
        m_delivering.clear();
    }
    size_t GetPendingCount() const { return m_pending.size(); }
    size_t GetListenerCount() const;

private:
    friend class CGameEventSubscription;
    struct CListenerEntry
    {
        int32_t m_id;
        CGameEventListener* m_pListener; // null once unsubscribed during a delivery
        CGameEventSubscription* m_pSubscription;
    };
    int32_t Subscribe(CGameEventListener& listener, CGameEventSubscription& subscription);
    void Unsubscribe(int32_t id);

    std::vector<CGameEvent> m_pending;
    std::vector<CGameEvent> m_delivering;
    std::vector<CListenerEntry> m_listeners;
    int32_t m_nextId = 1;
    bool m_keepsEvents;
    bool m_bDelivering = false;
};

// A listener's place in a queue, given up when it is destroyed: a listener keeps one as a
// member and subscribes once.
class CGameEventSubscription
{
public:
    CGameEventSubscription() = default;
    ~CGameEventSubscription() { Cancel(); }
    CGameEventSubscription(const CGameEventSubscription&) = delete;
    CGameEventSubscription& operator=(const CGameEventSubscription&) = delete;

    // Subscribes the listener to the queue (GetGameEvents by default), leaving any earlier
    // subscription first.
    void Subscribe(CGameEventListener& listener);
    void Subscribe(CGameEventListener& listener, CGameEventQueue& queue);
    void Cancel();
    // The listener's id in its queue; 0 while it is subscribed nowhere.
    int32_t GetId() const { return m_pQueue != nullptr ? m_id : 0; }

private:
    friend class CGameEventQueue;
    CGameEventQueue* m_pQueue = nullptr;
    int32_t m_id = 0;
};

// The queue in use: a test's own, else the running game's, else the stand-in that drops
// everything.
CGameEventQueue& GetGameEvents();
// nullptr goes back to the running game's. The caller keeps ownership.
void SetGameEvents(CGameEventQueue* queue);
// GetGameEvents().Post(event).
void PostGameEvent(const CGameEvent& event);
