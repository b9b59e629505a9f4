/*
 * Drives one ship's engine effects: a main exhaust emitter and a flame sprite while thrusting, and
 * reverse jets placed by hull layout. Setup spawns the emitters from the loadout's design and must
 * come before Update; calling it again first stops the old emitters. Update runs each frame on the
 * loadout's thrust, reverse and boost flags. Thrust pauses the jets and shows a flickering flame,
 * reverse without thrust runs the hull's jets, and neither pauses everything. A pod (storage slot
 * 0) gets only the pod effect, a hidden flame and no jets.
 */
#include "shipengines.h"

#include <new>

#include "componentdefs.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "rendersprite.h"
#include "shipemitters.h"
#include "shiploadout.h"
#include "spriteinstance.h"

namespace
{
// Each jet is an offset in the ship's frame and a turn in degrees added to its angle; entries come
// in mirrored pairs, y and turn negated.
const CShipEngines::CJet kJets1[] = {{{2, -6}, -20}, {{2, 6}, 20}};
const CShipEngines::CJet kJets2[] = {{{2, -6}, -30}, {{2, 6}, 30}};
const CShipEngines::CJet kJets3[] = {{{-10, -14}, -30}, {{-10, 14}, 30}, {{8, -3}, -20}, {{8, 3}, 20}};
const CShipEngines::CJet kJets4[] = {{{-6, -20}, 0}, {{-6, 20}, 0}, {{8, -4}, -20}, {{8, 4}, 20}};

// Starts an emitter that is not running, and lets a paused one emit again.
void RunEmitter(CGameEffects& effects, EmitterId id)
{
    // A paused emitter still counts as running, so it is resumed through the manager's own
    // emitter; under another manager FindShipEmitter is null and no resume happens.
    if (!effects.IsEmitterRunning(id))
        effects.StartEmitter(id);
    else if (CEmitter* emitter = FindShipEmitter(id); emitter != nullptr && emitter->IsPaused())
        emitter->Resume();
}
} // namespace

// Hulls 1 to 4 have layouts; any other gets a null list and count 0, so Update pauses all of that
// ship's jets.
int32_t CShipEngines::GetJetLayout(int32_t hullIndex, const CJet*& jets)
{
    switch (hullIndex)
    {
    case 1:
        jets = kJets1;
        return 2;
    case 2:
        jets = kJets2;
        return 2;
    case 3:
        jets = kJets3;
        return 4;
    case 4:
        jets = kJets4;
        return 4;
    default:
        jets = nullptr;
        return 0;
    }
}

CShipEngines::CShipEngines()
{
    // Unspawned slots hold kNoEmitter, which every loop below skips.
    m_jets.fill(kNoEmitter);
}

CShipEngines::~CShipEngines()
{
    ReleaseEffects();
    m_boostEmitter.FadeOut();
}

void CShipEngines::ReleaseEffects()
{
    // Without a manager the ids are only forgotten, not stopped.
    if (CGameEffects* effects = GetGameContext().GetEffectManager())
    {
        if (m_mainEffect != kNoEmitter)
            effects->StopEmitter(m_mainEffect, false);
        for (EmitterId jet : m_jets)
            if (jet != kNoEmitter)
                effects->StopEmitter(jet, false);
    }
    m_mainEffect = kNoEmitter;
    m_jets.fill(kNoEmitter);
}

void CShipEngines::Setup(CGameObject& ship, const CShipLoadout& loadout, const CEngineDef& engine)
{
    // A ship that loads another design gives its old engine's effects back first.
    ReleaseEffects();
    m_pEngine = &engine;
    m_isPod = loadout.GetConfig()->m_storageSlot == 0;
    if (m_isPod)
    {
        m_mainEffect = SpawnShipEffect(kPodEffect, &ship);
        m_jetLayout = 0;
    }
    else
    {
        m_mainEffect = SpawnShipEffect(engine.m_engineEffect, &ship);
        // All jets are spawned whatever the hull; Update pauses those beyond the hull layout's
        // count.
        for (EmitterId& jet : m_jets)
            jet = SpawnShipEffect(kReverseEffect, &ship);
        m_jetLayout = loadout.GetConfig()->m_hull;
    }

    // If allocation fails the flame stays null, and every later use checks for that.
    m_pFlame.reset(new (std::nothrow) CSpriteInstance(&engine.m_engineSprite, kFlameLayer));
    if (m_pFlame)
    {
        m_pFlame->m_forceRotate = true;
        if (!m_isPod)
            m_pFlame->Show();
    }

    m_boostSound.Init(kBoostSound, 0.8f, false, false);
    m_boostEmitter.SetSfx(&m_boostSound);
    m_boostSoundPlayed = false;
}

void CShipEngines::PauseJets()
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    for (EmitterId jet : m_jets)
        if (effects != nullptr && jet != kNoEmitter)
            effects->PauseEmitter(jet);
}

void CShipEngines::Stop()
{
    if (CGameEffects* effects = GetGameContext().GetEffectManager(); effects != nullptr && m_mainEffect != kNoEmitter)
        effects->PauseEmitter(m_mainEffect);
    if (m_pFlame)
        m_pFlame->Hide();
    PauseJets();
}

void CShipEngines::Update(CGameObject& ship, const CShipLoadout& loadout)
{
    CGameContext& game = GetGameContext();
    CGameEffects* effects = game.GetEffectManager();
    const CPhysicsBody& body = ship.GetBody();

    // One boost sound per boost.
    if (!loadout.m_boost)
        m_boostSoundPlayed = false;
    else if (!m_boostSoundPlayed)
    {
        m_boostEmitter.Play(false, nullptr);
        m_boostSoundPlayed = true;
    }

    if (loadout.m_thrust)
    {
        PauseJets();
        const uint32_t now = game.GetGameTime();
        // Each kFlickerInterval of game time the scale alternates 1.0 and 0.5, or 1.5 and 0.75
        // while boosting.
        if (now > m_nextFlicker)
        {
            m_nextFlicker = now + kFlickerInterval;
            m_flameScale = m_flickerPhase ? 0.5f : 1.0f;
            m_flickerPhase = !m_flickerPhase;
            if (loadout.m_boost)
                m_flameScale *= 1.5f;
            if (m_pFlame && m_pFlame->GetRenderSprite() != nullptr)
            {
                m_pFlame->GetRenderSprite()->m_scaleX = m_flameScale;
                m_pFlame->GetRenderSprite()->m_scaleY = m_flameScale;
            }
        }
        if (m_pEngine != nullptr)
            PlaceShipEffect(m_mainEffect, ship, m_pEngine->m_engineEffectOffset + m_engineOffset, 180.0f);
        if (m_pFlame && m_pEngine != nullptr)
        {
            // The flame's near edge stays at the nozzle as it shrinks and grows.
            CVector2 at = m_pEngine->m_engineSpriteOffset + m_engineOffset;
            // For a 20-pixel-wide sprite at scale 0.5 the centre moves back 20 * 0.5 * 0.5 - 1 = 4
            // pixels.
            at.x -= static_cast<float>(m_pEngine->m_engineSprite.m_width) * 0.5f * m_flameScale - 1.0f;
            m_pFlame->SetPosition(ShipPoint(ship, at), m_flameScale, m_flameScale);
            m_pFlame->SetAngle(body.m_angle);
            if (!m_isPod)
                m_pFlame->Show();
        }
        if (effects != nullptr && m_mainEffect != kNoEmitter)
            RunEmitter(*effects, m_mainEffect);
        return;
    }

    if (effects != nullptr && m_mainEffect != kNoEmitter)
        effects->PauseEmitter(m_mainEffect);
    if (m_pFlame)
        m_pFlame->Hide();
    // Jets need reverse without thrust, a non-pod ship and a manager; in every other case they all
    // pause.
    if (!loadout.m_reverse || m_isPod || effects == nullptr)
    {
        PauseJets();
        return;
    }
    const CJet* layout = nullptr;
    const int32_t count = GetJetLayout(m_jetLayout, layout);
    for (int32_t i = 0; i < kNumJets; ++i)
    {
        const EmitterId jet = m_jets[i];
        if (jet == kNoEmitter)
            continue;
        // On hull 1 or 2 the layout has 2 entries, so every jet from index 2 up is paused instead
        // of placed.
        if (i >= count)
        {
            effects->PauseEmitter(jet);
            continue;
        }
        PlaceShipEffect(jet, ship, layout[i].m_offset, layout[i].m_angle);
        RunEmitter(*effects, jet);
    }
}
