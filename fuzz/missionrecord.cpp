// Feeds arbitrary bytes to the mission controller's saved-game record reader: a record it refuses
// leaves the state exactly as it was; one it accepts loads a story, tutorial or finished game with
// no tutorial step running and the permissions at their defaults, and writes back to a record
// that reads into the same state.
#include "missionrecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// What a state writes into a record, and the fields outside it the reader must leave or reset.
bool Same(const CMissionState& a, const CMissionState& b)
{
    uint8_t recordA[kMissionRecordSize] = {};
    uint8_t recordB[kMissionRecordSize] = {};
    WriteMissionRecord(a, recordA);
    WriteMissionRecord(b, recordB);
    return std::memcmp(recordA, recordB, kMissionRecordSize) == 0 &&
           a.m_permissions.m_thrust == b.m_permissions.m_thrust &&
           a.m_alienChat.m_dronePresent == b.m_alienChat.m_dronePresent && a.m_podHint == b.m_podHint;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kMissionRecordSize)
        return 0;
    uint8_t record[kMissionRecordSize] = {};
    std::memcpy(record, data, kMissionRecordSize);
    // A state that differs from the defaults, so a half-applied read shows.
    CMissionState state;
    state.m_chatId = 9;
    state.m_permissions.m_thrust = false;
    state.m_alienChat.m_dronePresent = true;
    state.m_podHint = true;
    const CMissionState before = state;
    if (!ReadMissionRecord(record, state))
    {
        if (!Same(state, before))
            std::abort();
        return 0;
    }
    if (state.m_mode < MISSION_MODE_TUTORIAL || state.m_mode > MISSION_MODE_COMPLETE ||
        state.m_tutorialStep != kNoTutorialStep || !state.m_permissions.m_thrust || state.m_alienChat.m_dronePresent ||
        !state.m_podHint)
        std::abort();
    uint8_t again[kMissionRecordSize] = {};
    WriteMissionRecord(state, again);
    CMissionState reread = state;
    if (!ReadMissionRecord(again, reread) || !Same(reread, state))
        std::abort();
    return 0;
}
