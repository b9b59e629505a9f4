// One stored asteroid of a map node, packed into 32 bits so that a node keeps its field while the
// player is elsewhere and in saved games (which store the words as they are):
//   bit 0 live, bits 1-4 kind, bits 5-6 variant, bit 7 reserved, bits 8-19 y, bits 20-31 x.
// A saved game is outside input, so a word read back is checked (IsUsable) before an asteroid is
// made from it.
#pragma once

#include <cstdint>

#include "vector2.h"

class CGameObject;

class CSectorObjectRecord
{
  public:
    // The largest kind, variant and coordinate the word can hold.
    static constexpr int32_t kMaxKind = 15;
    static constexpr int32_t kMaxVariant = 3;
    static constexpr int32_t kMaxCoordinate = 4095;
    // Only these kinds are ever recorded: rocks, gems, explosive rocks, crew sites, crew men, wreck
    // pods and drive pods.
    static constexpr int32_t kMaxRecordedKind = 13;

    void SetLive(bool live);
    bool IsLive() const { return (m_packed & 1u) != 0; }
    // Kinds above 15 and variants above 3 do not fit their bits: the callers never record them,
    // and a value outside the field is cut to its bits rather than spilling into its neighbours.
    void SetKind(int32_t kind);
    int32_t GetKind() const { return static_cast<int32_t>((m_packed & 0x1Eu) >> 1); }
    void SetVariant(int32_t variant);
    int32_t GetVariant() const { return static_cast<int32_t>((m_packed & 0x60u) >> 5); }
    // Cuts x and y toward zero to whole units; a coordinate outside 0 to 4095 is held at the edge.
    void SetPosition(const CVector2& position);
    CVector2 GetPosition() const;

    // Whether a word read back names a kind the game records and a position inside a world of
    // the given width; the variant is checked against the level's table by its reader.
    bool IsUsable(int32_t worldWidth) const;

    // The live asteroid made from this record while its node is current; not owned.
    CGameObject* m_pObject = nullptr;
    uint32_t m_packed = 0;
};

// A node holds at most this many stored asteroids.
constexpr int32_t kMaxSectorObjects = 200;
