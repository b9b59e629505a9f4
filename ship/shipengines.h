#pragma once
// What the player ship's engines show and play: the engine's effect and a flickering flame sprite
// behind the engine pod while thrusting, small jets while reversing, and a sound each time a boost
// starts. The ship sets it up when it loads a design and places it from its move step while the
// hull shows; the escape pod has its own small effect, no flame and no jets.
#include <array>
#include <cstdint>
#include <memory>

#include "effectsinterface.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "vector2.h"

class CEngineDef;
class CGameObject;
class CShipLoadout;
class CSpriteInstance;

class CShipEngines
{
  public:
    static constexpr const char* kBoostSound = "data\\sfx\\engines\\engineBoost.wav";
    static constexpr const char* kPodEffect = "podEngine";
    static constexpr const char* kReverseEffect = "revEngine";
    static constexpr int32_t kNumJets = 4;
    // The flame flickers at most this often (ms of game time).
    static constexpr uint32_t kFlickerInterval = 35;
    static constexpr int32_t kFlameLayer = 8;

    CShipEngines();
    // Stops the effects and lets the boost sound fade out.
    ~CShipEngines();
    CShipEngines(const CShipEngines&) = delete;
    CShipEngines& operator=(const CShipEngines&) = delete;

    // Spawns the effects for the ship (not recyclable) and makes the flame sprite of the
    // engine. The loadout's design says whether the ship is the escape pod (storage slot 0)
    // and which jets its hull has.
    void Setup(CGameObject& ship, const CShipLoadout& loadout, const CEngineDef& engine);
    // Once per frame from the ship's move step while its hull shows.
    void Update(CGameObject& ship, const CShipLoadout& loadout);
    // The frozen ship: everything paused and the flame hidden.
    void Stop();

    // Where the engine pod sits: the launch offset of its hull slot.
    void SetEngineOffset(const CVector2& offset) { m_engineOffset = offset; }

    // For the ship's tests and the heads-up display of what runs.
    EmitterId GetMainEffect() const { return m_mainEffect; }
    EmitterId GetJet(int32_t jet) const { return m_jets[jet]; }
    const CSpriteInstance* GetFlame() const { return m_pFlame.get(); }
    float GetFlameScale() const { return m_flameScale; }
    int32_t GetJetLayout() const { return m_jetLayout; }
    bool HasPlayedBoostSound() const { return m_boostSoundPlayed; }

    // The jets a hull index has: their count, and each one's offset in the ship's frame and
    // its turn from the ship's angle in degrees. Hulls without jets give 0.
    struct CJet
    {
        CVector2 m_offset;
        float m_angle;
    };
    static int32_t GetJetLayout(int32_t hullIndex, const CJet*& jets);

  private:
    void PauseJets();
    void ReleaseEffects();

    CSfxDef m_boostSound;
    CSfxEmitter m_boostEmitter;
    EmitterId m_mainEffect = kNoEmitter;
    std::unique_ptr<CSpriteInstance> m_pFlame;
    const CEngineDef* m_pEngine = nullptr;
    CVector2 m_engineOffset;
    uint32_t m_nextFlicker = 0;
    float m_flameScale = 1.0f;
    bool m_flickerPhase = false;
    bool m_boostSoundPlayed = false;
    bool m_isPod = false;
    std::array<EmitterId, kNumJets> m_jets{};
    int32_t m_jetLayout = 0;
};
