/*
 * Picks which of the player ship and the home station an enemy at a given point should go for.
 * GetTargetInfo looks one object up by id through the context's object manager and measures the
 * unit direction and the outline gap to it. The two public wrappers feed it the ship's or the
 * station's id, and FindNearestPlayerTarget compares the two results.
 */
#include "targetselect.h"

#include "gamecontext.h"
#include "gameobject.h"
#include "objectmanager.h"

namespace
{
CGameObject* GetTargetInfo(ObjectId id, const CVector2& from, float extraRadius,
                           CVector2& outDirection, float& outGap)
{
    outGap = 0.0f;
    CObjectManager* pManager = GetGameContext().GetObjectManager();
    CGameObject* pTarget = nullptr;
    if (!pManager || !pManager->FindObject(id, pTarget))
        return nullptr;

    CVector2 direction = pTarget->GetBody().m_position - from;
    const float length = direction.Length();
    // A zero length means standing at the target's centre; that case gets the zero vector instead
    // of a division by zero.
    if (length > 0.0f)
        direction /= length;
    else
        direction = CVector2();
    outDirection = direction;

    // The gap is the centre distance less the target's radius and the caller's extraRadius,
    // clamped at 0. Distance 10, radius 3 and extra 2 give 5; distance 4 gives 0.
    const float gap = length - *pTarget->GetRadius() - extraRadius;
    outGap = gap < 0.0f ? 0.0f : gap;
    return pTarget;
}
} // namespace

CGameObject* GetShipTargetInfo(const CVector2& from, float extraRadius, CVector2& outDirection,
                               float& outGap)
{
    return GetTargetInfo(*GetGameContext().GetPlayerShipId(), from, extraRadius, outDirection,
                         outGap);
}

CGameObject* GetStationTargetInfo(const CVector2& from, float extraRadius,
                                  CVector2& outDirection, float& outGap)
{
    return GetTargetInfo(*GetGameContext().GetStationId(), from, extraRadius, outDirection,
                         outGap);
}

CGameObject* FindNearestPlayerTarget(const CVector2& from, float extraRadius,
                                     CVector2& outDirection, float& outGap)
{
    CVector2 shipDirection, stationDirection;
    float shipGap = 0.0f, stationGap = 0.0f;
    CGameObject* pShip = GetShipTargetInfo(from, extraRadius, shipDirection, shipGap);
    CGameObject* pStation = GetStationTargetInfo(from, extraRadius, stationDirection, stationGap);

    bool chooseStation;
    // Gaps are compared only when both are positive, which also means both objects were found, and
    // a tie goes to the ship. Otherwise the ship wins whenever it exists, and the station only
    // when the ship is missing.
    if (shipGap > 0.0f && stationGap > 0.0f)
        chooseStation = shipGap > stationGap;
    else
        chooseStation = !pShip;

    if (chooseStation && pStation)
    {
        outDirection = stationDirection;
        outGap = stationGap;
        return pStation;
    }
    if (!chooseStation && pShip)
    {
        outDirection = shipDirection;
        outGap = shipGap;
        return pShip;
    }
    return nullptr;
}
