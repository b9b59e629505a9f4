// A saved game's zone file as the game flow writes and reads it: a header that ties it to the
// slot's ships file (the tag "CRC" and the ships file's CRC-32), then each owner's section in
// turn (the world, the economy with the pilot's record card, the mission record). The owners
// write and read their own sections (savesection.h); this file only orders them, so saving calls
// nothing upward. The ships file and the records file are written by their owners beside it.
#pragma once

#include <cstdint>
#include <initializer_list>

class CFileBase;
class CSaveSection;

class CSavedGameFile
{
public:
    // Writes the header and the sections into the file at the path, through a temporary file
    // renamed over it only when every write succeeded: on a failure the old file stays and the
    // answer is false.
    static bool Write(const char* path, uint32_t shipsFileCrc, std::initializer_list<CSaveSection*> sections);
    // The same header and sections written into an open file (a save composes its zone file in
    // memory first); false when a write failed.
    static bool WriteTo(CFileBase& file, uint32_t shipsFileCrc, std::initializer_list<CSaveSection*> sections);
    // Reads the sections back in the same order, after the header. A file written before the
    // header existed has none and is read from its start; the stored CRC is then 0 and hasCrc
    // false. Stops at the first section that fails (false); the sections before it are read.
    static bool Read(const char* path, std::initializer_list<CSaveSection*> sections, uint32_t& shipsFileCrc,
                     bool& hasCrc);
    // Steps over the header of an open file from its start: true with the CRC when the tag is
    // there; false, with the file back where it began, when not.
    static bool ReadHeader(CFileBase& file, uint32_t& shipsFileCrc);
    // Whether a slot's zone file holds a game its ships file belongs to: true when the header's
    // CRC is the ships file's (a missing ships file counts as CRC 0) or when the file is older
    // than the header; false when the zone file is missing or empty, or the CRCs differ.
    static bool CheckSaveCrc(const char* zonePath, const char* shipsPath);
};
