/*
 * Reads each component type's own keys from its SHIP_COMPONENT block, always after the shared base
 * keys that CComponentDef::Parse reads first. Required keys end the program when missing. The
 * other keys, read with Read calls, leave the field's default in place when absent, so header
 * defaults such as -1 ammunition or a charge need of 100 stand for a missing key. Guns, lasers,
 * missiles and pin beams share ParseShot.
 */
#include "componentdefs.h"

#include "blocktree.h"
#include "dataerror.h"
#include "definitionreader.h"

void CEngineDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    // The engine's own keys up to its sprite are required; the effect name and both offsets after
    // it are optional.
    reader.RequireInt("thrust", m_thrust);
    reader.RequireFloat("inertialDampening", m_inertialDampening);
    reader.RequireInt("emergencyBoost", m_emergencyBoost);
    reader.RequireInt("energyRequirement", m_energyRequirement);
    reader.RequireInt("massDampingRated", m_massDampingRated);
    reader.RequireInt("velocityLimit", m_velocityLimit);
    // An engine without its flame could not be drawn: the block is required.
    reader.RequireSprite("engineSprite", m_engineSprite);
    reader.ReadName("engineEffect", m_engineEffect);
    reader.ReadVector2("engineEffectOffset", m_engineEffectOffset);
    reader.ReadVector2("engineSpriteOffset", m_engineSpriteOffset);
}

void CGeneratorDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    reader.RequireInt("outputPerSec", m_outputPerSec);
}

void CBatteryDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    // Without these keys a battery stores nothing and charges at 0 per second.
    reader.ReadFloat("maxEnergy", m_maxEnergy);
    reader.ReadFloat("chargeRateSec", m_chargeRateSec);
}

void CWeaponDef::ParseShot(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    // Leaves the base default of 0 when the key is absent.
    reader.ReadInt("energyRequirement", m_energyRequirement);
    reader.ReadFloat("fireRateSec", m_fireRateSec);
    reader.ReadFloat("maxTapSec", m_maxTapSec);
    reader.ReadName("weaponEffect", m_weaponEffect);
}

void CChargedWeaponDef::Parse(CDefinitionReader& reader)
{
    // Gun and laser share this Parse: the charge keys follow the plain shot keys.
    ParseShot(reader);
    reader.ReadName("chargeWeaponEffect", m_chargeWeaponEffect);
    reader.ReadName("chargeEffect", m_chargeEffect);
    reader.ReadName("fullChargeEffect", m_fullChargeEffect);
    reader.ReadInt("chargeEnergyNeeded", m_chargeEnergyNeeded);
    reader.ReadInt("maxChargeRateSec", m_maxChargeRateSec);
}

void CMissileDef::Parse(CDefinitionReader& reader)
{
    ParseShot(reader);
    // Without the key m_ammo stays -1, the base value for no ammunition.
    reader.ReadInt("ammo", m_ammo);
}

void CPinBeamDef::Parse(CDefinitionReader& reader)
{
    ParseShot(reader);
}

void CBombDef::Parse(CDefinitionReader& reader)
{
    // Calls the base Parse directly rather than ParseShot, so no energyRequirement key is read.
    CComponentDef::Parse(reader);
    reader.ReadFloat("fireRateSec", m_fireRateSec);
    reader.ReadFloat("maxTapSec", m_maxTapSec);
    reader.ReadInt("ammo", m_ammo);
    reader.ReadName("weaponEffect", m_weaponEffect);
}

void CDroneDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    reader.ReadInt("energyRequirement", m_energyRequirement);
    reader.ReadFloat("fireRateSec", m_fireRateSec);
    reader.ReadName("weaponEffect", m_weaponEffect);
    // A drone without its sprite could not be drawn: the file name is required.
    std::string bodySprite;
    reader.RequireText("bodySprite", bodySprite, CBlockValue::kMaxValue);
    // A name that AcceptDataFileName refuses leaves the sprite unloaded without ending the
    // program.
    if (AcceptDataFileName(bodySprite.c_str()))
        m_bodySprite.LoadFile(bodySprite.c_str(), true);
    // The key's presence counts, whatever its value.
    reader.ReadInt("ammo", m_ammo);
    // Only whether FindValue finds the key matters; the value it points at is not used.
    const CBlockValue* ammo = nullptr;
    m_hasAmmo = reader.GetBlock().FindValue("ammo", ammo);
}

void CGravityBeamDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    reader.ReadName("gravityEffect", m_gravityEffect);
    reader.ReadName("objEffect", m_objEffect);
    reader.ReadInt("energyRequirement", m_energyRequirement);
    reader.ReadFloat("radius", m_radius);
    bool noGemCollision = false;
    // Collision stays on unless the key is read and true: noGemCollision true gives false, while
    // false or a missing key gives true.
    m_gemCollision = !(reader.ReadBool("noGemCollision", noGemCollision) && noGemCollision);
    m_suckSound.Init(kSuckSound, 0.75f, false, true);
}

void CShieldDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    reader.ReadInt("energyRequirement", m_energyRequirement);
    reader.ReadFloat("maxChargeRateSec", m_maxChargeRateSec);
    reader.ReadFloat("radius", m_radius);
    reader.ReadName("shieldEffect", m_shieldEffect);
    reader.ReadName("shieldEdgeEffect", m_shieldEdgeEffect);
}

void CAmmoDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    // AMMO_MISSILE and AMMO_BOMB pods share this; a missing count leaves -1.
    reader.ReadInt("ammo", m_ammo);
}

void CCargoDef::Parse(CDefinitionReader& reader)
{
    // Cargo has only the base keys; the override exists because the base Parse is pure virtual.
    CComponentDef::Parse(reader);
}
