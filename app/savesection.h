#pragma once
// One owner's part of a saved game's zone file: the world's zones and nodes, the station
// economy, the pilot's record card, the mission controller's record. The game flow saves and
// loads a game by handing the open file to each section in turn (savedgame.h), so no owner calls
// another and none calls up into the flow.
class CFileBase;

class CSaveSection
{
public:
    virtual ~CSaveSection() = default;
    // Writes the section at the file's position; false when a write failed.
    virtual bool WriteSection(CFileBase& file) = 0;
    // Reads it back from the file's position. False when the file ends early or holds what the
    // section cannot take; the owner then keeps the state it had before the read.
    virtual bool ReadSection(CFileBase& file) = 0;
};
