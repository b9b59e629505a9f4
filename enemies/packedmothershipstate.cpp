/*
 * Packs a mining barge into its stored word and reads the word back. Init and Pack write the part
 * and level fields, and Unpack rejects any word that has stray bits or a level out of range before
 * it fills in the output.
 */
#include "packedmothershipstate.h"

#include <algorithm>

#include "objectfactory.h"
#include "random.h"

void InitPackedMothershipState(uint32_t& word, int32_t config, int32_t zone)
{
    if (config != MOTHERSHIP_CONFIG_MINING)
        return;
    // A negative zone counts as 0. For zone 2, Random() % 3 gives 0 to 2, so the level is 1 to 3.
    // For zone 7 it can reach 8, which PackMothershipState cuts to 5.
    const int32_t level = 1 + Random() % (std::max(zone, 0) + 1);
    // kPackedPartBits shifted down is 0xFFF, which sets all twelve part bits.
    word = PackMothershipState(word, kPackedPartBits >> kPackedPartShift, level);
}

bool UnpackMothershipState(uint32_t word, CPackedMothership& out)
{
    if ((word & ~kPackedUsedBits) != 0)
        return false;
    const int32_t level = static_cast<int32_t>((word & kPackedLevelBits) >> kPackedLevelShift);
    // The 4-bit field can hold values up to 15, so a level from 6 to 15 marks a damaged word.
    if (level > kMaxBargeLevel)
        return false;
    out.m_live = (word & kPackedLiveBit) != 0;
    out.m_parts = (word & kPackedPartBits) >> kPackedPartShift;
    out.m_level = level;
    return true;
}

uint32_t PackMothershipState(uint32_t word, uint32_t parts, int32_t level)
{
    const uint32_t field = static_cast<uint32_t>(std::clamp(level, 0, kMaxBargeLevel));
    word &= ~(kPackedPartBits | kPackedLevelBits);
    word |= (parts << kPackedPartShift) & kPackedPartBits;
    word |= (field << kPackedLevelShift) & kPackedLevelBits;
    return word;
}
