// A pilot's hands on the game-play keys: each call looks at where the player's ship is, which way
// it points and how it moves, and holds or lets go of the key map's turn, thrust, fire and beam
// keys for the next frame, the way a player steers toward a point, brakes on arrival, aims at a
// rock or an alien and fires, or creeps up on a gem with the tractor beam on. It never moves the
// ship itself: every change goes through the keys (CInputScript).
#pragma once

#include <cstdint>

#include "inputscript.h"
#include "objectid.h"
#include "vector2.h"

class CGameObject;
class CPlayerShip;

class CShipPilot
{
public:
    explicit CShipPilot(CInputScript& input) : m_input(input) {}

    // The player's ship, or null.
    static CPlayerShip* Ship();
    // The home station, or null.
    static CGameObject* Station();
    // The point in front of the station's first open port that a ship docks from; false without
    // a station or an open port.
    static bool FindPortEntrance(CVector2& entrance);
    // The nearest live object that passes the test, from the ship; null for none.
    template <class Test> static CGameObject* FindNearest(Test test, float& distance);

    // Keys for this frame: toward the point, slowing down to arrive there when asked.
    void SteerTo(const CVector2& target, bool arrive);
    // Keys for this frame: turned toward the object, closing in to the range, firing the weapon
    // groups asked for while it is in the sights.
    void Attack(CGameObject& target, float range, bool fire2);
    // Keys for this frame: toward the object slowly with the tractor beam held.
    void Collect(CGameObject& target);
    // Every key of the ship let go.
    void LetGo();

private:
    // Turn keys toward the angle (degrees); the difference left.
    float TurnToward(float angle);
    void Hold(int32_t action, bool down);

    CInputScript& m_input;
    CVector2 m_lastPosition;
    bool m_hasLast = false;
    int32_t m_trigger = 0;
};

#include "gameobject.h"
#include "game.h"
#include "objectmanager.h"

template <class Test> CGameObject* CShipPilot::FindNearest(Test test, float& distance)
{
    CGame* game = GetGame();
    CGameObject* ship = game != nullptr ? FindGameObject(*game->GetPlayerShipId()) : nullptr;
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (ship == nullptr || objects == nullptr)
        return nullptr;
    CGameObject* best = nullptr;
    bool wrapped = false;
    for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects->GetNextObject(wrapped))
    {
        if (object == ship || !object->GetHeader().m_active || !test(*object))
            continue;
        const float d = (object->GetPosition() - ship->GetPosition()).Length();
        if (best == nullptr || d < distance)
        {
            best = object;
            distance = d;
        }
    }
    return best;
}
