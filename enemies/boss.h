#pragma once
// The frame the five bosses share: a mothership with a script of its own. Each boss keeps what
// the mothership gives it (body, ports, turrets, engines, bay, brain, death countdown) and adds
// what this class holds for all five: the block it is read from (found by the first nine letters
// of its tag) and the checks that its file holds every part, turret and port its script reaches
// for; sleeping until its zone's introduction has begun and played out; the order of a hit's
// rules (asteroids never hurt it, nor its own side; then the boss's own absorption, then its
// core); the four-second death with the points it pays; and what it leaves behind: its queen
// fighter, or a cleared screen with the zone's drive pod.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "enemymothership.h"
#include "linkedlist.h"

class CCollisionShape;

class CBoss : public CEnemyMothership
{
  public:
    // A killing hit leaves the boss this long before it goes.
    static constexpr uint32_t kBossDeathDelay = 4000;
    static constexpr int32_t kDrivePodPlane = 14;
    static constexpr int32_t kDrivePodVelocityLimit = 99;

    // zone: the campaign zone whose boss it is (its encounter flag and introduction chat).
    CBoss(int32_t kind, int32_t zone, int32_t points, const char16_t* tag);
    ~CBoss() override;

    // The mothership's keys, the boss's own, then the checks of what the boss reaches for: a file
    // that lacks one is a data error naming it and the key.
    void ReadProperties(CBlock& block) override;
    // The first top-level block whose name begins with the tag's first nine letters.
    void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts) override;
    void Load(const char* fileName) override;
    // A boss is never frozen in a port.
    void SetFrozen(bool) override {}
    // The rules every boss shares, then its own (TakeHit).
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;

    int32_t GetZone() const { return m_zone; }
    int32_t GetPoints() const { return m_points; }
    // Its zone's introduction has begun (the mission's encounter flag)...
    bool IsEncountered() const;
    // ...and no longer plays: the boss fights.
    bool IsAwake() const;
    bool IsDying() const { return m_deathTime != 0; }

  protected:
    // The boss's own keys, read after the mothership's.
    virtual void ReadBossKeys(CBlock& block) = 0;
    // Refuses, as a data error, a file without what the boss's script indexes.
    virtual void CheckBossData() = 0;
    // The boss's own rules for a hit that passed the shared ones; true when it killed the boss.
    virtual bool TakeHit(int32_t damageKind, int32_t amount) = 0;
    // What the boss does as it dies, beyond the shared death.
    virtual void OnKilled() {}

    // The shape of the boss's chain the last hit touched; null for none.
    const CCollisionShape* GetLastHitShape();
    // Whether the shape carries the collision tag of the composite body's part.
    bool ShapeCarriesPartTag(const CCollisionShape* shape, int32_t part);
    // The last hit touched the core ("CORE").
    bool IsCoreHit();
    // With the core shut, blast waves and hits on the core do nothing.
    bool CoreRefuses(int32_t damageKind);
    bool IsPartDestroyed(int32_t part);
    // Health goes, the body flashes, and at none the boss dies (kBossDeathDelay, its death effect,
    // its points told); true when this hit killed it.
    bool TakeHullDamage(int32_t amount);

    // While the player's ship is docked only the body is kept up; otherwise the mothership's move.
    bool MoveUnlessPlayerDocked();

    // The zone's boss is beaten: its cleared flag (no boss comes back to its node).
    void MarkZoneCleared();
    // The drive pod comes out of the boss, kept with the node when the player leaves.
    void ReleaseDrivePod();
    // Die for the rain, tron and disc bosses: gone, and every other enemy on screen with it.
    void DieClearingScreen();
    // Die for the star and magma bosses: the queen fighter read from the boss's queen file comes
    // out in its place; her id, or none.
    ObjectId DieReleasingQueen();
    // Reads the queen fighter's file now; a file that cannot be read gives a queen without a
    // definition (she idles).
    void ReadQueenFile(const char* path);

    // Data checks: parts, turrets and docking ports a boss's script indexes.
    void RequireParts(std::initializer_list<int32_t> parts, const char* what);
    void RequirePartRange(int32_t first, int32_t last, const char* what);
    void RequireTurrets(int32_t count, const char* what);
    void RequirePorts(int32_t count, const char* what);
    // A key the boss cannot do without.
    [[noreturn]] void MissingKey(const char* key, const char* what) const;

    // The context's frame rate (25 unless it says otherwise).
    static float FrameRate();

  private:
    int32_t m_zone;
    int32_t m_points;
    const char16_t* m_tag;
    std::unique_ptr<char16_t[]> m_queenText;
    CLinkedList<const char16_t*> m_queenBlocks;
    // The file the queen's definition came from, named while she reads it.
    std::string m_queenFile;
    // A definition is being read from a file: the body snaps to whole pixels.
    bool m_readingDefinition = false;
};
