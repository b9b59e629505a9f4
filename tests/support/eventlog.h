#pragma once
// Collects the game events a test's code posted: subscribed to a queue, it hears them when the
// test delivers the queue, and keeps them in order.
#include <vector>

#include "gameevents.h"

class CEventLog final : public CGameEventListener
{
public:
    explicit CEventLog(CGameEventQueue& queue) : m_queue(queue) { m_place.Subscribe(*this, queue); }
    void OnGameEvent(const CGameEvent& event) override { m_events.push_back(event); }

    // Delivers what waits in the queue and hands back everything heard so far.
    const std::vector<CGameEvent>& Take()
    {
        m_queue.Deliver();
        return m_events;
    }
    // The events of one kind heard so far (after a delivery).
    std::vector<CGameEvent> OfKind(GameEventKind kind)
    {
        std::vector<CGameEvent> found;
        for (const CGameEvent& event : Take())
            if (event.m_kind == kind)
                found.push_back(event);
        return found;
    }
    void Clear() { m_events.clear(); }

private:
    CGameEventQueue& m_queue;
    CGameEventSubscription m_place;
    std::vector<CGameEvent> m_events;
};
