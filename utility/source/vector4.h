// Four floats: 4-value settings of the sprites, the cinematics and the interface, and RGBA
// colours.
#pragma once

class CVector4
{
public:
    // Left unset by the default constructor.
    float x;
    float y;
    float z;
    float w;

    CVector4() = default;
    CVector4(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}
};
