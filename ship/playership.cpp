#include "playership.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "collisionshape.h"
#include "componentdefs.h"
#include "componentlibrary.h"
#include "effectsinterface.h"
#include "flowgrid.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "hulldef.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "rendersprite.h"
#include "shipinterface.h"
#include "shiploadout.h"
#include "spriteinstance.h"
#include "worldinterface.h"

namespace
{
// Map node types that change the ship's rules: asteroid blasts hurt only in the two dangerous
// fields, and a gravity well drags the ship along the flow.
constexpr int32_t kDangerNodeA = 2;
constexpr int32_t kDangerNodeB = 5;
constexpr int32_t kGravityWellNode = 6;
constexpr float kGravityWellPull = -8.0f;
// The final zone, whose boss node holds the interdictor and the queen, and where the station
// cannot be called until the zone is cleared.
constexpr int32_t kFinalZone = 4;
// The game's warp state while the home station warps out of the node.
constexpr int32_t kStationWarpingOut = 2;

struct CActionRead
{
    bool m_down = false;
    bool m_released = false;
    bool m_held = false;
    bool Any() const { return m_down || m_released || m_held; }
};

CActionRead ReadAction(CGameControls* controls, int32_t index)
{
    CActionRead read;
    if (CActionState* action = controls != nullptr ? controls->GetAction(index) : nullptr)
    {
        read.m_down = action->IsDown();
        read.m_released = action->IsRepressed();
        read.m_held = action->IsHeld();
    }
    return read;
}

int32_t CurrentZone()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? world->GetCurrentZone() : 0;
}

uint32_t ZoneTime()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? world->GetZoneTime() : 0;
}

// The final zone's boss node, while its boss still holds it.
bool IsAtUnclearedFinalBoss()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    if (world == nullptr || world->GetCurrentZone() != kFinalZone)
        return false;
    const CZoneProgress* progress = world->GetZoneProgress(kFinalZone);
    return !(progress != nullptr && progress->m_cleared) && IsAtBossNode(world->GetNodes());
}

// The front end sounds the hull alarm while the hull bar flashes.
void SoundHullAlarm()
{
    CGameContext& context = GetGameContext();
    CGameHud* hud = context.GetHud();
    CGameFlow* frontEnd = context.GetFrontEnd();
    if (hud != nullptr && frontEnd != nullptr && hud->IsBarFlashing(HUD_BAR_HULL))
        frontEnd->PlayAlarm(FLOW_ALARM_SHIP);
}
} // namespace

CPlayerShip::CPlayerShip() : CGameObject(OBJECT_KIND_PLAYER_SHIP)
{
    m_header.m_team = TEAM_PLAYER;
    m_header.m_drawPlane = kDrawPlane;
    m_birthZoneTime = ZoneTime();
    m_noSuckEmitter.SetSfx(&m_noSuckSound);
}

CPlayerShip::~CPlayerShip()
{
    // The storage slot's flight time counts the zone time the ship was out. A relaunched ship
    // may be born a little in the future (a grace before it can be hit); leaving before then
    // adds nothing rather than wrapping round.
    CGameWorld* world = GetGameContext().GetZoneManager();
    CShipSlotRecord* record = world != nullptr && m_pConfig != nullptr
                                  ? world->GetFleet().GetShipSlotRecord(m_pConfig->m_storageSlot)
                                  : nullptr;
    const uint32_t now = ZoneTime();
    if (record != nullptr && now > m_birthZoneTime)
        record->m_flightTime += now - m_birthZoneTime;
    // The loadout's parts spawn effects on the ship, so they go while it is still whole.
    m_pLoadout.reset();
    m_pHullSprite.reset();
}

bool CPlayerShip::SwitchToConfig(int32_t slot, const CComponentLibrary* library)
{
    if (library == nullptr)
        library = GetLevelComponentLibrary();
    const CShipConfig* config = library != nullptr ? library->GetShipConfig(slot) : nullptr;
    return config != nullptr && LoadDesign(config->m_ident.c_str(), library);
}

bool CPlayerShip::LoadDesign(const char* ident, const CComponentLibrary* library)
{
    if (library == nullptr)
        library = GetLevelComponentLibrary();
    CShipConfig* config = library != nullptr && ident != nullptr ? library->FindShipConfig(ident) : nullptr;
    // A design the front end would not launch (no hull, no engine) gives no ship rather than
    // one built on a missing definition.
    if (config == nullptr || !config->CanBuildShip())
        return false;
    const CHullDef* hull = config->GetHullDef();
    const int32_t enginePod = config->GetEnginePodIndex();
    const CComponentDef* engine = config->GetPodDef(enginePod);

    m_pConfig = config;
    m_pHull = hull;
    m_pEngine = static_cast<const CEngineDef*>(engine);
    m_pLoadout = std::make_unique<CShipLoadout>(config, library, this);
    m_pHullSprite.reset(new (std::nothrow) CSpriteInstance(&hull->m_bodySprite, m_header.m_drawPlane));
    if (m_pHullSprite)
    {
        m_pHullSprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
        m_pHullSprite->Show();
    }
    m_hullShown = true;
    // A new ship faces its angle from the first frame on.
    m_body.m_heading.SetFromAngle(m_body.m_angle);
    m_pLoadout->m_cargoHold.SetCapacity(config->m_hull, m_pLoadout->CountCargoPods());
    // The loadout has linked the hull slots now.
    if (const CHullSlot* slot = config->m_pods[enginePod].m_pHullSlot)
        m_engines.SetEngineOffset(slot->m_launchOffset);

    m_body.m_mass = m_pLoadout->GetTotalMass();
    m_body.m_velocityLimit = m_pLoadout->GetVelocityLimit();
    m_body.m_damping = m_pLoadout->GetInertialDampening();
    m_body.m_health = static_cast<int32_t>(hull->m_health);
    m_body.m_pCollisionShapes.reset();
    if (hull->m_pCollision)
    {
        std::unique_ptr<CCollisionShape> shapes = hull->m_pCollision->CloneList();
        if (shapes && shapes->IsCircle())
            m_body.m_radius = static_cast<CCollisionCircle*>(shapes.get())->GetRadius();
        if (shapes)
            shapes->SetPosition(m_body.m_position);
        m_body.m_pCollisionShapes = std::move(shapes);
    }

    m_pLoadout->m_shield.StartEffects(*this);
    m_engines.Setup(*this, *m_pLoadout, *m_pEngine);
    m_noSuckSound.Init(kNoSuckSound, 0.7f, false, false);
    return true;
}

float CPlayerShip::GetEffectiveRadius()
{
    if (m_pLoadout != nullptr && m_pLoadout->m_shield.m_raised)
        return m_pLoadout->m_shield.m_radius;
    return *GetRadius();
}

void CPlayerShip::Turn(bool left, bool right)
{
    if (left)
    {
        if (m_turnRate > 0)
            m_turnRate = 0;
        m_turnRate = std::max(m_turnRate - kTurnStep, -kMaxTurnRate);
        m_body.m_angle += static_cast<float>(m_turnRate);
    }
    else if (right)
    {
        if (m_turnRate < 0)
            m_turnRate = 0;
        m_turnRate = std::min(m_turnRate + kTurnStep, kMaxTurnRate);
        m_body.m_angle += static_cast<float>(m_turnRate);
    }
    else
    {
        m_turnRate = static_cast<int32_t>(static_cast<float>(m_turnRate) * 0.6f);
        m_body.m_angle += static_cast<float>(m_turnRate);
    }
    // Exactly 360 stays as it is.
    while (m_body.m_angle < 0.0f)
        m_body.m_angle += 360.0f;
    while (m_body.m_angle > 360.0f)
        m_body.m_angle -= 360.0f;
}

void CPlayerShip::UpdateControls()
{
    CGameContext& context = GetGameContext();
    CGameControls* controls = context.GetControls();
    CShipLoadout& loadout = *m_pLoadout;

    // A tutorial step may lock any of the controls; a locked one does nothing.
    CGameMissions* missions = context.GetMissionController();
    const auto enabled = [missions](ShipControl control) {
        return missions == nullptr || missions->IsControlEnabled(control);
    };

    if (!enabled(SHIP_CONTROL_STEERING))
    {
        loadout.SetThrust(false, false, false);
    }
    else
    {
        const CActionRead left = ReadAction(controls, GAME_ACTION_TURN_LEFT);
        const CActionRead right = ReadAction(controls, GAME_ACTION_TURN_RIGHT);
        Turn(left.m_down || left.m_held, right.m_down || right.m_held);

        const bool worldFrozen = *context.GetFrozenFlag();
        const CActionRead thrust = ReadAction(controls, GAME_ACTION_THRUST);
        const CActionRead reverse = ReadAction(controls, GAME_ACTION_REVERSE);
        if ((thrust.m_down || thrust.m_held) && !worldFrozen)
        {
            // A second press of thrust boosts; the escape pod never does.
            const bool boost = thrust.m_released && m_pConfig->m_storageSlot != 0;
            context.GetPlayState().m_boostUsed = boost;
            loadout.SetThrust(true, true, boost);
        }
        else if (reverse.m_down || reverse.m_held)
        {
            loadout.SetThrust(true, false, false);
        }
        else
        {
            loadout.SetThrust(false, false, false);
        }
    }

    const CActionRead fire1 = enabled(SHIP_CONTROL_FIRE1) ? ReadAction(controls, GAME_ACTION_FIRE1) : CActionRead();
    const CActionRead fire2 = enabled(SHIP_CONTROL_FIRE2) ? ReadAction(controls, GAME_ACTION_FIRE2) : CActionRead();
    loadout.SetGroup1Trigger(fire1.m_down, fire1.m_released, fire1.m_held);
    loadout.SetGroup2Trigger(fire2.m_down, fire2.m_released, fire2.m_held);

    bool tractor = enabled(SHIP_CONTROL_TRACTOR) && ReadAction(controls, GAME_ACTION_TRACTOR).Any();
    if (tractor && loadout.m_cargoHold.IsFull())
    {
        m_noSuckEmitter.Play(false, &m_body.m_position);
        tractor = false;
    }
    loadout.SetTractorBeam(tractor);

    // The station comes when called, but not to the final boss while it holds its node.
    if (enabled(SHIP_CONTROL_CALL_STATION) && ReadAction(controls, GAME_ACTION_CALL_STATION).m_down && !IsAtUnclearedFinalBoss())
        CallStation();
}

void CPlayerShip::CallStation()
{
    CGameContext& context = GetGameContext();
    if (CGameObject* station = FindGameObject(*context.GetStationId()))
    {
        GetShipInterface().SummonStation(*station, m_body.m_position);
        return;
    }
    // The station warped out of the node: the front end brings a new one in, except in the quick
    // and survival games, whose station (quick action's, when it has one) never comes back.
    CGameFlow* frontEnd = context.GetFrontEnd();
    if (*context.GetWarpState() == kStationWarpingOut && frontEnd != nullptr && !IsQuickGame() && !IsSurvivalGame())
        frontEnd->SummonStation();
}

void CPlayerShip::UpdateHud(CGameHud& hud)
{
    CShipLoadout& loadout = *m_pLoadout;
    hud.SetBarValue(HUD_BAR_HULL, static_cast<float>(m_pHull->m_health), static_cast<float>(m_body.m_health));
    hud.SetBarValue(HUD_BAR_ENERGY, loadout.m_generatorOutput, loadout.m_surplus);
    hud.SetBarValue(HUD_BAR_CARGO, static_cast<float>(loadout.m_cargoHold.m_capacity),
                    static_cast<float>(loadout.m_cargoHold.m_itemCount));
    const CShipShield& shield = loadout.m_shield;
    if (shield.m_capacity == 0.0f)
        hud.ShowBar(HUD_BAR_SHIELD, false);
    else
        hud.SetBarValue(HUD_BAR_SHIELD, shield.m_capacity, shield.m_energy);
    if (loadout.m_batteryCapacity > 0.0f)
    {
        hud.ShowBar(HUD_BAR_BATTERY, true);
        hud.SetBarValue(HUD_BAR_BATTERY, loadout.m_batteryCapacity, loadout.m_batteryEnergy);
    }
    else
    {
        hud.ShowBar(HUD_BAR_BATTERY, false);
    }
    // The ammunition icon: steady when a launcher ran dry, blinking when one runs low.
    if (loadout.m_ammoEmpty)
    {
        hud.ShowStationIcon(kHudAmmunitionIcon, true);
        hud.SetStationIconBlink(kHudAmmunitionIcon, false);
    }
    else if (loadout.m_ammoLow)
    {
        hud.SetStationIconBlink(kHudAmmunitionIcon, true);
    }
    else
    {
        hud.ShowStationIcon(kHudAmmunitionIcon, false);
        hud.SetStationIconBlink(kHudAmmunitionIcon, false);
    }
}

void CPlayerShip::Update()
{
    if (m_pLoadout == nullptr)
        return;
    CGameContext& context = GetGameContext();
    CShipLoadout& loadout = *m_pLoadout;
    CMissionState& mission = GetMissionState();

    // The queen's script lets her go at the freeze time; from then on she holds the ship.
    const uint32_t release = mission.m_finale.m_shipFreezeTime;
    if (release != 0 && context.GetGameTime() > release)
    {
        m_queenHold = true;
        mission.m_finale.m_shipFrozen = true;
    }

    CGameHud* hud = context.GetHud();
    const bool hudVisible = hud != nullptr && hud->IsVisible();
    if (hudVisible)
        UpdateHud(*hud);

    if (IsAtUnclearedFinalBoss())
        mission.m_alienChat.m_interdictorPresent = true;

    // A spiral mothership's field holds the shield down while it lives, except in the hidden
    // front-end game; a frozen ship keeps the shield as freezing left it.
    CShipShield& shield = loadout.m_shield;
    CGameFlow* frontEnd = context.GetFrontEnd();
    if (frontEnd != nullptr && frontEnd->GetFlags().m_playKind != 0)
        shield.Suppress(false);
    else if (!m_header.m_frozen)
        shield.Suppress(mission.m_alienChat.m_spiralPresent);
    else if (hudVisible && shield.m_raised)
        hud->ShowBar(HUD_BAR_SHIELD, true);
    if (IsSurvivalGame() && hudVisible && shield.m_raised)
        hud->ShowBar(HUD_BAR_SHIELD, true);

    if (m_header.m_frozen)
    {
        if (!m_resynced)
        {
            m_resynced = true;
            if (CGameControls* controls = context.GetControls())
                controls->Resync();
        }
        m_body.m_heading.SetFromAngle(m_body.m_angle);
        loadout.SetThrust(false, false, false);
        loadout.SetTractorBeam(false);
        loadout.SetGroup1Trigger(false, false, false);
        loadout.SetGroup2Trigger(false, false, false);
        loadout.UpdateEnergy();
        return;
    }
    m_resynced = false;

    if (m_deathTime != 0)
    {
        if (context.GetGameTime() > m_deathTime)
        {
            Die();
            return;
        }
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
        return;
    }

    UpdateControls();
    loadout.UpdateEnergy();

    CVector2 force = m_body.m_heading;
    loadout.ApplyThrust(force);
    m_body.AddForce(force);
}

bool CPlayerShip::Move()
{
    if (m_pLoadout == nullptr)
        return false;
    CShipLoadout& loadout = *m_pLoadout;
    if (IsSurvivalGame())
    {
        CPlayState& state = GetGameContext().GetPlayState();
        state.m_savedShipPosition = m_body.m_position;
        state.m_savedShipHeading = m_body.m_heading;
        state.m_savedShipVelocity = m_body.m_velocity;
    }
    if (m_header.m_frozen)
    {
        if (m_pHullSprite)
            m_pHullSprite->SetAngle(m_body.m_angle);
        loadout.FireWeaponGroups();
        return false;
    }
    if (GetAsteroidSector().m_nodeType == kGravityWellNode)
    {
        if (const CFlowGrid* grid = GetGameContext().GetFlowGrid())
        {
            CVector2 flow;
            m_body.AddForce(grid->Sample(flow, m_body.m_position) * kGravityWellPull);
        }
    }
    m_body.m_velocityLimit = loadout.GetVelocityLimit();
    if (loadout.m_boost)
        m_body.m_velocityLimit = static_cast<int32_t>(static_cast<float>(m_body.m_velocityLimit) * 1.5f);

    IntegrateBody(m_body);
    loadout.FireWeaponGroups();
    if (m_pHullSprite)
        m_pHullSprite->SetAngle(m_body.m_angle);
    if (m_body.m_pCollisionShapes)
        m_body.m_pCollisionShapes->SetPosition(m_body.m_position);
    if (m_hullShown)
        m_engines.Update(*this, loadout);
    return m_body.m_moved;
}

void CPlayerShip::PostMove()
{
    if (!m_pHullSprite)
        return;
    m_pHullSprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
    if (CRenderSprite* sprite = m_pHullSprite->GetRenderSprite())
    {
        sprite->m_colour = 0xFFFFFFFFu;
        sprite->m_scaleX = m_body.m_scale.x;
        sprite->m_scaleY = m_body.m_scale.y;
    }
}

void CPlayerShip::StartHullEffect(const char* name, const CVector2& position, CGameObject* owner) const
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr || name == nullptr || name[0] == '\0')
        return;
    const EmitterId emitter = effects->SpawnEffect(name, owner, true, false, false);
    if (emitter == kNoEmitter)
        return;
    effects->SetEmitterPosition(emitter, position);
    effects->StartEmitter(emitter);
}

void CPlayerShip::OnCollision(CGameObject& other)
{
    CShapeChain* mine = m_body.m_pCollisionShapes.get();
    CShapeChain* theirs = other.GetCollisionShapes();
    if (mine == nullptr || theirs == nullptr)
        return;
    CVector2 point;
    CVector2 normal;
    if (!mine->Collide(*theirs, point, normal, nullptr))
        return;
    CollideBodies(*this, other);
    other.OnCollisionResponse(*this, point, normal);
    if (m_body.m_health > 0 && m_pHull != nullptr)
        StartHullEffect(m_pHull->m_collisionContactEffect.c_str(), point, this);
}

bool CPlayerShip::Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount)
{
    CGameContext& context = GetGameContext();
    // Freezing and docking make the ship undamageable.
    if (m_body.m_health <= 0 || m_header.m_frozen || !m_header.m_spareFlag || m_pLoadout == nullptr ||
        context.GetPlayState().m_noDeath)
        return false;
    CMissionState& mission = GetMissionState();
    if (attacker != nullptr && attackerKind == OBJECT_KIND_ASTEROID)
    {
        const int32_t kind = attacker->GetConfiguration();
        if (kind == ASTEROID_WRECK_POD || kind == ASTEROID_DRIVE_POD || kind == ASTEROID_EQUIPMENT_POD)
            return false;
    }
    // The wounded queen's shot catches the ship and holds it for her scene.
    if (attacker != nullptr && attacker->GetHeader().m_team == TEAM_ENEMY && CurrentZone() == kFinalZone &&
        mission.m_finale.m_queenWounded && !m_queenHold && attackerKind == OBJECT_KIND_ENEMY_FIGHTER &&
        attacker->GetConfiguration() == kQueenFighterConfiguration)
    {
        m_queenHold = true;
        mission.m_finale.m_shipFrozen = true;
        return false;
    }
    if (m_queenHold || ZoneTime() < m_birthZoneTime)
        return false;

    if (damageKind == 2)
    {
        const int32_t node = GetAsteroidSector().m_nodeType;
        if (attackerKind == OBJECT_KIND_ASTEROID && node != kDangerNodeA && node != kDangerNodeB)
            return false;
        const int32_t zone = CurrentZone();
        if (attackerKind == OBJECT_KIND_WORM && zone > 0)
            amount *= zone + 1;
    }
    else if (damageKind == 0)
    {
        // A magma boss's arm, a boss's disc and a crushing mothership hit harder; every contact
        // then counts twice.
        if (attacker != nullptr)
            amount *= attacker->GetContactDamageScale();
        amount *= 2;
    }

    m_pLoadout->m_shield.Absorb(amount);

    if (mission.m_mode == MISSION_MODE_TUTORIAL && m_body.m_health - amount <= 1)
    {
        SoundHullAlarm();
        return false;
    }

    m_body.m_health -= amount;
    if (m_body.m_health > 0)
    {
        if (amount > 0)
            SoundHullAlarm();
        return false;
    }
    m_body.m_health = 0;
    m_deathTime = context.GetGameTime() + kDeathDelay;
    if (m_pHull != nullptr)
        StartHullEffect(m_pHull->m_deathEffect.c_str(), m_body.m_position, nullptr);
    // The pilot's record card loses the design, and its storage slot's record starts afresh.
    if (CGameWorld* world = context.GetZoneManager(); world != nullptr && m_pConfig != nullptr)
    {
        world->GetFleet().RetireDesign(m_pConfig->m_ident.c_str(), true);
        if (CShipSlotRecord* record = world->GetFleet().GetShipSlotRecord(m_pConfig->m_storageSlot))
            record->Clear();
    }
    return true;
}

void CPlayerShip::Die()
{
    if (m_pConfig != nullptr && m_pConfig->m_storageSlot > 1 && !IsSurvivalGame())
    {
        // Each pod record, empty ones too, leaves an equipment pod one time in three.
        for (int32_t i = 0; i < m_pConfig->m_numPods; ++i)
        {
            if (Random() % 3 != 1)
                continue;
            if (CAsteroid* pod = CreateAsteroid(false, ASTEROID_EQUIPMENT_POD, nullptr, &m_body.m_position))
                pod->SetSource(OBJECT_KIND_PLAYER_SHIP);
        }
    }
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
    // What the hold carried is lost with the ship: no pod hint any more.
    GetMissionState().m_podHint = false;
}

void CPlayerShip::SetActive(bool active)
{
    m_hullShown = active;
    if (!m_pHullSprite)
        return;
    if (active)
        m_pHullSprite->Show();
    else
        m_pHullSprite->Hide();
}

void CPlayerShip::SetFrozen(bool frozen)
{
    m_header.m_frozen = frozen;
    m_header.m_spareFlag = !frozen;
    if (m_pLoadout != nullptr)
        m_pLoadout->m_shield.Suppress(frozen);
    if (frozen)
    {
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
        m_engines.Stop();
    }
}

void CPlayerShip::SetDocked(int32_t mode)
{
    m_header.m_dockMode = mode;
    m_header.m_spareFlag = mode == 0;
    if (mode != 0)
    {
        m_body.m_velocity = CVector2();
        m_body.m_force = CVector2();
    }
    *GetGameContext().GetFrozenFlag() = mode != 0;
}

void CPlayerShip::DepositCargoKind()
{
    if (m_pLoadout == nullptr)
        return;
    CGameWorld* world = GetGameContext().GetZoneManager();
    CCargoHold& hold = m_pLoadout->m_cargoHold;
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        int32_t& load = hold.m_gems[kind];
        if (load == 0)
            continue;
        hold.m_itemCount -= load;
        const int32_t stock = world != nullptr ? world->GetEconomy().GetGemStock(kind) : kMaxGemStock;
        if (stock < kMaxGemStock)
            world->GetEconomy().SetGemStock(kind, std::min(stock + load, kMaxGemStock));
        load = 0;
        return;
    }
    for (int32_t* pods : {&hold.m_foundPods, &hold.m_salvagedPods})
    {
        if (*pods == 0)
            continue;
        hold.m_itemCount -= *pods;
        *pods = 0;
        return;
    }
    hold.m_unloading = false;
}

std::unique_ptr<CGameObject> ConstructPlayerShip(int32_t kind)
{
    if (kind != OBJECT_KIND_PLAYER_SHIP)
        return nullptr;
    return std::unique_ptr<CGameObject>(new (std::nothrow) CPlayerShip());
}
