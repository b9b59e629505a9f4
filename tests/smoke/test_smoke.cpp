// The smoke program: proves the libraries link and run on this machine outside the test
// framework.
#include "crc.h"
#include "random.h"
#include "textparse.h"
#include "vector2.h"

#include <cstdio>

int main()
{
    const char check[] = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value for the nine ASCII digits "123456789".
    const uint32_t crc = CalcCRC32(check, 9);
    float value = 0.0f;
    const bool parsed = ParseFloat(value, "2.5e2");
    SeedRandom(1);
    const int32_t first = Random();
    // The vector (0, -1) must measure exactly 270 degrees, which fixes GetAngle's direction
    // convention.
    const float angle = CVector2(0.0f, -1.0f).GetAngle();

    std::printf("Orbitfall smoke test\n");
    std::printf("  CRC-32 of \"%s\": 0x%08X\n", check, crc);
    std::printf("  2.5e2 parses to %g\n", parsed ? value : -1.0);
    std::printf("  first random number for seed 1: %d\n", first);
    std::printf("  angle of (0, -1): %g degrees\n", angle);
    // Exact float equality holds because 250 and 270 are exactly representable. Any mismatch exits
    // with 1, so a calling script sees the failure.
    const bool ok = crc == 0xCBF43926u && parsed && value == 250.0f && first == 41 && angle == 270.0f;
    std::printf("%s\n", ok ? "The libraries built and run." : "Something is wrong with this build.");
    return ok ? 0 : 1;
}
