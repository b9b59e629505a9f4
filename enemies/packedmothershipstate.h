#pragma once
// The 32-bit word in which the world's node store keeps a mining barge while the player is
// elsewhere: bit 0 marks a stored barge, bits 8 to 19 hold one bit per body part 2 to 13 that still
// has health, bits 20 to 23 how many warp-outs it has left. The store treats the word as opaque;
// the mothership packs it and reads it back. A word that comes back from a saved game may be
// damaged, so reading it checks every field first.
#include <cstdint>

constexpr uint32_t kPackedLiveBit = 1u;
constexpr int32_t kPackedFirstPart = 2;
constexpr int32_t kPackedPartCount = 12;
constexpr int32_t kPackedPartShift = 8;
constexpr uint32_t kPackedPartBits = 0x000FFF00u;
constexpr int32_t kPackedLevelShift = 20;
constexpr uint32_t kPackedLevelBits = 0x00F00000u;
// Every bit the barge uses; the others must be clear in a word it reads.
constexpr uint32_t kPackedUsedBits = kPackedLiveBit | kPackedPartBits | kPackedLevelBits;
// A barge gets at most one warp-out per zone of the campaign.
constexpr int32_t kMaxBargeLevel = 5;

// A packed word, unpacked.
struct CPackedMothership
{
    bool m_live = false;
    // Bit i: body part i + 2 still has health.
    uint32_t m_parts = 0;
    int32_t m_level = 0;
};

// A new barge's word in the zone (index) it is made for: every part whole, a level of
// 1 + rand() % (zone + 1). Other configurations leave the word as it is.
void InitPackedMothershipState(uint32_t& word, int32_t config, int32_t zone);
// The word's fields; false, with the output untouched, for a damaged word (a bit the barge does
// not use, or a level past any zone's).
bool UnpackMothershipState(uint32_t word, CPackedMothership& out);
// The word with the parts and level put in (the level cut to what the field holds); the live bit
// and any bit the barge does not use stay as they were.
uint32_t PackMothershipState(uint32_t word, uint32_t parts, int32_t level);
