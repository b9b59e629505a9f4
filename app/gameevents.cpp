/*
 * Queues game events posted during a frame and hands them to subscribed listeners when Deliver
 * runs. Factories build events from an object's kind, configuration, id and position; Post appends
 * them and Deliver swaps them out and calls each listener in turn. A subscription holds its
 * entry's id and the queue's address, which Unsubscribe and the queue's destructor keep
 * consistent. PostGameEvent goes through GetGameEvents, which picks among the queue set by
 * SetGameEvents, the context's queue and a queue that keeps nothing.
 */
#include "gameevents.h"

#include <algorithm>

#include "gamecontext.h"
#include "gameobject.h"
#include "runningservices.h"

namespace
{
CGameEventQueue* g_pOwnQueue = nullptr;
// Built not to keep events, so Post on it is a no-op; it is where posts go when no other queue is
// there.
CGameEventQueue g_droppingQueue(false);

// An event about an object: its kind, configuration, id and position.
CGameEvent AboutObject(GameEventKind kind, CGameObject& object)
{
    CGameEvent event;
    event.m_kind = kind;
    event.m_objectKind = object.GetKind();
    event.m_configuration = object.GetConfiguration();
    event.m_object = object.GetId();
    event.m_position = object.GetBody().m_position;
    return event;
}
} // namespace

CGameEvent CGameEvent::EnemyDestroyed(CGameObject& enemy, int32_t points)
{
    CGameEvent event = AboutObject(GAME_EVENT_ENEMY_DESTROYED, enemy);
    // m_value carries the points here and the variant for asteroids; m_flag carries each kind's
    // yes or no.
    event.m_value = points;
    return event;
}

CGameEvent CGameEvent::AsteroidCreated(CGameObject& asteroid, int32_t variant, bool fresh)
{
    CGameEvent event = AboutObject(GAME_EVENT_ASTEROID_CREATED, asteroid);
    event.m_value = variant;
    event.m_flag = fresh;
    return event;
}

CGameEvent CGameEvent::WormSpawned(const CVector2& position, bool dangerNode)
{
    CGameEvent event;
    event.m_kind = GAME_EVENT_WORM_SPAWNED;
    event.m_position = position;
    event.m_flag = dangerNode;
    return event;
}

CGameEvent CGameEvent::PodTakenIn(int32_t asteroidKind, bool salvaged)
{
    CGameEvent event;
    event.m_kind = GAME_EVENT_POD_TAKEN_IN;
    // The asteroid kind goes into m_configuration, since no object is at hand.
    event.m_configuration = asteroidKind;
    event.m_flag = salvaged;
    return event;
}

CGameEvent CGameEvent::GemDelivered(int32_t asteroidKind)
{
    CGameEvent event;
    event.m_kind = GAME_EVENT_GEM_DELIVERED;
    event.m_configuration = asteroidKind;
    return event;
}

CGameEvent CGameEvent::DrivePodDelivered()
{
    CGameEvent event;
    event.m_kind = GAME_EVENT_DRIVE_POD_DELIVERED;
    return event;
}

CGameEvent CGameEvent::MothershipPresent(CGameObject& mothership, bool present)
{
    CGameEvent event = AboutObject(GAME_EVENT_MOTHERSHIP_PRESENT, mothership);
    event.m_flag = present;
    return event;
}

CGameEvent CGameEvent::BargeDestroyed(CGameObject& barge)
{
    return AboutObject(GAME_EVENT_BARGE_DESTROYED, barge);
}

CGameEventQueue::~CGameEventQueue()
{
    // Detaches every live subscription, so that its later Cancel or new Subscribe does not reach
    // this destroyed queue.
    for (CListenerEntry& entry : m_listeners)
        if (entry.m_pSubscription != nullptr)
            entry.m_pSubscription->m_pQueue = nullptr;
}

void CGameEventQueue::Post(const CGameEvent& event)
{
    if (m_keepsEvents)
        m_pending.push_back(event);
}

void CGameEventQueue::Deliver()
{
    // A listener that calls Deliver from inside a delivery gets nothing; the outer walk goes on.
    if (m_bDelivering)
        return;
    m_bDelivering = true;
    // What the listeners post from here on waits in m_pending for the next delivery.
    m_delivering.swap(m_pending);
    // Both walks go by index: a listener may subscribe another while it is told (the new one
    // hears from the next event on), and one that ends the level clears the rest of this
    // delivery, so each event is a copy that outlives its slot.
    for (size_t e = 0; e < m_delivering.size(); ++e)
    {
        const CGameEvent event = m_delivering[e];
        for (size_t i = 0; i < m_listeners.size() && e < m_delivering.size(); ++i)
            if (CGameEventListener* listener = m_listeners[i].m_pListener)
                listener->OnGameEvent(event);
    }
    m_delivering.clear();
    // Entries silenced by Unsubscribe during the walk are dropped only now, when no index into
    // m_listeners is in use.
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [](const CListenerEntry& entry) { return entry.m_pListener == nullptr; }),
                      m_listeners.end());
    m_bDelivering = false;
}

size_t CGameEventQueue::GetListenerCount() const
{
    return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                             [](const CListenerEntry& entry) { return entry.m_pListener != nullptr; }));
}

int32_t CGameEventQueue::Subscribe(CGameEventListener& listener, CGameEventSubscription& subscription)
{
    // Ids come from a rising counter, one per subscription.
    const int32_t id = m_nextId++;
    m_listeners.push_back(CListenerEntry{id, &listener, &subscription});
    return id;
}

void CGameEventQueue::Unsubscribe(int32_t id)
{
    for (auto entry = m_listeners.begin(); entry != m_listeners.end(); ++entry)
    {
        if (entry->m_id != id)
            continue;
        // During a delivery the entry stays, silent, until the walk over the listeners ends.
        if (m_bDelivering)
        {
            entry->m_pListener = nullptr;
            // Clearing the subscription pointer too keeps the destructor from writing into a
            // subscription that may be gone.
            entry->m_pSubscription = nullptr;
        }
        else
        {
            m_listeners.erase(entry);
        }
        return;
    }
}

void CGameEventSubscription::Subscribe(CGameEventListener& listener)
{
    Subscribe(listener, GetGameEvents());
}

void CGameEventSubscription::Subscribe(CGameEventListener& listener, CGameEventQueue& queue)
{
    // Cancelling first keeps one subscription on at most one entry, even when it moves to another
    // queue.
    Cancel();
    m_pQueue = &queue;
    m_id = queue.Subscribe(listener, *this);
}

void CGameEventSubscription::Cancel()
{
    // After the queue's destructor has nulled m_pQueue, cancelling only resets the fields.
    if (m_pQueue != nullptr)
        m_pQueue->Unsubscribe(m_id);
    m_pQueue = nullptr;
    m_id = 0;
}

CGameEventQueue& GetGameEvents()
{
    return PickService<CGameEventQueue>(g_pOwnQueue, GetGameContext().GetGameEvents(), g_droppingQueue);
}

void SetGameEvents(CGameEventQueue* queue)
{
    g_pOwnQueue = queue;
}

void PostGameEvent(const CGameEvent& event)
{
    GetGameEvents().Post(event);
}
