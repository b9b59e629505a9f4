// The mission controller's record in a saved game: the last 79 bytes of the zone file, after the
// world's and the economy's sections. It keeps the campaign's mode and the done flags of the
// story's chats; the presence flags, the events still to be consumed, the permissions, the
// queen's script and the running step's own values are not kept, so a loaded game starts every
// chat that was in progress from its beginning and never resumes a tutorial step.
//
// Numbers are 4-byte little-endian, flags one byte each, with no tag or version.
#pragma once

#include <cstdint>

#include "missionstate.h"

constexpr uint32_t kMissionRecordSize = 79;

// The record of the state.
void WriteMissionRecord(const CMissionState& state, uint8_t (&record)[kMissionRecordSize]);

// Reads the record into the state as a saved game is loaded: a stored mode 0 becomes the story
// (3), the tutorial step is always none, the groups the record keeps are reset and then take
// its bytes, and the permissions and the script are back at their defaults. False, with the
// state left as it was, for a record that holds what no game writes (an unknown mode, a chat or
// zone number out of range, a flag byte other than 0 or 1).
bool ReadMissionRecord(const uint8_t (&record)[kMissionRecordSize], CMissionState& state);
