#include "turretdef.h"

#include "definitionreader.h"
#include "turret.h"

void CTurretDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    // A turret without its sprite could not be drawn: the block is required.
    reader.RequireSprite("sprite", m_sprite);
    reader.ReadInt("drawPlane", m_drawPlane);
    reader.ReadVector2("launchOffset", m_launchOffset);
    reader.ReadFloat("range", m_range);
    // The turrets' arc test only holds for arcs narrower than half a turn.
    if (reader.ReadVector2("fireAngleMinMax", m_fireAngleMinMax) && !IsUsableFireArc(m_fireAngleMinMax))
        reader.Fail("fireAngleMinMax");
    reader.ReadName("weaponEffect", m_weaponEffect);
    reader.ReadName("notFiringEffect", m_notFiringEffect);
    reader.ReadName("deathEffect", m_deathEffect);
    reader.ReadFloat("turnRate", m_turnRate);
    reader.ReadFloat("fireRate", m_fireRate);
    reader.ReadFloat("chargeTime", m_chargeTime);
    reader.ReadInt("dockingPortMountIdx", m_dockingPortMountIdx);
    reader.ReadInt("dockingPortAnimIdx", m_dockingPortAnimIdx);
    reader.ReadName("collisionTag", m_collisionTag);
    reader.ReadBool("damageOnly", m_damageOnly);
    reader.ReadBool("gemSuck", m_gemSuck);
    reader.ReadBool("mining", m_mining);
    reader.ReadBool("stopToFire", m_stopToFire);
    reader.ReadBool("centreMount", m_centreMount);
}
