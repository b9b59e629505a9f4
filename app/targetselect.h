#pragma once
// Enemies attack whichever of the player ship and the home station is nearer, measured
// between the outlines (centre distance less both radii) rather than between centres.
#include "vector2.h"

class CGameObject;

// The nearer target, with the unit direction to it and the gap (0 when touching); none,
// with both outputs untouched, when neither exists. While either gap is 0 the ship wins
// whenever it exists.
CGameObject* FindNearestPlayerTarget(const CVector2& from, float extraRadius,
                                     CVector2& outDirection, float& outGap);

// One target: the gap is set to 0 first; none (direction untouched) when it does not exist.
// From the target's very centre the direction is (0, 0).
CGameObject* GetShipTargetInfo(const CVector2& from, float extraRadius, CVector2& outDirection,
                               float& outGap);
CGameObject* GetStationTargetInfo(const CVector2& from, float extraRadius,
                                  CVector2& outDirection, float& outGap);
