#pragma once
// The definitions of the home station's turret parts: its weapons (STATION_WEAPON) and its
// gem vacuums (STATION_VAC). Both read the same keys; the station's turret group interprets
// them.
#include <cstdint>
#include <string>

#include "componentdef.h"
#include "spritedef.h"
#include "vector2.h"

class CTurretDef : public CComponentDef
{
public:
    void Parse(CDefinitionReader& reader) override;

    CSpriteDef m_sprite;
    // Relative to the owner's draw plane.
    int32_t m_drawPlane = 0;
    CVector2 m_launchOffset;
    float m_range = 0.0f;
    // The firing arc: lowest and highest angle.
    CVector2 m_fireAngleMinMax;
    // The shot, or the suction of a vacuum.
    std::string m_weaponEffect;
    std::string m_notFiringEffect;
    std::string m_deathEffect;
    float m_turnRate = 0.0f;
    // Shots per second, and seconds of charging before each.
    float m_fireRate = 0.0f;
    float m_chargeTime = 0.0f;
    // The docking port the turret is mounted on and that port's animation; -1 for none.
    int32_t m_dockingPortMountIdx = -1;
    int32_t m_dockingPortAnimIdx = -1;
    // The tag of the collision shape the turret belongs to.
    std::string m_collisionTag;
    bool m_damageOnly = false;
    bool m_gemSuck = false;
    bool m_mining = false;
    bool m_stopToFire = false;
    bool m_centreMount = false;

protected:
    explicit CTurretDef(ComponentType type) : CComponentDef(type) {}
};

class CStationWeaponDef final : public CTurretDef
{
public:
    CStationWeaponDef() : CTurretDef(COMPONENT_STATION_WEAPON) {}
};

class CStationVacDef final : public CTurretDef
{
public:
    CStationVacDef() : CTurretDef(COMPONENT_STATION_VAC) {}
};
