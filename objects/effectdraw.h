// The random draws of the effects. Every range in the effect files is a (low, high) pair whose
// bounds are cut to whole numbers and drawn from with the game's generator: low plus a
// remainder of the span, so the high bound itself is never drawn, and an empty or reversed
// range always gives low. The effect files are tuned to these draws.
#pragma once

#include <cstdint>

#include "vector2.h"

// A value of the data cut toward zero to a whole number. Values beyond a billion either way are
// held there (and NaN is 0), so that spans between two bounds always fit.
int32_t TruncateToInt(float value);

// low + Random() % (high - low) with both bounds cut, or low when the span is not above 0.
int32_t DrawInteger(int32_t low, int32_t high);
inline int32_t DrawInteger(const CVector2& range)
{
    return DrawInteger(TruncateToInt(range.x), TruncateToInt(range.y));
}
