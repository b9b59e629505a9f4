// The player's key map as it is kept on disk: "keymap.dat" in the user's data folder, 100 bytes,
// little-endian, no header: the nine action keys, the joystick's dead zone and index, and the
// eight joystick bindings of actions 0 to 7 (seven bytes each). The options read it once when
// they are made and write it once when they go.
//
// Outside bytes are checked here, before anything of them reaches the action bindings: a file
// of the wrong size gives the defaults, a key code above 255 the default keys, a joystick part
// that names a negative button or axis, an axis pair past the fourth or a button past the last
// the bindings can read, the default joystick; a dead zone outside 0 to 20 is brought inside.
// What was wrong is reported, so the game can say so in the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "flowinterface.h"
#include "gamecontrols.h"

struct CKeyMap
{
    static constexpr size_t kFileSize = 100;
    static constexpr int32_t kMaxDeadZone = 20;
    static constexpr int32_t kDefaultDeadZone = 2;
    static constexpr const char* kFileName = "keymap.dat";

    // What Parse found wrong; each bit names the part that was replaced by its default (or, for
    // the dead zone, brought inside its range).
    enum Problem : uint32_t
    {
        KEYMAP_OK = 0,
        KEYMAP_BAD_SIZE = 1,      // everything defaulted
        KEYMAP_BAD_KEYS = 2,      // a key code above 255: the nine keys defaulted
        KEYMAP_BAD_BINDINGS = 4,  // a binding no joystick can have: the joystick part defaulted
        KEYMAP_BAD_DEAD_ZONE = 8, // clamped to 0 .. 20
        KEYMAP_UNREADABLE = 16,   // something else than a readable file stands there: all defaulted
    };

    uint32_t m_keys[kNumActions] = {};
    int32_t m_deadZone = kDefaultDeadZone;
    int32_t m_joystick = -1;
    CJoystickBinding m_bindings[kNumJoystickActions];

    CKeyMap();

    // Q, W, E, R, the four arrows and Enter for actions 0 to 8.
    void SetDefaultKeys();
    // No joystick, dead zone 2, buttons 0 to 3 for actions 0 to 3 and the first stick for the
    // four directions.
    void SetDefaultJoystick();

    // Reads the file's bytes; answers the problems found (KEYMAP_OK for a sound file). The map
    // holds a usable key map afterwards in every case. With no joystick chosen (-1) the file's
    // bindings and dead zone are not taken, as they never meant anything.
    uint32_t Parse(const uint8_t* bytes, size_t size);
    // The 100 bytes of the file; the bindings are written also when no joystick is chosen.
    void Serialise(uint8_t (&bytes)[kFileSize]) const;

    // "keymap.dat" in the user's data folder. Load: false when there is no such file (the map
    // is left as it was); otherwise true with the problems found (a folder, a pipe or a device in
    // the file's place is not waited on: the map gets the defaults, and unreadable says what
    // stands there). Save: through a temporary file renamed over the old one, so a failed write
    // keeps the old map; false on failure.
    bool Load(const char* path, uint32_t& problems, std::string* unreadable = nullptr);
    bool Save(const char* path) const;
};

// Whether a binding is one the action bindings can read: an index of 0 or more, below the four
// axis pairs of a stick or the sixteen buttons a joystick's state holds.
bool IsPossibleJoystickBinding(const CJoystickBinding& binding);

// The key map's place, "<documents>/orbitfall/data/keymap.dat" as on disk; false without a
// documents folder.
bool GetKeyMapPath(std::string& path);
