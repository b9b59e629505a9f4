#pragma once
// The world's console commands, which the world service registers with the console when it is
// made (and the console forgets with it): "/skipzone N" plays every zone up to N through and
// makes N current, "/fitstation N" fits the station's five turret slots with the turret
// definitions 2N + 1 and 2N, "/showboss" counts the current zone as cleared, which brings its
// boss. They act on the running game's zone manager; an argument that does not parse, or a zone
// or definition that is not there, makes a command do nothing.
#include <cstdint>

class CConsole;

// What "/skipzone" does to the zones besides their progress: the zone manager provides it.
class CWorldCommandTarget
{
public:
    virtual ~CWorldCommandTarget() = default;
    virtual void SetCurrentZone(int32_t zone) = 0;
    // Creates the zone's node states on its first visit; nothing once they exist.
    virtual void BuildZone(int32_t zone) = 0;
    // Gives the zone the progress of a zone played through (cleared and the other progress
    // flags set, the progress values of a finished zone); passed on marks a zone before the
    // current one.
    virtual void MarkZonePlayedThrough(int32_t zone, bool passedOn) = 0;
};

// Registers "/skipzone", "/fitstation" and "/showboss", in this order; the world service removes
// them again when it goes.
void RegisterWorldCommands(CConsole& console);
void RemoveWorldCommands(CConsole& console);
