#pragma once
// One playing instance of a sound effect, owned by an object or an effect. It refuses sounds
// far off screen, keeps a definition from starting more often than every 50 ms of game time,
// fades a sound that follows an object with its distance from the screen centre, and hands a
// stopped sound to the game's fading list rather than cutting it off.
#include <cstdint>

class CSfxDef;
class CVector2;

class CSfxEmitter
{
public:
    // Screen clipping lets sounds start up to this far beyond the left and top edges.
    static constexpr float kScreenClipMargin = 600.0f;
    static constexpr uint32_t kMinStartInterval = 50;
    static constexpr float kFullVolumeDistance = 300.0f;
    static constexpr float kSilentDistance = 1000.0f;

    CSfxEmitter() = default;
    CSfxEmitter(const CSfxEmitter&) = delete;
    CSfxEmitter& operator=(const CSfxEmitter&) = delete;
    ~CSfxEmitter();

    void SetSfx(CSfxDef* definition) { m_pDefinition = definition; }
    CSfxDef* GetSfx() const { return m_pDefinition; }

    // Plays with the definition's own loop setting. position may be null (no screen clip).
    void Play(bool startPaused, const CVector2* position);
    void PlayAt(bool looped, bool startPaused, const CVector2* position);
    // Per frame for a looped sound that follows an object.
    void UpdatePositional(const CVector2& position);
    // Restarts the sound from the beginning, or plays it anew when it has ended.
    void Replay(const CVector2* position);

    void Stop() { FadeOut(); }
    void FadeOut();
    void StopNow();

    int32_t GetChannel() const { return m_channel; }
    bool IsPlaying() const { return m_playing; }

    // The audio engine's end callback for the emitter's channel; user data is the emitter.
    static void OnChannelEnd(void* userData, int32_t channel);

private:
    // Takes the channel away from the emitter, leaving the sound to play on by itself.
    void DetachChannel();

    int32_t m_channel = -1;
    CSfxDef* m_pDefinition = nullptr;
    bool m_playing = false;
    // The channel's serial and loop setting as of the start of its sound.
    uint32_t m_channelSerial = 0;
    bool m_channelLooped = false;
};
