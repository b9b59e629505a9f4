#pragma once
// Handles of game objects, kept by code across frames instead of pointers.
#include <cstdint>

// Slot (0-255) in bits 0-23, the slot's generation in bits 24-31. The object manager never
// hands out generation 0, so both 0 (an id never set) and -1 mean "no object".
using ObjectId = uint32_t;

constexpr ObjectId kNoObjectId = 0xFFFFFFFFu;
constexpr int32_t kMaxObjects = 256;

constexpr uint32_t GetObjectIdSlot(ObjectId id) { return id & 0x00FFFFFFu; }
constexpr uint32_t GetObjectIdGeneration(ObjectId id) { return id >> 24; }
constexpr ObjectId MakeObjectId(uint32_t slot, uint32_t generation)
{
    return slot | (generation << 24);
}
