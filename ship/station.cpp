/*
 * Runs the player's home station as a game object. Load reads each "STATION" block into the
 * composite body, animations, docking ports, sounds, turrets and engines, then sets health from
 * the fleet record and builds a brain holding the station AI and three behaviours. Each frame
 * Update feeds the HUD and the dock hint, handles a pending death or menu request, scans for
 * targets, runs turrets and brain, launches the player ship once the AI reports unloading done,
 * and may queue a warp. Move and PostMove integrate the body and place the sprites. SetDocked
 * switches the context's frozen and docked flags, and Damage scales hits by attacker, buys
 * emergency repairs with gems and may cost a turret.
 */
#include "station.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "blockfile.h"
#include "blocktree.h"
#include "brain.h"
#include "camera.h"
#include "collisionshape.h"
#include "console.h"
#include "datablocks.h"
#include "dataerror.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "objectbody.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "quadtree.h"
#include "random.h"
#include "stationai.h"
#include "stationapproachbehaviour.h"
#include "stationdockbehaviour.h"
#include "stationkeepclearbehaviour.h"
#include "textparse.h"
#include "turreteconomy.h"
#include "widestring.h"
#include "worldinterface.h"

namespace
{
// The flow mode asked of the front end for the station menu, and compared with the context's
// current mode before launching.
constexpr int32_t kStationMenuMode = 2;
// The warp states of the game (0 none): a boss node entered with its boss, the station warping
// in.
constexpr int32_t kWarpBossNode = 1;
constexpr int32_t kWarpStationIn = 3;
// Map node types that keep their own flow.
constexpr int32_t kDangerNodeA = 2;
constexpr int32_t kDangerNodeB = 5;
constexpr int32_t kGravityWellNode = 6;
// The tutorial's steps around docking, in which the station neither launches the ship nor asks
// for its menu by itself.
constexpr int32_t kFirstDockLesson = 2;
constexpr int32_t kLastDockLesson = 5;
constexpr int32_t kMenuLesson = 5;
// The last zone, whose drive pod the ship must fetch.
constexpr int32_t kFinalZone = 4;
// The heads-up display's bars and icons the station feeds.
constexpr int32_t kFirstGemBar = 5;
constexpr int32_t kFiringIcon = 1;
constexpr int32_t kDockHintIcon = 2;
// Port 0 leaves facing left, port 1 facing right.
constexpr int32_t kFirstPort = 0;
constexpr int32_t kSecondPort = 1;
constexpr float kFirstPortAngle = 180.0f;
constexpr float kSecondPortAngle = 0.0f;
// The body's parts the warps open and close: the bay petals.
constexpr int32_t kFirstPetal = 2;
constexpr int32_t kLastPetal = 5;
// Station turret loss picks among at most the economy's turret slots.
constexpr int32_t kMaxTurretLossCandidates = kStationTurretSlotCount;
constexpr int32_t kTurretLossDamage = 9999;
constexpr const char* kExplosionEffect = "stationExplosion";
constexpr const char* kContactEffect = "smallSparks";

// These helpers return null, 0 or no-op when the context has no zone manager, warp state or front
// end, so callers must cope with a missing world.
CGameEconomy* Economy()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? &world->GetEconomy() : nullptr;
}

CGameFleet* Fleet()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? &world->GetFleet() : nullptr;
}

int32_t CurrentZone()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? world->GetCurrentZone() : 0;
}

int32_t WarpState()
{
    const int32_t* state = GetGameContext().GetWarpState();
    return state != nullptr ? *state : 0;
}

void RequestGameFlowMode(int32_t mode)
{
    if (CGameFlow* frontEnd = GetGameContext().GetFrontEnd())
        frontEnd->SetMode(mode);
}

// An effect started at a place; none when the manager cannot make it.
void StartEffect(const char* name, CGameObject* owner, const CVector2& at)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr)
        return;
    // The emitter is placed before it starts; when the spawn fails nothing is placed or started.
    const EmitterId emitter = effects->SpawnEffect(name, owner, true, false, false);
    if (emitter == kNoEmitter)
        return;
    effects->SetEmitterPosition(emitter, at);
    effects->StartEmitter(emitter);
}

// A sound of the station file: loaded and bound to its emitter.
void ReadSound(const CBlock& block, const char* key, float volume, bool loop, CSfxDef& sound,
               CSfxEmitter& emitter)
{
    // A missing key leaves the sound unset; the constructor has already bound each emitter to its
    // sound, so only the definition needs filling here.
    char name[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString(key, name, sizeof(name)))
        return;
    sound.Init(name, volume, loop, false);
    emitter.SetSfx(&sound);
}

// A product of game numbers kept within an int: hits multiplied by the big rules cannot wrap.
int32_t ClampToInt(int64_t value)
{
    // For example, 3,000,000,000 becomes INT32_MAX and -3,000,000,000 becomes INT32_MIN.
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}
} // namespace

CStation::CStation() : CGameObject(OBJECT_KIND_STATION), m_superWeapon(*this)
{
    m_header.m_team = TEAM_PLAYER;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_STATION);
    // Each emitter is bound to its own sound member once, so later reads only need to initialise
    // the sound.
    m_tunnelEmitter.SetSfx(&m_tunnelSound);
    m_ambientEmitter.SetSfx(&m_ambientSound);
}

CStation::~CStation()
{
    // The ambient loop fades before the ports and brain are released.
    m_ambientEmitter.FadeOut();
    m_candidates.Clear();
    // The ports let go of the ship they carry or hold before anything else goes.
    m_ports.reset();
    m_portCount = 0;
    m_pAI = nullptr;
    m_pBrain.reset();
}

CDockingPort* CStation::GetPort(int32_t index) const
{
    // Null for a negative index or one at or past the port count.
    return index >= 0 && index < m_portCount ? &m_ports[index] : nullptr;
}

void CStation::Load(const char* fileName)
{
    // The creation time starts the delay after which the dock hint may blink.
    m_creationTime = GameTimeNow();
    // A null or empty name falls back to the default file; the name is kept so RefitTurrets can
    // read the same file again.
    m_fileName = fileName != nullptr && fileName[0] != '\0' ? fileName : kStationFile;
    const CDataFileScope scope(m_fileName.c_str());

    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(m_fileName.c_str(), text, starts))
        EndWithDataError("the station file cannot be read: no \"STATION\" block");
    bool read = false;
    // Every readable matching block is read in turn; each one rebuilds the ports, so the last
    // readable block decides them.
    for (starts.ResetCursor();; starts.Next())
    {
        const char16_t* start = nullptr;
        if (!starts.GetCurrent(start))
            break;
        // Only the first seven characters are compared, ignoring case.
        if (WideStrNICmp(start, u"STATION", 7) != 0)
            continue;
        CBlock* block = nullptr;
        if (!ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel))
        {
            // A block that does not parse is passed over; another may still give the station.
            if (g_pConsole != nullptr)
                g_pConsole->Print("%s: a \"STATION\" block that does not parse is skipped",
                                  m_fileName.c_str());
            continue;
        }
        ReadStationBlock(*block);
        // The block is freed right after reading, so nothing read from it may keep pointers into
        // it.
        FreeBlock(block);
        read = true;
    }
    if (!read)
        EndWithDataError("no readable \"STATION\" block");

    // The body takes mass, damping and velocity limit from the composite body only after every
    // block is read; the limit is truncated, so 12.9 becomes 12.
    m_body.m_mass = m_compositeBody.m_mass;
    m_body.m_damping = m_compositeBody.m_inertialDamping;
    m_body.m_velocityLimit = static_cast<int32_t>(m_compositeBody.m_velocityLimit);
    // Needs the composite body's health, which the blocks have just loaded.
    SetUpHealth();

    m_body.m_pCollisionShapes = m_compositeBody.TakeCollisionShapes();
    if (auto* root = CCollisionShape::FromChain(m_body.m_pCollisionShapes.get()))
    {
        // Only a circular root shape sets the radius; any other shape leaves it as it was.
        if (root->IsCircle())
            m_body.m_radius = static_cast<CCollisionCircle*>(root)->GetRadius();
        root->SetPosition(m_body.m_position);
    }

    // The dock behaviour goes first, so that it wins ties.
    m_pAI = nullptr;
    m_pBrain = std::make_unique<CBrain>();
    auto state = std::make_unique<CStationAI>(*this, *m_pBrain);
    m_pAI = state.get();
    // The brain owns the AI state from here; the raw pointer stays valid only as long as the brain
    // lives.
    m_pBrain->Init(std::move(state), nullptr, kBrainInterval);
    std::unique_ptr<CBehaviour> behaviours[] = {std::make_unique<CStationDockBehaviour>(),
                                                std::make_unique<CStationKeepClearBehaviour>(),
                                                std::make_unique<CStationApproachBehaviour>()};
    for (std::unique_ptr<CBehaviour>& behaviour : behaviours)
        m_pBrain->AddBehaviour(behaviour);
}

void CStation::ReadStationBlock(const CBlock& block)
{
    m_compositeBody.Load(block, *this);

    m_animSet.Load(RequireBlock(block, "Anims"), *this);
    m_animSet.Start(-1);

    const CBlock& ports = RequireBlock(block, "dockingPorts");
    // Without "numPorts" the count is the number of child blocks: three port children give three
    // ports.
    const int32_t count = ReadCount(ports, "numPorts", ports.GetNumChildren());
    if (count < kMinPorts)
        EndWithDataError("\"dockingPorts\" gives fewer than two ports in \"numPorts\"; the station launches "
                         "through ports 0 and 1");
    // The old array is freed and the count zeroed before allocating, so the count never describes
    // a freed array if the allocation fails.
    m_ports.reset();
    m_portCount = 0;
    m_ports = std::make_unique<CDockingPort[]>(static_cast<size_t>(count));
    m_portCount = count;
    // Ports are read from numbered blocks 0 to count-1, one per port.
    for (int32_t i = 0; i < count; ++i)
        m_ports[i].Load(RequireNumberedBlock(ports, "port", i), *this);

    ReadSound(block, "ambientSfx", kAmbientVolume, true, m_ambientSound, m_ambientEmitter);
    ReadSound(block, "tunnelSfx", kTunnelVolume, false, m_tunnelSound, m_tunnelEmitter);

    const CBlock* turrets = nullptr;
    // The turret group is optional; without it the turrets stay as they were.
    if (block.FindBlock("turretGroup", turrets))
        m_turrets.Load(*turrets, *this);

    // A missing range keeps the previous value.
    block.GetFloat("defensiveRange", m_defensiveRange);
    m_engines.Load(RequireBlock(block, "engines"), *this);
}

void CStation::SetUpHealth()
{
    CGameFleet* fleet = Fleet();
    int32_t stored = 0;
    int32_t maximum = 0;
    // The fleet's record is used unless there is no fleet, no record or a negative maximum.
    if (fleet == nullptr || !fleet->GetStationHealth(stored, maximum) || maximum < 0)
    {
        // A new game's station: the later the zone, the stronger it starts.
        const float health = static_cast<float>(m_compositeBody.m_health);
        // The maximum is the file's health times one plus the per-zone share times the zone, so
        // zone 0 gives exactly the file's health; the fleet is seeded with full health.
        maximum = static_cast<int32_t>(health + health * kHealthPerZone * static_cast<float>(CurrentZone()));
        m_body.m_health = maximum;
        if (fleet != nullptr)
            fleet->SetStationHealth(maximum, maximum);
    }
    else
    {
        m_body.m_health = stored;
    }
    m_loadedMaximum = maximum;

    // The hidden front-end game's station cannot fall.
    CGameFlow* frontEnd = GetGameContext().GetFrontEnd();
    // Only the composite body's health and the maxima change here; the current health keeps the
    // value set above.
    if (frontEnd != nullptr && frontEnd->GetFlags().m_playKind == 1)
    {
        m_compositeBody.m_health = kUnbreakableHealth;
        m_loadedMaximum = kUnbreakableHealth;
        if (fleet != nullptr)
            fleet->SetStationHealth(kUnbreakableHealth, kUnbreakableHealth);
    }
}

// The fleet's maximum wins when it holds a valid record; otherwise the one fixed at load time.
int32_t CStation::GetMaximumHealth() const
{
    int32_t health = 0;
    int32_t maximum = 0;
    CGameFleet* fleet = Fleet();
    if (fleet != nullptr && fleet->GetStationHealth(health, maximum) && maximum >= 0)
        return maximum;
    return m_loadedMaximum;
}

void CStation::StoreHealth(int32_t health)
{
    if (CGameFleet* fleet = Fleet())
        fleet->SetStationHealth(health, GetMaximumHealth());
}

// Unlike Load, a file that cannot be read leaves the turrets unchanged and ends nothing; the
// turrets are reloaded with the given part library.
void CStation::RefitTurrets(const CComponentLibrary* parts)
{
    if (m_fileName.empty())
        return;
    const CDataFileScope scope(m_fileName.c_str());
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(m_fileName.c_str(), text, starts))
        return;
    for (starts.ResetCursor();; starts.Next())
    {
        const char16_t* start = nullptr;
        if (!starts.GetCurrent(start))
            break;
        CBlock* block = nullptr;
        // Short-circuiting parses only chunks that start with "STATION"; blocks that do not parse
        // are passed over without a message.
        if (WideStrNICmp(start, u"STATION", 7) != 0 ||
            !ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel))
            continue;
        const CBlock* turrets = nullptr;
        if (block->FindBlock("turretGroup", turrets))
            m_turrets.Load(*turrets, *this, parts);
        FreeBlock(block);
    }
    // Reloaded turrets follow the station's active flag.
    m_turrets.SetVisible(m_header.m_active);
}

void CStation::UpdateHud()
{
    CGameHud* hud = GetGameContext().GetHud();
    if (hud == nullptr || !GetMissionState().m_permissions.m_stationHudAllowed)
        return;
    hud->ShowBar(HUD_BAR_STATION, true);
    hud->SetBarValue(HUD_BAR_STATION, static_cast<float>(GetMaximumHealth()),
                     static_cast<float>(m_body.m_health));
    CGameEconomy* economy = Economy();
    // Three gem kinds feed bars kFirstGemBar to kFirstGemBar+2, each scaled to the maximum stock;
    // with no economy they show empty.
    for (int32_t kind = 0; kind < 3; ++kind)
    {
        const auto bar = static_cast<HudBar>(kFirstGemBar + kind);
        hud->ShowBar(bar, true);
        hud->SetBarValue(bar, static_cast<float>(kMaxGemStock),
                         static_cast<float>(economy != nullptr ? economy->GetGemStock(kind) : 0));
    }
}

void CStation::UpdateDockHint()
{
    CGameContext& context = GetGameContext();
    CGameHud* hud = context.GetHud();
    const CMissionState& mission = GetMissionState();
    // Hidden or disallowed hints hide the icon and clear the blink flag, so a stale blink does not
    // remain.
    if (hud == nullptr || !hud->IsVisible() || !mission.m_permissions.m_stationIconHints)
    {
        if (hud != nullptr)
            hud->ShowStationIcon(kDockHintIcon, false);
        m_dockHintBlinking = false;
        return;
    }

    // Away from the final boss node, the icon blinks once the delay since creation has passed.
    bool blink = !context.GetPlayState().m_finalBossNode && GameTimeNow() - m_creationTime > kDockHintDelay;
    CGameWorld* world = context.GetZoneManager();
    if (!blink && world != nullptr)
    {
        CGameNodes& nodes = world->GetNodes();
        const int32_t node = nodes.GetCurrentNode();
        const int32_t zone = world->GetCurrentZone();
        const CZoneProgress* progress = world->GetZoneProgress(zone);
        // At the boss node once its boss is beaten: time to go on.
        if (node == nodes.GetBossNode() && node >= 0 && progress != nullptr && progress->m_cleared)
            blink = true;
        // At the alien station once its first story chat has played, unless the story waits for
        // what the player has still to do there.
        if (!blink && node == nodes.GetFirstAlienNode() && node >= 0 && zone >= 0 && zone < kCampaignZones)
        {
            // Zone z uses alien chats 2z and 2z+1: zone 1 checks chats 2 and 3, and the second
            // index is checked against the table's size.
            const bool first = mission.m_alienStation.m_alienChatDone[2 * zone];
            const bool second =
                2 * zone + 1 < kAlienStationChats && mission.m_alienStation.m_alienChatDone[2 * zone + 1];
            bool waiting = false;
            // The story waits only in zones 0 to 3, after more than one visit, with the first chat
            // played and the second not.
            if (zone <= 3 && progress != nullptr && progress->m_alienVisits > 1 && first && !second)
            {
                CGameEconomy* economy = Economy();
                // Zone 0 waits for a friendly alien; later zones wait on a finished trade.
                waiting = zone == 0 ? economy != nullptr && economy->GetFriendlyAlienCount() >= 1
                                    : progress->m_tradeDone;
            }
            blink = first && !waiting;
        }
    }
    hud->ShowStationIcon(kDockHintIcon, true);
    hud->SetStationIconBlink(kDockHintIcon, blink);
    m_dockHintBlinking = blink;
}

void CStation::ScanForTargets()
{
    m_lastScanTime = GameTimeNow();
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        m_candidates.Clear();
    else
        tree->GetObjectIdsInRadius(m_body.m_position, m_defensiveRange, m_candidates, true, true);
    // Gone objects, stations and the player ship are no targets.
    int32_t left = m_candidates.GetCount();
    // The walk is bounded by the count taken beforehand; Next is called only for kept items, since
    // a removed item moves the cursor on.
    m_candidates.First();
    while (left-- > 0)
    {
        const CGameObject* object = FindGameObject(ItemToObjectId(m_candidates.GetCurrent()));
        if (object == nullptr || object->GetKind() == OBJECT_KIND_STATION ||
            object->GetKind() == OBJECT_KIND_PLAYER_SHIP)
            m_candidates.RemoveAtCursor();
        else
            m_candidates.Next();
    }
    // Turrets choose from the filtered list.
    m_turrets.SelectTargets(*this, m_candidates, false);
}

void CStation::Update()
{
    CGameContext& context = GetGameContext();
    const uint32_t now = GameTimeNow();
    UpdateHud();
    // Docked or inactive, the station only feeds the HUD and fades its ambient sound.
    if (m_header.m_dockMode != 0 || !m_header.m_active)
    {
        m_ambientEmitter.FadeOut();
        return;
    }
    if (m_superWeapon.IsActive())
        m_superWeapon.Update();
    UpdateDockHint();

    // A pending death holds the station still each frame and ends with Die once the delay has
    // strictly passed.
    if (m_deathTime != 0)
    {
        if (m_deathTime < now)
        {
            Die();
        }
        else
        {
            m_body.m_force = CVector2();
            m_body.m_velocity = CVector2();
        }
        return;
    }

    // The request is consumed once. Outside the station's warp in, this frame ends here, and in
    // the menu lesson no menu is asked for.
    if (m_stationMenuRequest)
    {
        m_stationMenuRequest = false;
        // While it warps in the player comes out at its end instead.
        if (WarpState() != kWarpStationIn)
        {
            if (GetMissionState().m_tutorialStep != kMenuLesson)
            {
                RequestGameFlowMode(kStationMenuMode);
                m_ambientEmitter.FadeOut();
            }
            return;
        }
    }

    m_ambientEmitter.UpdatePositional(m_body.m_position);
    // Unsigned subtraction keeps the interval check correct across timer wraparound.
    if (now - m_lastScanTime > kTargetScanInterval)
        ScanForTargets();
    const bool fired = m_turrets.Update(*this);
    if (CGameHud* hud = context.GetHud())
        hud->ShowStationIcon(kFiringIcon, fired);
    if (m_pBrain)
        m_pBrain->Update();
    // Launches are tried only once the AI reports unloading done.
    if (m_pAI != nullptr && m_pAI->m_unloadingDone)
        RunLaunches();
    WarpOutIfDue();
}

void CStation::RunLaunches()
{
    if (CGameFleet* fleet = Fleet())
        fleet->RankDesigns();
    const CMissionState& mission = GetMissionState();
    const int32_t step = mission.m_tutorialStep;
    bool launched = false;
    // Normal launches wait outside the dock lessons (steps 2 to 5), with the mission not complete
    // and no chat showing.
    if (!(step >= kFirstDockLesson && step <= kLastDockLesson) && mission.m_mode != MISSION_MODE_COMPLETE &&
        mission.m_chatId == kNoChat)
    {
        // The deadline is set at the first attempt and cleared only on a successful launch, so
        // blocked ports wait at most kLaunchPatience.
        if (m_launchDeadline == 0)
            m_launchDeadline = GameTimeNow() + kLaunchPatience;
        if (LaunchPlayerShip())
        {
            m_launchDeadline = 0;
            launched = true;
        }
    }
    // The ship has already been handed to a port when the normal launch went; a second request
    // would queue it twice.
    if (!launched && IsDirectLaunchDue())
        LaunchDirectly();
}

bool CStation::IsDirectLaunchDue()
{
    const CMissionState& mission = GetMissionState();
    // In the final zone, a created but undelivered drive pod sends the ship out whatever the
    // mission mode.
    if (CurrentZone() == kFinalZone && mission.m_bossChat.m_drivePodCreated &&
        !mission.m_bossChat.m_drivePodDelivered)
        return true;
    if (mission.m_mode != MISSION_MODE_COMPLETE)
        return false;
    CGameWorld* world = GetGameContext().GetZoneManager();
    // Once the mission is complete, the ship goes out directly only when node 0's update has
    // resources and the script's sub-state is 0.
    return world != nullptr && world->GetNodes().UpdateHasResources(0) && mission.m_script.m_subState == 0;
}

void CStation::LaunchDirectly()
{
    // The ship's cargo is deposited, then it is placed at the station's centre facing angle 0 and
    // sent through port 0; the launch phase and deadline are left as they are.
    auto* ship = dynamic_cast<CPlayerShip*>(FindPlayerShipObject());
    if (ship == nullptr || m_portCount == 0)
        return;
    ship->DepositCargoKind();
    ship->GetPosition() = m_body.m_position;
    ship->GetBody().m_previousPosition = m_body.m_position;
    ship->GetAngle() = 0.0f;
    // A refused launch leaves the AI and the camera untouched.
    if (!m_ports[kFirstPort].RequestLaunch(*ship, true, nullptr, nullptr))
        return;
    if (m_pAI != nullptr)
    {
        m_pAI->m_mode = STATION_AI_IDLE;
        m_pAI->m_unloadingDone = false;
    }
    if (CCamera* camera = GetGameContext().GetCamera())
        camera->Follow(ship->GetId(), true);
}

bool CStation::SendShipOut(CGameObject& ship, int32_t port, float angle)
{
    // An out-of-range port returns false before the ship is moved.
    CDockingPort* gate = GetPort(port);
    if (gate == nullptr)
        return false;
    // The previous position is set too, so the body records no jump from the ship's old place.
    ship.GetPosition() = m_body.m_position;
    ship.GetBody().m_previousPosition = m_body.m_position;
    ship.GetAngle() = angle;
    if (!gate->RequestLaunch(ship, true, nullptr, nullptr))
        return false;
    AfterLaunch(ship);
    return true;
}

void CStation::AfterLaunch(CGameObject& ship)
{
    if (m_pAI != nullptr)
    {
        m_pAI->m_mode = STATION_AI_IDLE;
        m_pAI->m_unloadingDone = false;
    }
    if (CCamera* camera = GetGameContext().GetCamera())
        camera->Follow(ship.GetId(), true);
    // The next launch starts over by asking for the menu.
    m_launchPhase = STATION_LAUNCH_IDLE;
}

bool CStation::IsPortClear(int32_t port, const CGameObject& ship)
{
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return true;
    // The entrance is the station's position plus the port's catchment offset; the port index must
    // be below the port count.
    const CVector2 entrance = m_body.m_position + m_ports[port].GetCatchment();
    CPtrList near;
    tree->GetObjectsInRadius(entrance, kPortClearance, near, true, true);
    bool clear = true;
    // Anything but a station or this ship blocks the port; a pushed asteroid still blocks it this
    // time.
    const auto check = [this, &ship, &clear](CGameObject* object) {
        // The ship waiting inside to go out is not in its own way.
        if (object->GetKind() == OBJECT_KIND_STATION || object == &ship)
            return;
        if (object->GetKind() == OBJECT_KIND_ASTEROID)
        {
            // Pushed out of the way, straight away from the station.
            CVector2 away = object->GetPosition() - m_body.m_position;
            // An asteroid exactly at the centre gets no direction and so no push.
            if (away.Length() > 0.0f)
                away = away / away.Length();
            object->GetBody().AddForce(away * kPortPush);
            IntegrateBody(object->GetBody());
        }
        clear = false;
    };
    ForEachListedObject(near, check);
    return clear;
}

bool CStation::LaunchPlayerShip()
{
    // From idle, the menu is asked for and false returned unless the flow is already in menu mode;
    // in the menu phase this always returns false.
    if (m_launchPhase == STATION_LAUNCH_IDLE)
    {
        if (GetGameContext().GetGameFlowMode() != kStationMenuMode)
        {
            RequestGameFlowMode(kStationMenuMode);
            m_launchPhase = STATION_LAUNCH_MENU;
            return false;
        }
    }
    else if (m_launchPhase == STATION_LAUNCH_MENU)
    {
        return false;
    }

    CGameObject* ship = FindPlayerShipObject();
    if (ship == nullptr || m_portCount < kMinPorts)
        return false;
    CGameFlow* frontEnd = GetGameContext().GetFrontEnd();
    const bool secondPortWanted = frontEnd != nullptr && frontEnd->GetFlags().m_secondPort;
    // With no nearby targets the ports are not checked at all.
    if (m_candidates.IsEmpty())
    {
        if (secondPortWanted)
            return SendShipOut(*ship, kSecondPort, kSecondPortAngle);
        return SendShipOut(*ship, kFirstPort, kFirstPortAngle);
    }

    bool firstFree = false;
    bool secondFree = false;
    const uint32_t now = GameTimeNow();
    for (int32_t i = 0; i < m_portCount; ++i)
    {
        // A port kept blocked is used anyway once the deadline has passed.
        const bool usable = IsPortClear(i, *ship) || now > m_launchDeadline;
        if (!usable)
            continue;
        // Only ports 0 and 1 are used for the launch; any other free port counts as port 0.
        if (i == kSecondPort)
            secondFree = true;
        else
            firstFree = true;
    }
    if (!firstFree && !secondFree)
        return false;
    // Port 1 is used only when wanted and free; in every other case the ship goes through port 0.
    if (secondPortWanted && secondFree)
        return SendShipOut(*ship, kSecondPort, kSecondPortAngle);
    return SendShipOut(*ship, kFirstPort, kFirstPortAngle);
}

void CStation::WarpOutIfDue()
{
    // Only in the boss-node warp state, with ports present and the station not docked.
    if (WarpState() != kWarpBossNode || m_portCount == 0 || m_header.m_dockMode != 0)
        return;
    CGameObject* ship = FindPlayerShipObject();
    if (ship == nullptr || ship->GetHeader().m_frozen)
        return;
    // Every port must be closed before the station warps.
    for (int32_t i = 0; i < m_portCount; ++i)
        if (m_ports[i].GetState() != PORT_CLOSED)
            return;
    // Docking in mode 1 during this warp leaves the world unfrozen.
    SetDocked(1);
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->AddWarp(GetId());
}

bool CStation::Move()
{
    // The force is taken before integration so the engines see what drove this step.
    const CVector2 force = m_body.m_force;
    IntegrateBody(m_body);
    m_engines.Update(*this, force);
    if (m_body.m_pCollisionShapes)
        m_body.m_pCollisionShapes->SetPosition(m_body.m_position);
    if (m_header.m_active)
    {
        if (!m_superWeapon.HasFired())
            m_animSet.Update(*this);
        for (int32_t i = 0; i < m_portCount; ++i)
            m_ports[i].Update(m_body.m_position, m_body.m_angle, *this);
    }
    m_compositeBody.Update(*this);
    // The station never reports a removal from Move.
    return false;
}

void CStation::PostMove()
{
    if (!m_header.m_active)
        return;
    if (CSpriteInstance* body = m_compositeBody.GetBodySprite())
        body->SetPosition(m_body.m_position, 1.0f, 1.0f);
    m_turrets.PlaceTurrets(*this, nullptr, 0);
    if (m_superWeapon.IsActive())
    {
        if (CTurret* rider = m_turrets.GetTurret(0))
        {
            // The turret rides on the shot itself: its offset on the station is taken back off.
            CSpriteInstance& sprite = rider->m_sprite;
            const CVector2& shot = m_superWeapon.GetShotPosition();
            // For a relatively placed sprite the offset is subtracted, so adding it back puts the
            // turret on the shot.
            sprite.SetPosition(sprite.m_relativePosition ? shot - sprite.m_offset : shot, 1.0f, 1.0f);
        }
    }
}

void CStation::SetActive(bool active)
{
    m_header.m_active = active;
    m_compositeBody.SetVisible(active);
    m_animSet.SetVisible(active && !m_superWeapon.HasFired());
    m_turrets.SetVisible(active);
    // The flares follow the active flag; the warps turn them on once the station has arrived.
    m_engines.SetEnginesOff(active);
}

void CStation::SetDocked(int32_t mode)
{
    CGameContext& context = GetGameContext();
    m_header.m_dockMode = mode;
    if (mode == 0)
    {
        // The flag set here is the one Damage requires, so the station takes hits only while
        // undocked.
        m_header.m_spareFlag = true;
        m_engines.SetEnginesOff(false);
        // Docked without a ship: the player comes out through the station menu.
        if (FindPlayerShipObject() == nullptr)
            m_stationMenuRequest = true;
        *context.GetFrozenFlag() = false;
        *context.GetDockedFlag() = false;
        return;
    }
    m_header.m_spareFlag = false;
    m_body.m_velocity = CVector2();
    m_body.m_force = CVector2();
    m_engines.SetEnginesOff(true);
    // Arriving with its warp in, or leaving a boss node, the station does not stop the world.
    const int32_t warp = WarpState();
    // Warp 3 with mode 2 and warp 1 with mode 1 leave the world running; any other pairing, such
    // as warp 0 with mode 1, freezes it.
    if (!((warp == kWarpStationIn && mode == 2) || (warp == kWarpBossNode && mode == 1)))
        *context.GetFrozenFlag() = true;
    *context.GetDockedFlag() = true;
    // The tunnel sound plays at the station on every docking.
    m_tunnelEmitter.Play(false, &m_body.m_position);
}

bool CStation::AffectsFlowField()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    if (world == nullptr)
        return true;
    CGameNodes& nodes = world->GetNodes();
    const int32_t type = nodes.GetNodeType(nodes.GetCurrentNode());
    // Node types 2, 5 and 6 keep their own flow; with no world the station always counts.
    return type != kDangerNodeA && type != kDangerNodeB && type != kGravityWellNode;
}

void CStation::Summon(const CVector2& position)
{
    const uint32_t now = GameTimeNow();
    // The first call is always taken: a game's clock starts at 0, and a call in its first quarter
    // second is no repeat of anything.
    if (m_pAI == nullptr || (m_summoned && now - m_lastSummonTime <= kSummonInterval))
        return;
    // Calls within kSummonInterval of the last taken one are dropped; without a station AI nothing
    // is taken and no time is recorded.
    m_pAI->Summon(position);
    m_lastSummonTime = now;
    m_summoned = true;
}

void CStation::OnCollision(CGameObject& other)
{
    CVector2 point;
    if (!RespondToContact(*this, other, point))
        return;
    // Sparks show only while the station still has health.
    if (m_body.m_health > 0)
        StartEffect(kContactEffect, this, point);
}

namespace
{
// The front end's major alarm, while the station's bar warns.
void SoundStationAlarm()
{
    CGameContext& context = GetGameContext();
    CGameHud* hud = context.GetHud();
    CGameFlow* frontEnd = context.GetFrontEnd();
    // The alarm sounds only while the station's bar is flashing.
    if (hud != nullptr && frontEnd != nullptr && hud->IsBarFlashing(HUD_BAR_STATION))
        frontEnd->PlayAlarm(FLOW_ALARM_STATION);
}
} // namespace

bool CStation::Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind, int32_t amount)
{
    // Docked or warping, the station takes no hits.
    if (m_body.m_health <= 0 || !m_header.m_spareFlag)
        return false;
    int64_t hit = amount;
    // A non-zero damage kind halves and adds one: 9 becomes 5, and even 0 or 1 becomes 1.
    // Multiplied hits are 64-bit so they cannot wrap.
    if (damageKind != 0)
        hit = hit / 2 + 1;
    else if (attackerKind == OBJECT_KIND_MAGMA_BOSS && attacker != nullptr &&
             attacker->GetContactDamageScale() != 1)
        hit *= 50; // the magma boss's arms crush what they touch
    else if (attackerKind == OBJECT_KIND_BOSS_DISC)
        hit *= 20;
    else if (attackerKind == OBJECT_KIND_ENEMY_MOTHERSHIP && attacker != nullptr &&
             attacker->GetConfiguration() == MOTHERSHIP_CONFIG_CRUSHER)
        hit *= 2;

    // A tutorial hit that would leave 1 or less is refused entirely, not partly applied: at 5
    // health a hit of 4 is refused.
    if (GetMissionState().m_mode == MISSION_MODE_TUTORIAL && m_body.m_health - hit <= 1)
    {
        // The tutorial's station cannot fall: only the alarm sounds.
        SoundStationAlarm();
        return false;
    }

    // The subtraction is done in 64 bits and clamped back into an int.
    m_body.m_health = ClampToInt(m_body.m_health - hit);
    if (m_body.m_health <= 0)
    {
        m_body.m_health = 0;
        // Update holds the station still until this time and then removes it.
        m_deathTime = GameTimeNow() + kDeathDelay;
        StartEffect(kExplosionEffect, nullptr, m_body.m_position);
        if (CCamera* camera = GetGameContext().GetCamera())
            camera->Follow(GetId(), false);
        return true;
    }

    SoundStationAlarm();
    const int32_t maximum = GetMaximumHealth();
    // Below the repair share of the maximum, a repair is bought and a turret may be lost.
    if (maximum > 0 && static_cast<float>(m_body.m_health) / static_cast<float>(maximum) < kRepairShare)
    {
        BuyEmergencyRepair();
        MaybeLoseTurret();
    }
    return false;
}

void CStation::BuyEmergencyRepair()
{
    const int32_t maximum = GetMaximumHealth();
    // The request is a tenth of the health missing up to the threshold, at least 1: with a
    // threshold of 500 and 300 left, 200 missing asks for 20.
    int32_t wanted = static_cast<int32_t>(kRepairShare * static_cast<float>(maximum)) - m_body.m_health;
    wanted = std::max(1, static_cast<int32_t>(static_cast<float>(wanted) * 0.1f));
    CGameEconomy* economy = Economy();
    // The economy may pay less than asked; the repaired health is capped at the maximum and
    // written back to the fleet.
    const int32_t paid = economy != nullptr ? economy->PayGems(wanted) : 0;
    const int64_t repaired =
        static_cast<int64_t>(m_body.m_health) + static_cast<int64_t>(paid) * kHealthPerGemUnit;
    m_body.m_health = static_cast<int32_t>(std::min<int64_t>(repaired, maximum));
    StoreHealth(m_body.m_health);
}

void CStation::MaybeLoseTurret()
{
    // A turret is lost only when the random draw modulo the odds is exactly 1, the station is on
    // screen and the loss interval has passed.
    if (Random() % kTurretLossOdds != 1)
        return;
    const uint32_t now = GameTimeNow();
    if (!GetGameContext().IsOnScreen(m_body.m_position, m_body.m_radius) ||
        now - m_lastTurretLossTime <= kTurretLossInterval)
        return;
    m_lastTurretLossTime = now;
    int32_t candidates[kMaxTurretLossCandidates] = {};
    int32_t count = 0;
    // Up to the slot count of enabled turrets with health left become candidates.
    for (int32_t i = 0; i < m_turrets.GetTurretCount() && count < kMaxTurretLossCandidates; ++i)
    {
        const CTurret* turret = m_turrets.GetTurret(i);
        if (!turret->m_disabled && turret->m_health > 0)
            candidates[count++] = i;
    }
    if (count == 0)
        return;
    // A single candidate is taken without another random draw.
    const int32_t lost = count == 1 ? candidates[0] : candidates[Random() % count];
    m_turrets.Damage(*this, kTurretLossDamage, false, lost);
    // The turret index doubles as the fleet's slot index, whose turret is marked unbuilt.
    if (CGameFleet* fleet = Fleet())
        if (CStationTurretSlot* slot = fleet->GetTurretSlot(lost))
            slot->m_built = false;
}

void CStation::Die()
{
    m_ambientEmitter.FadeOut();
    // Deletion is only queued with the object manager; without one the station stays.
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

void CStation::SetPartsFrame(int32_t frame)
{
    // Parts 2 to 5 get the same frame; missing parts or sprites are skipped.
    for (int32_t i = kFirstPetal; i <= kLastPetal; ++i)
        if (CCompositePart* part = m_compositeBody.GetPart(i))
            if (CRenderSprite* sprite = part->m_sprite.GetRenderSprite())
                sprite->m_frame = frame;
}

void CStation::AnimateParts(bool forwards, float playRate)
{
    for (int32_t i = kFirstPetal; i <= kLastPetal; ++i)
    {
        if (CCompositePart* part = m_compositeBody.GetPart(i))
        {
            // The arrays' frames run from open (0) to folded (15): opening runs them down.
            part->m_sprite.m_forwards = !forwards;
            part->m_sprite.m_looping = false;
            // The rate is clamped to 0–1000 before truncation to int16, so it always fits.
            part->m_sprite.m_playRate = static_cast<int16_t>(std::min(std::max(playRate, 0.0f), 1000.0f));
        }
    }
}

std::unique_ptr<CGameObject> ConstructStation(int32_t kind)
{
    // Any other kind gives null, as does a failed allocation through nothrow new.
    if (kind != OBJECT_KIND_STATION)
        return nullptr;
    return std::unique_ptr<CGameObject>(new (std::nothrow) CStation());
}

void RefitStationInPlay()
{
    // The station is found through the context's station id; any object that is not a station is
    // ignored.
    if (auto* station = dynamic_cast<CStation*>(FindGameObject(*GetGameContext().GetStationId())))
        station->RefitTurrets();
}
