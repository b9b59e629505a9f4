// Contact tests between the collision shapes of the game: circles and rotated boxes. They
// know nothing of objects. Positions are world coordinates (y down), box sizes are half
// extents and box angles are radians: a box of angle a has its local x axis along
// (cos a, sin a) and its local y axis along (-sin a, cos a).
//
// Each test returns true when the shapes touch or overlap and then writes a contact point
// and a normal that points from the second shape towards the first.
#pragma once

#include "vector2.h"

// The middle of the overlap on the line of centres; concentric circles give (1, 0) and the
// first centre. Touching circles count as intersecting.
bool IntersectCircles(const CVector2& centre1, float radius1, const CVector2& centre2, float radius2,
                      CVector2& normal, CVector2& point);

// The point is the circle's surface point facing the box.
bool IntersectCircleBox(const CVector2& circleCentre, float radius, const CVector2& boxCentre, float boxAngle,
                        float halfWidth, float halfHeight, CVector2& normal, CVector2& point);

// Clips B's outline against A; the point is the average of what is left. The normal runs
// from B's centre to A's ((1, 0) when the centres coincide).
bool IntersectBoxes(const CVector2& centreA, float angleA, float halfWidthA, float halfHeightA,
                    const CVector2& centreB, float angleB, float halfWidthB, float halfHeightB, CVector2& normal,
                    CVector2& point);

// Building blocks.

// Circle against an axis-aligned box. The normal points from the box towards the circle;
// it is (0, 0) when the circle lies within the box on both axes.
bool IntersectCircleAlignedBox(const CVector2& circleCentre, float radius, const CVector2& boxCentre,
                               float halfWidth, float halfHeight, CVector2& normal);

// The most points a clipped polygon holds here (a rectangle clipped by four planes needs 8).
constexpr int kMaxClipPoints = 10;

// Keeps the part of a convex polygon on the side of the plane through planePoint where
// (p - planePoint) . axis <= 0. Points on the plane are kept. Writes at most kMaxClipPoints
// points to out and returns how many.
int ClipPolygon(const CVector2* points, int count, const CVector2& axis, const CVector2& planePoint,
                CVector2* out);

// out = a - b.
void SubtractVectors(const CVector2& a, const CVector2& b, CVector2& out);
