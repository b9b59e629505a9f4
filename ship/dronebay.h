#pragma once
// The drone bay: flies a small drone out to its station beside the ship, fires the drone's
// weapon from there while deployed, and calls it back while the ship is frozen. The first two
// bays of a design take the two sides of the ship; any further drone stays at its centre.
#include <cstdint>
#include <memory>

#include "spriteinstance.h"
#include "weapons.h"

class CDroneBay final : public CShotWeapon
{
  public:
    enum DroneBayState : int32_t
    {
        kStowed = 0,
        kLaunching = 1,
        kDeployed = 2,
        kReturning = 3,
    };
    // Drones sit in sprite layer 7.
    static constexpr int32_t kSpriteLayer = 7;
    // Units per second a drone flies out and back.
    static constexpr float kSpeed = 40.0f;
    static constexpr float kSideOffset = 35.0f;

    CDroneBay(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex);

    // Fires at the fire rate while deployed; both trigger flags are ignored.
    void Fire(bool released, bool held);
    // Sends a stowed drone out, or calls the drone back while the ship is frozen.
    void PreUpdate() override;
    // Flies the drone and keeps its sprite and weapon where it is.
    void Update() override;

    std::unique_ptr<CSpriteInstance> m_pSprite;
    // The drone's station and where it is now, both in the ship's frame.
    CVector2 m_homeOffset;
    CVector2 m_currentOffset;
    DroneBayState m_state = kStowed;

  private:
    // Moves the drone toward the target by at most one step; true once it is there.
    bool FlyToward(const CVector2& target);
};
