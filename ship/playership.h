#pragma once
// The player's ship in the world: object kind 2, team 0. It is built from a stored ship design
// (its hull, pods and weapon groups): the loadout carries the equipment, shield and cargo hold,
// the hull gives sprite, shapes and health, the engine pod the flames. Every frame it reads the
// game actions, turns, thrusts, fires its two weapon groups and works its tractor beam through
// the loadout's energy balance, and pushes its body. It takes damage by rules that depend on the
// attacker and the damage kind; killed, it shows its death effect, waits half a second, drops
// some of its pods as equipment pods and leaves play.
#include <cstdint>
#include <memory>

#include "gameobject.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "shipengines.h"

class CCollisionShape;
class CComponentLibrary;
class CEngineDef;
class CGameHud;
class CHullDef;
class CShipConfig;
class CShipLoadout;
class CSpriteInstance;

class CPlayerShip final : public CGameObject
{
  public:
    static constexpr const char* kNoSuckSound = "data\\sfx\\tractorbeam\\nosuck.wav";
    // The player ship's sprite layer (its draw plane).
    static constexpr uint8_t kDrawPlane = 8;
    // The dying ship is removed this long after the killing hit.
    static constexpr uint32_t kDeathDelay = 500;
    // Turning: degrees per frame added per frame while a turn key is down, up to the top rate;
    // without a key the rate falls to six tenths each frame.
    static constexpr int32_t kTurnStep = 3;
    static constexpr int32_t kMaxTurnRate = 15;
    // The gem stock the station keeps of each kind.
    static constexpr int32_t kMaxGemStock = 100;

    CPlayerShip();
    ~CPlayerShip() override;

    // Builds the ship from the design with that ident in the level's component library. False,
    // with the ship left without equipment (it neither flies nor draws), when no stored design
    // has the ident or the design has no engine pod or hull.
    // The library is the running level's unless one is given.
    bool LoadDesign(const char* ident, const CComponentLibrary* library = nullptr);
    // LoadDesign with the design in a storage slot (0 to 7).
    bool SwitchToConfig(int32_t slot, const CComponentLibrary* library = nullptr);
    void Load(const char* ident) override { LoadDesign(ident); }

    void Update() override;
    bool Move() override;
    void PostMove() override;
    void Die() override;
    void OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) override {}
    void OnCollision(CGameObject& other) override;
    bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount) override;
    void SetActive(bool active) override;
    void SetFrozen(bool frozen) override;
    void SetDocked(int32_t mode) override;
    void SetDrawPlane(uint8_t) override {}

    // The reach other objects meet: the shield's while it is raised, else the body's radius.
    float GetEffectiveRadius();

    // The station unloads the hold one kind at a time, in the order normal, rare and very rare
    // gems, found pods, salvaged pods: the kind's whole load leaves the hold and gems go into the
    // station's stock of their kind while it is below 100, never taking it past 100. With the
    // hold empty its unloading ends instead.
    void DepositCargoKind();

    CShipLoadout* GetLoadout() const { return m_pLoadout.get(); }
    // False while the ship is out of sight: inside a station's hangar.
    bool IsHullShown() const { return m_hullShown; }
    CShipConfig* GetConfig() const { return m_pConfig; }
    const CHullDef* GetHullDef() const { return m_pHull; }
    const CShipEngines& GetEngines() const { return m_engines; }
    const CSpriteInstance* GetHullSprite() const { return m_pHullSprite.get(); }
    uint32_t GetDeathTime() const { return m_deathTime; }
    int32_t GetTurnRate() const { return m_turnRate; }
    bool IsQueenHeld() const { return m_queenHold; }
    // The zone time the ship was launched at; no hit counts before it. The quick game starts
    // its clock here, and a relaunched escape pod is given a short grace.
    uint32_t GetBirthZoneTime() const { return m_birthZoneTime; }
    void SetBirthZoneTime(uint32_t time) { m_birthZoneTime = time; }

  private:
    void UpdateControls();
    void UpdateHud(CGameHud& hud);
    void CallStation();
    void Turn(bool left, bool right);
    void StartHullEffect(const char* name, const CVector2& position, CGameObject* owner) const;

    std::unique_ptr<CShipLoadout> m_pLoadout;
    CShipConfig* m_pConfig = nullptr;
    const CHullDef* m_pHull = nullptr;
    const CEngineDef* m_pEngine = nullptr;
    uint32_t m_birthZoneTime = 0;
    std::unique_ptr<CSpriteInstance> m_pHullSprite;
    uint32_t m_deathTime = 0;
    CShipEngines m_engines;
    CSfxDef m_noSuckSound;
    CSfxEmitter m_noSuckEmitter;
    // Degrees per frame; it carries the turn on from frame to frame.
    int32_t m_turnRate = 0;
    // Whether the hull shows (SetActive); the engines are placed only while it does.
    bool m_hullShown = false;
    bool m_queenHold = false;
    bool m_resynced = false;
};

// The object factory's constructor for kind 2.
std::unique_ptr<CGameObject> ConstructPlayerShip(int32_t kind);
