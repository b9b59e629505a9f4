#pragma once
// A mothership's (or a boss's) store of craft: how many more it can make, of which kind, how many
// one launch run puts out and how long it rests between runs, and the ids of up to fifty craft it
// made that may still be out there. Every craft is built from one definition file, read once when
// the bay is read and kept for the bay's life.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "linkedlist.h"
#include "objectid.h"

class CBlock;
class CGameObject;

class CFighterBay
{
  public:
    static constexpr int32_t kSlotCount = 50;

    CFighterBay() { m_launched.fill(kNoObjectId); }
    CFighterBay(const CFighterBay&) = delete;
    CFighterBay& operator=(const CFighterBay&) = delete;

    // Reads a "resource" block: "maxFighters", "fighterType" ("ENEMY_DRONE" or "ENEMY_FIGHTER",
    // exactly), "launchDelayS", "launchAmount", "drawPlaneOverride" and "fighterIniFile", whose
    // file is read at once. A missing key leaves its value; a file that cannot be read leaves
    // the bay unable to build craft, and the console says so.
    void Load(const CBlock& block);
    // A new craft in the first free slot, read from the definition, inactive, kept out of the
    // node's stored contents; none when no craft is left to make, every slot is taken, or the
    // object manager cannot make one.
    CGameObject* Launch();
    // Once a frame: the next occupied slot from the cursor on is freed when its craft is gone
    // (one slot checked a frame); the bay is empty once nothing is left to make and no slot holds
    // a craft.
    void Reap();
    // At least a launch run's worth of craft are out.
    bool IsFull() const { return CountLaunched() >= static_cast<int32_t>(m_launchAmount); }
    int32_t CountLaunched() const;

    bool IsEmpty() const { return m_empty; }
    uint32_t GetFightersLeft() const { return m_fightersLeft; }
    int32_t GetFighterKind() const { return m_fighterKind; }
    uint32_t GetRelaunchDelay() const { return m_relaunchDelay; }
    uint32_t GetLaunchAmount() const { return m_launchAmount; }
    int32_t GetDrawPlaneOverride() const { return m_drawPlaneOverride; }
    ObjectId GetSlot(int32_t index) const { return index >= 0 && index < kSlotCount ? m_launched[index] : kNoObjectId; }
    bool HasDefinition() const { return m_pDefinition != nullptr; }

  private:
    // kNoObjectId marks a free slot.
    std::array<ObjectId, kSlotCount> m_launched;
    uint32_t m_fightersLeft = 0;
    int32_t m_fighterKind = 0;
    uint32_t m_relaunchDelay = 0;
    uint32_t m_launchAmount = 0;
    int32_t m_reapCursor = 0;
    int32_t m_drawPlaneOverride = -1;
    std::unique_ptr<char16_t[]> m_pDefinition;
    CLinkedList<const char16_t*> m_blockStarts;
    // The file the craft's definition came from, named while each craft reads it.
    std::string m_definitionFile;
    bool m_empty = false;
};
