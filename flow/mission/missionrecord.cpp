/*
 * Packs the mission state's story progress into a fixed-size byte record and reads it back.
 * CRecordWriter and CRecordReader each walk the record with a running position, storing an int as
 * four bytes, low byte first, and a flag as one byte. WriteMissionRecord and ReadMissionRecord
 * must visit the same fields in the same order and counts, or every later field is read from the
 * wrong bytes. Reading fills a copy of the state and only replaces the caller's state when every
 * value is in range and the record was consumed to its exact end.
 */
#include "missionrecord.h"

#include <cstddef>

namespace
{
// The highest chat number a game keeps as the one in progress.
constexpr int32_t kLastChat = 127;
// The alien stations' story chats the record keeps (30 to 38).
constexpr int32_t kStoredAlienChats = 9;

// Lays each field after the last from the record's start; the fields written must fit within
// kMissionRecordSize.
class CRecordWriter
{
public:
    explicit CRecordWriter(uint8_t (&record)[kMissionRecordSize]) : m_record(record) {}
    void Int(int32_t value)
    {
        // Going through uint32_t keeps negative values well defined: -1 is stored as FF FF FF FF
        // and 0x01020304 as 04 03 02 01.
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int32_t i = 0; i < 4; ++i)
            m_record[m_at++] = static_cast<uint8_t>(bits >> (8 * i));
    }
    void Flag(bool value) { m_record[m_at++] = value ? 1 : 0; }
    // With a count smaller than N, only the first count entries are written, as for the nine
    // stored alien station chats.
    template <size_t N> void Flags(const bool (&values)[N], size_t count = N)
    {
        for (size_t i = 0; i < count; ++i)
            Flag(values[i]);
    }
    uint32_t GetPosition() const { return m_at; }

private:
    uint8_t (&m_record)[kMissionRecordSize];
    uint32_t m_at = 0;
};

// Reads the record's fields in their order; any value no game writes marks the record bad and
// is not stored.
class CRecordReader
{
public:
    explicit CRecordReader(const uint8_t (&record)[kMissionRecordSize]) : m_record(record) {}
    // Returns the raw value with no range check, for fields the caller discards.
    int32_t Int()
    {
        uint32_t bits = 0;
        for (int32_t i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(m_record[m_at++]) << (8 * i);
        return static_cast<int32_t>(bits);
    }
    // An int that must lie within low and high.
    void Int(int32_t& out, int32_t low, int32_t high)
    {
        const int32_t value = Int();
        // On a bad value, out keeps what it held, which is the default the caller reset it to.
        if (value < low || value > high)
            m_good = false;
        else
            out = value;
    }
    void Flag(bool& out)
    {
        // Any byte other than 0 or 1 marks the record bad; out is still set, to false for such a
        // byte.
        const uint8_t byte = m_record[m_at++];
        if (byte > 1)
            m_good = false;
        out = byte == 1;
    }
    template <size_t N> void Flags(bool (&values)[N], size_t count = N)
    {
        for (size_t i = 0; i < count; ++i)
            Flag(values[i]);
    }
    void Fail() { m_good = false; }
    // A record whose fields end short of kMissionRecordSize also counts as bad, so a layout that
    // leaves bytes unread is caught.
    bool IsGood() const { return m_good && m_at == kMissionRecordSize; }

private:
    const uint8_t (&m_record)[kMissionRecordSize];
    uint32_t m_at = 0;
    bool m_good = true;
};
} // namespace

void WriteMissionRecord(const CMissionState& state, uint8_t (&record)[kMissionRecordSize])
{
    CRecordWriter out(record);
    out.Int(state.m_mode);
    out.Int(state.m_tutorialStep);
    out.Int(state.m_chatId);
    out.Flags(state.m_alienStation.m_alienChatDone, kStoredAlienChats);
    out.Flag(state.m_alienStation.m_brokenStationChatDone);
    out.Flags(state.m_bossChat.m_bossRevealChatDone);
    out.Flags(state.m_bossChat.m_bossIntroChatDone);
    const CFrontEndChatFlags& frontEnd = state.m_frontEndChat;
    for (int32_t i = 0; i < kResearchEvents; ++i)
    {
        out.Flag(frontEnd.m_researchEvent[i]);
        out.Flag(frontEnd.m_researchChatDone[i]);
    }
    for (int32_t i = 0; i < kZoneMapEvents; ++i)
    {
        out.Flag(frontEnd.m_zoneMapEvent[i]);
        out.Flag(frontEnd.m_zoneMapChatDone[i]);
    }
    out.Int(frontEnd.m_newZoneChatZone);
    const CAlienChatFlags& alien = state.m_alienChat;
    out.Flag(alien.m_minelayerChatDone);
    out.Flag(alien.m_droneChatDone);
    out.Flag(alien.m_crusherChatDone);
    out.Flag(alien.m_interdictorChatDone);
    out.Flag(alien.m_spiralChatDone);
    out.Flag(alien.m_miningChatDone);
    out.Flags(alien.m_miningZoneChatDone);
    out.Flag(alien.m_podChatDone);
    out.Flag(alien.m_stationAlarmChatDone);
    out.Flag(alien.m_shipAlarmChatDone);
    out.Int(alien.m_mothershipChatZone);
    out.Int(alien.m_wormChatZone);
    out.Flag(alien.m_wormChatDone);
    out.Flag(alien.m_ammoChatDone);
}

bool ReadMissionRecord(const uint8_t (&record)[kMissionRecordSize], CMissionState& state)
{
    // Working on a copy leaves the caller's state untouched when the record turns out bad.
    CMissionState loaded = state;
    CRecordReader in(record);
    const int32_t mode = in.Int();
    switch (mode)
    {
    // A game saved outside the campaign's scripts goes on with the story.
    case MISSION_MODE_NONE: loaded.m_mode = MISSION_MODE_STORY; break;
    case MISSION_MODE_TUTORIAL:
    case MISSION_MODE_STORY:
    case MISSION_MODE_COMPLETE: loaded.m_mode = mode; break;
    // An unknown mode fails the record; loaded keeps the caller's mode, but it is never stored.
    default: in.Fail(); break;
    }
    // A stored step is never resumed.
    in.Int();
    // The step's four bytes were read above only so that the later fields stay aligned.
    loaded.m_tutorialStep = kNoTutorialStep;
    in.Int(loaded.m_chatId, kNoChat, kLastChat);
    // The finale's flags are not in the record and start fresh.
    loaded.m_finale = CFinaleFlags();

    // Each group is reset before reading, so entries past the stored count, such as alien chats
    // beyond the ninth, keep their defaults.
    loaded.m_alienStation = CAlienStationFlags();
    in.Flags(loaded.m_alienStation.m_alienChatDone, kStoredAlienChats);
    in.Flag(loaded.m_alienStation.m_brokenStationChatDone);
    loaded.m_bossChat = CBossChatFlags();
    in.Flags(loaded.m_bossChat.m_bossRevealChatDone);
    in.Flags(loaded.m_bossChat.m_bossIntroChatDone);
    CFrontEndChatFlags& frontEnd = loaded.m_frontEndChat;
    frontEnd = CFrontEndChatFlags();
    for (int32_t i = 0; i < kResearchEvents; ++i)
    {
        in.Flag(frontEnd.m_researchEvent[i]);
        in.Flag(frontEnd.m_researchChatDone[i]);
    }
    for (int32_t i = 0; i < kZoneMapEvents; ++i)
    {
        in.Flag(frontEnd.m_zoneMapEvent[i]);
        in.Flag(frontEnd.m_zoneMapChatDone[i]);
    }
    // -1 is accepted here, and so is any campaign zone index.
    in.Int(frontEnd.m_newZoneChatZone, -1, kCampaignZones - 1);
    CAlienChatFlags& alien = loaded.m_alienChat;
    alien = CAlienChatFlags();
    in.Flag(alien.m_minelayerChatDone);
    in.Flag(alien.m_droneChatDone);
    in.Flag(alien.m_crusherChatDone);
    in.Flag(alien.m_interdictorChatDone);
    in.Flag(alien.m_spiralChatDone);
    in.Flag(alien.m_miningChatDone);
    in.Flags(alien.m_miningZoneChatDone);
    in.Flag(alien.m_podChatDone);
    in.Flag(alien.m_stationAlarmChatDone);
    in.Flag(alien.m_shipAlarmChatDone);
    in.Int(alien.m_mothershipChatZone, -1, kCampaignZones - 1);
    in.Int(alien.m_wormChatZone, -1, kCampaignZones - 1);
    in.Flag(alien.m_wormChatDone);
    in.Flag(alien.m_ammoChatDone);

    // Permissions and the running script are not stored; a loaded game starts them anew.
    loaded.m_permissions = CMissionPermissions();
    loaded.m_script = CMissionScript();
    if (!in.IsGood())
        return false;
    state = loaded;
    return true;
}
