/*
 * Writes the zone manager's world state to a save file and brings it back in two steps. Read
 * checks the file against the loaded zone table and fills a separate CWorldSaveData; Apply later
 * resets the manager and moves that data in. The file holds a summary (pilot, score, save name),
 * then the current node and zone and an optional spawning rhythm. After that, each zone holds its
 * clock, progress flags, node states with their groups, the remaining counts of its fixed
 * resources and the last send times of its attack groups. The tags "V_M", "V_E" and "V_S" mark
 * fields that are read as optional. CWorldSaveSection keeps read data until Commit, so a failed
 * read changes nothing in the game.
 */
#include "zonesave.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "file.h"
#include "savetags.h"
#include "zonemanager.h"

namespace
{
bool WriteFlag(CFileBase& file, bool value)
{
    // Each flag takes one byte, 1 or 0.
    return file.WriteByte(value ? 1 : 0);
}

bool ReadFlag(CFileBase& file, bool& value)
{
    uint8_t byte = 0;
    if (!file.ReadByte(byte))
        return false;
    // Any nonzero byte reads as true.
    value = byte != 0;
    return true;
}

bool WriteGroup(CFileBase& file, const CNodeGroup& group)
{
    if (!file.WriteUInt(group.m_id) || !file.WriteInt(group.m_prevNode) || !file.WriteUInt(group.m_nextMoveTime))
        return false;
    // Every member slot is written, used or not, so a group has a fixed size in the file.
    for (const CNodeGroupMember& member : group.m_members)
        if (!file.WriteUInt(member.m_resIdx) || !file.WriteUInt(member.m_attackGroup) ||
            !file.WriteVector2(member.m_position.x, member.m_position.y) || !WriteFlag(file, member.m_fromInfinite) ||
            !WriteFlag(file, member.m_used) || !file.WriteUInt(member.m_state))
            return false;
    return true;
}

// A group of the zone's resources: every used member names a resource the zone has, and every
// place is a number.
bool ReadGroup(CFileBase& file, const CZoneRecord& zone, int32_t nodeCount, CNodeGroup& group)
{
    if (!file.ReadUInt(group.m_id) || !file.ReadInt(group.m_prevNode) || !file.ReadUInt(group.m_nextMoveTime))
        return false;
    // -1 is the only value below zero that is accepted. Otherwise the node must lie on the zone's
    // map: with 5 nodes, 4 passes and 5 fails.
    if (group.m_prevNode < -1 || group.m_prevNode >= nodeCount)
        return false;
    for (CNodeGroupMember& member : group.m_members)
    {
        if (!file.ReadUInt(member.m_resIdx) || !file.ReadUInt(member.m_attackGroup) ||
            !file.ReadVector2(member.m_position.x, member.m_position.y) || !ReadFlag(file, member.m_fromInfinite) ||
            !ReadFlag(file, member.m_used) || !file.ReadUInt(member.m_state))
            return false;
        // A NaN or infinite position fails the read.
        if (!std::isfinite(member.m_position.x) || !std::isfinite(member.m_position.y))
            return false;
        // Unused members are not checked against the resource lists, so their index is taken as
        // read.
        if (member.m_used && zone.GetResource(member.m_fromInfinite, member.m_resIdx) == nullptr)
            return false;
        // Object ids are not saved; every member comes back with no object.
        member.m_object = kNoObjectId;
    }
    return true;
}

bool WriteNode(CFileBase& file, const CNodeState& node)
{
    // The live count goes before the records, and then every record slot is written, live or not.
    if (!file.WriteInt(node.m_resourceValue) || !file.WriteUInt(static_cast<uint32_t>(node.m_liveRecords)))
        return false;
    for (const CSectorObjectRecord& record : node.m_records)
        if (!file.WriteUInt(record.m_packed))
            return false;
    // Only the occupied slots, in slot order: they come back packed to the front.
    if (!file.WriteInt(node.CountGroups()))
        return false;
    for (const std::unique_ptr<CNodeGroup>& group : node.m_groups)
        if (group && !WriteGroup(file, *group))
            return false;
    return WriteFlag(file, node.m_visited);
}

bool ReadNode(CFileBase& file, const CZoneRecord& zone, int32_t nodeCount, bool hasVisited, CNodeState& node)
{
    uint32_t liveRecords = 0;
    // A live count above kMaxSectorObjects fails before any record is read.
    if (!file.ReadInt(node.m_resourceValue) || !file.ReadUInt(liveRecords) ||
        liveRecords > static_cast<uint32_t>(kMaxSectorObjects))
        return false;
    node.m_liveRecords = static_cast<int32_t>(liveRecords);
    for (CSectorObjectRecord& record : node.m_records)
    {
        // Pointers are not saved; every record comes back detached.
        record.m_pObject = nullptr;
        if (!file.ReadUInt(record.m_packed))
            return false;
    }
    // Derived from the records just read; it is not stored in the file.
    node.UpdateHasResources();
    int32_t groups = 0;
    // A count outside 0 to kMaxGroups fails. Slots past the count stay empty in the freshly sized
    // node states.
    if (!file.ReadInt(groups) || groups < 0 || groups > CNodeState::kMaxGroups)
        return false;
    for (int32_t slot = 0; slot < groups; ++slot)
    {
        auto group = std::make_unique<CNodeGroup>();
        // A group that fails is freed with its unique_ptr, and the whole read fails.
        if (!ReadGroup(file, zone, nodeCount, *group))
            return false;
        node.m_groups[static_cast<size_t>(slot)] = std::move(group);
    }
    // Without the "V_E" tag the file has no visited flag, and the node keeps its default.
    return !hasVisited || ReadFlag(file, node.m_visited);
}

bool WriteZone(CFileBase& file, const CZoneRecord& zone)
{
    const CZoneState& state = zone.m_zoneState;
    const CZoneProgress& progress = state.m_progress;
    // Both tags are always written, so files written here carry the trade flag and every node's
    // visited flag.
    if (!file.WriteUInt(zone.m_timeInZone) || !WriteTag(file, "V_M") || !WriteFlag(file, progress.m_tradeDone) ||
        !file.WriteInt(progress.m_alienVisits) || !WriteFlag(file, state.m_hasMinableNodes) ||
        !WriteFlag(file, progress.m_brokenStationFlag) || !WriteFlag(file, progress.m_alienNode2Revealed) ||
        !WriteFlag(file, progress.m_alienNode1Revealed) || !WriteFlag(file, progress.m_bossNodeRevealed) ||
        !file.WriteInt(progress.m_bargesToReveal) || !WriteFlag(file, progress.m_crewTaken) ||
        !WriteFlag(file, progress.m_crewSiteFlag) || !WriteFlag(file, progress.m_cleared) ||
        !file.WriteUInt(state.m_groupsSent) || !file.WriteInt(state.m_zoneIndex) ||
        !file.WriteInt(state.GetNodeCount()) || !WriteTag(file, "V_E"))
        return false;
    // The node count written above lets ReadZone size the list before these nodes are read.
    for (const CNodeState& node : state.m_nodeStates)
        if (!WriteNode(file, node))
            return false;
    for (const CZoneResource& resource : zone.m_fixedResources)
        if (!file.WriteInt(resource.m_remaining))
            return false;
    // Only the filled attack groups are written. The reader expects exactly as many times as the
    // loaded zone record has groups, and likewise one remaining count per fixed resource.
    for (int32_t i = 0; i < zone.m_numAttckGroups; ++i)
        if (!file.WriteUInt(zone.m_attackGroups[static_cast<size_t>(i)].m_lastSpawnTime))
            return false;
    return true;
}

// The spawning rhythm: "V_S", the wait until the next slice, its first node, the number of
// attack groups in the order and the order itself.
bool WriteRhythm(CFileBase& file, const CSpawnRhythm& rhythm)
{
    if (!WriteTag(file, "V_S") || !file.WriteUInt(rhythm.m_sliceWait) || !file.WriteInt(rhythm.m_slicePos) ||
        !file.WriteInt(static_cast<int32_t>(rhythm.m_groupOrder.size())))
        return false;
    for (const int32_t index : rhythm.m_groupOrder)
        if (!file.WriteInt(index))
            return false;
    return true;
}

// Within what the game writes: a wait of at most one interval, a slice starting on the current
// zone's map (or just past its end), and an order that names each of at most ten groups once.
bool ReadRhythm(CFileBase& file, int32_t nodeCount, CSpawnRhythm& rhythm)
{
    int32_t count = 0;
    if (!file.ReadUInt(rhythm.m_sliceWait) || !file.ReadInt(rhythm.m_slicePos) || !file.ReadInt(count))
        return false;
    // The wait may equal the interval, and the slice may start one past the last node: with 6
    // nodes, a position from 0 to 6 passes and 7 fails.
    if (rhythm.m_sliceWait > CZoneManager::kSliceInterval || rhythm.m_slicePos < 0 || rhythm.m_slicePos > nodeCount ||
        count < 0 || count > CZoneRecord::kMaxAttackGroups)
        return false;
    // The order must name each of 0 to count-1 exactly once: with a count of 3, "2 0 1" passes, "0
    // 0 1" fails on the repeat and "3 …" fails on range.
    rhythm.m_groupOrder.assign(static_cast<size_t>(count), 0);
    std::vector<bool> named(static_cast<size_t>(count), false);
    for (int32_t& index : rhythm.m_groupOrder)
    {
        if (!file.ReadInt(index) || index < 0 || index >= count || named[static_cast<size_t>(index)])
            return false;
        named[static_cast<size_t>(index)] = true;
    }
    return true;
}

bool ReadZone(CFileBase& file, const CZoneTable& table, const CZoneRecord& zone, CZoneSaveRecord& out)
{
    CZoneState& state = out.m_state;
    CZoneProgress& progress = state.m_progress;
    if (!file.ReadUInt(out.m_timeInZone))
        return false;
    // Without the tag the trade flag is not there and keeps its reset value.
    if (ReadOptionalTag(file, "V_M") && !ReadFlag(file, progress.m_tradeDone))
        return false;
    int32_t nodeCount = 0;
    if (!file.ReadInt(progress.m_alienVisits) || !ReadFlag(file, state.m_hasMinableNodes) ||
        !ReadFlag(file, progress.m_brokenStationFlag) || !ReadFlag(file, progress.m_alienNode2Revealed) ||
        !ReadFlag(file, progress.m_alienNode1Revealed) || !ReadFlag(file, progress.m_bossNodeRevealed) ||
        !file.ReadInt(progress.m_bargesToReveal) || !ReadFlag(file, progress.m_crewTaken) ||
        !ReadFlag(file, progress.m_crewSiteFlag) || !ReadFlag(file, progress.m_cleared) ||
        !file.ReadUInt(state.m_groupsSent) || !file.ReadInt(state.m_zoneIndex) || !file.ReadInt(nodeCount))
        return false;
    // Only a negative visit count and a zone index outside the table are refused here; the other
    // counts are taken as read.
    if (progress.m_alienVisits < 0 || state.m_zoneIndex < 0 || state.m_zoneIndex >= table.GetZoneCount())
        return false;
    // The tag sits after the node count; whether it is there decides if each node carries a
    // visited flag.
    const bool hasVisited = ReadOptionalTag(file, "V_E");
    // A zone is either not built yet or has a state for every node of its map.
    const int32_t mapNodes = zone.m_mapDef.GetNodeCount();
    // With a 12-node map, a count of 0 or 12 passes and 11 fails.
    if (nodeCount != 0 && nodeCount != mapNodes)
        return false;
    state.m_nodeStates.clear();
    // The list is cleared first, so every node is read into a fresh state with no groups left
    // over.
    state.m_nodeStates.resize(static_cast<size_t>(nodeCount));
    for (CNodeState& node : state.m_nodeStates)
        if (!ReadNode(file, zone, nodeCount, hasVisited, node))
            return false;
    // The list is sized from the loaded zone record, not from the file, and a negative count
    // fails.
    out.m_remaining.assign(zone.m_fixedResources.size(), 0);
    for (int32_t& remaining : out.m_remaining)
        if (!file.ReadInt(remaining) || remaining < 0)
            return false;
    // One time per attack group the zone record has, in slot order.
    out.m_lastSpawnTimes.assign(static_cast<size_t>(zone.m_numAttckGroups), 0);
    for (uint32_t& time : out.m_lastSpawnTimes)
        if (!file.ReadUInt(time))
            return false;
    return true;
}
} // namespace

bool CZoneSave::Write(CZoneManager& zones, CFileBase& file)
{
    const CZoneTable& table = zones.GetTable();
    // The score comes from the station economy's card and sits between the two names. Together
    // they form the summary that ReadSummary reads alone.
    if (!file.WriteString(table.m_pilotName) || !file.WriteUInt(zones.GetStationEconomy().GetCard().m_score) ||
        !file.WriteString(table.m_saveName) || !file.WriteInt(table.m_currentNode) ||
        !file.WriteInt(table.m_currentZone) || !WriteRhythm(file, zones.GetSpawnRhythm()))
        return false;
    for (const CZoneRecord& zone : table.m_records)
        if (!WriteZone(file, zone))
            return false;
    return true;
}

bool CZoneSave::ReadSummary(CFileBase& file, char (&pilotName)[CWorldSaveData::kNameCapacity], uint32_t& score,
                            char (&saveName)[CWorldSaveData::kNameCapacity])
{
    // Reads only the leading three fields, so a caller can get them without reading the world.
    return file.ReadString(pilotName, CWorldSaveData::kNameCapacity) && file.ReadUInt(score) &&
           file.ReadString(saveName, CWorldSaveData::kNameCapacity);
}

bool CZoneSave::Read(CFileBase& file, const CZoneTable& table, CWorldSaveData& data)
{
    if (!ReadSummary(file, data.m_pilotName, data.m_score, data.m_saveName) || !file.ReadInt(data.m_currentNode) ||
        !file.ReadInt(data.m_currentZone))
        return false;
    // The current zone and node are checked against the loaded table before the rest is read. An
    // unknown zone, or a node its map lacks, fails.
    const CZoneRecord* current = table.GetRecord(data.m_currentZone);
    if (current == nullptr || current->m_mapDef.GetNode(data.m_currentNode) == nullptr)
        return false;
    data.m_hasRhythm = ReadOptionalTag(file, "V_S");
    // The slice position is checked against the current zone's node count.
    if (data.m_hasRhythm && !ReadRhythm(file, current->m_mapDef.GetNodeCount(), data.m_rhythm))
        return false;
    data.m_zones.clear();
    // The file must hold one zone record for each zone of the table, in table order.
    data.m_zones.resize(static_cast<size_t>(table.GetZoneCount()));
    for (int32_t i = 0; i < table.GetZoneCount(); ++i)
        if (!ReadZone(file, table, *table.GetRecord(i), data.m_zones[static_cast<size_t>(i)]))
            return false;
    return true;
}

void CZoneSave::Apply(CZoneManager& zones, CWorldSaveData&& data)
{
    // The reset takes the node in play's records back from the asteroids before its store goes.
    zones.Reset(true);
    CZoneTable& table = zones.GetTable();
    for (int32_t i = 0; i < table.GetZoneCount() && static_cast<size_t>(i) < data.m_zones.size(); ++i)
    {
        CZoneRecord& zone = *table.GetRecord(i);
        CZoneSaveRecord& saved = data.m_zones[static_cast<size_t>(i)];
        zone.m_timeInZone = saved.m_timeInZone;
        // Spawn and live counts are zeroed before the state moves in, so the loop below counts
        // group members up from zero.
        zone.ResetSpawnCounts();
        zone.ResetLiveCounts();
        // The state is moved out, so the data passed in is spent after Apply.
        zone.m_zoneState = std::move(saved.m_state);
        // The saved remaining counts and send times replace the values the reset left.
        for (size_t r = 0; r < zone.m_fixedResources.size() && r < saved.m_remaining.size(); ++r)
            zone.m_fixedResources[r].m_remaining = saved.m_remaining[r];
        for (int32_t g = 0; g < zone.m_numAttckGroups && static_cast<size_t>(g) < saved.m_lastSpawnTimes.size(); ++g)
            zone.m_attackGroups[static_cast<size_t>(g)].m_lastSpawnTime = saved.m_lastSpawnTimes[static_cast<size_t>(g)];
        // What the zone's groups hold counts against its resources' limits again.
        for (CNodeState& node : zone.m_zoneState.m_nodeStates)
            for (const std::unique_ptr<CNodeGroup>& group : node.m_groups)
                if (group)
                    for (const CNodeGroupMember& member : group->m_members)
                        if (CZoneResource* resource = member.m_used ? zone.GetResource(member.m_fromInfinite, member.m_resIdx)
                                                                    : nullptr)
                            ++resource->m_inWorldCount;
    }
    // The names are copied whole and then cut at their last byte, so a name that fills the buffer
    // still ends in a terminator.
    std::memcpy(table.m_pilotName, data.m_pilotName, sizeof table.m_pilotName);
    std::memcpy(table.m_saveName, data.m_saveName, sizeof table.m_saveName);
    table.m_pilotName[sizeof table.m_pilotName - 1] = 0;
    table.m_saveName[sizeof table.m_saveName - 1] = 0;
    table.m_currentNode = data.m_currentNode;
    // Publishes the node in play's records to the asteroids.
    zones.SetCurrentZone(data.m_currentZone);
    // A file without it keeps the fresh rhythm of the reset.
    if (data.m_hasRhythm)
        zones.SetSpawnRhythm(data.m_rhythm);
}

bool CWorldSaveSection::ReadSection(CFileBase& file)
{
    // Cleared first, so a failed read leaves nothing to commit, even after an earlier read
    // succeeded.
    m_hasRead = false;
    CWorldSaveData data;
    // The read goes into a local copy, so a failure leaves m_read untouched.
    if (!CZoneSave::Read(file, m_zones.GetTable(), data))
        return false;
    m_read = std::move(data);
    m_hasRead = true;
    return true;
}

bool CWorldSaveSection::Commit()
{
    // A Commit without a successful read, or a second Commit, returns false and changes nothing.
    if (!m_hasRead)
        return false;
    // Cleared before applying, so the same data cannot be applied twice.
    m_hasRead = false;
    CZoneSave::Apply(m_zones, std::move(m_read));
    // Replaced after the move, so the section keeps no moved-from data.
    m_read = CWorldSaveData();
    return true;
}
