/*
 * Cuts data floats to bounded whole numbers and draws from the half-open range between two of
 * them.
 */
#include "effectdraw.h"

#include <cmath>

#include "random.h"

int32_t TruncateToInt(float value)
{
    // A bound of a billion keeps both values, and any difference of them, well inside 32 bits.
    constexpr float kLimit = 1.0e9f;
    if (std::isnan(value))
        return 0;
    if (value > kLimit)
        return static_cast<int32_t>(kLimit);
    if (value < -kLimit)
        return -static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(value);
}

int32_t DrawInteger(int32_t low, int32_t high)
{
    const int64_t span = static_cast<int64_t>(high) - low;
    if (span <= 0)
        return low;
    // (3, 7) gives a span of 4 and draws 3 to 6; (7, 3) and (5, 5) give their low bound.
    return low + static_cast<int32_t>(Random() % span);
}
