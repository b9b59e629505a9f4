#pragma once
// The reader of the zones file ("data\game1.txt"): its first top-level block whose name begins
// with "ZONES" lists the campaign's zones, each with its map, level, resources (whose definitions
// come from their own files), boss and attack groups.
#include <cstdint>
#include <string>

class CBlock;
class CZoneRecord;
class CZoneTable;

// Reads the zones of the file into a new table (the table is replaced only when the whole file
// was accepted). False, with the problem described (naming the zone and the key), for a missing
// file, a file without a ZONES block or without zones, and for what the game could not hold or
// use. A resource whose definition cannot be found is accepted, reported once in the console and
// never spawned.
bool ReadZonesFile(const char* path, CZoneTable& table, std::string& problem);

// Reads one "zone%i" block into its record; the problem names the key.
bool ParseZone(const CBlock& block, int32_t zone, CZoneRecord& record, std::string& problem);
