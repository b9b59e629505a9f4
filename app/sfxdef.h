#pragma once
// A named sound effect: one wave sample loaded once and shared by name, its volume, and how it
// may play (looped, several at once, only near the screen). Effects, ships and enemies read
// theirs from data blocks; the front end sets its alarms up in code. The emitters that play a
// definition share its last start time, which keeps one sound from stacking up when many
// objects trigger it in the same moment.
#include <cstdint>

class CBlock;

class CSfxDef
{
public:
    static constexpr int32_t kMaxNameLength = 47;

    CSfxDef() = default;
    CSfxDef(const CSfxDef&) = delete;
    CSfxDef& operator=(const CSfxDef&) = delete;
    ~CSfxDef();

    // Sets the name (cut to 47 characters) and the play settings, then loads the sample.
    void Init(const char* name, float volume, bool loop, bool allowMultiple);
    // Reads sfxName, sfxVolume, allowMultipleSfx, loopSfx and screenClip and loads the sample;
    // a block without sfxName leaves the definition as it is. Missing keys keep their fields.
    void Read(const CBlock& block);
    void Load();
    void Unload();

    const char* GetName() const { return m_name; }
    int32_t GetSample() const { return m_sample; }
    float GetVolume() const { return m_volume; }
    bool IsLoaded() const { return m_loaded; }
    bool GetScreenClip() const { return m_screenClip; }
    bool GetAllowMultiple() const { return m_allowMultiple; }
    bool GetLoop() const { return m_loop; }
    uint32_t GetLastStart() const { return m_lastStart; }
    void SetLastStart(uint32_t gameTime) { m_lastStart = gameTime; }

private:
    void SetName(const char* name);

    char m_name[kMaxNameLength + 1] = {};
    int32_t m_sample = 0;
    uint32_t m_lastStart = 0;
    float m_volume = 1.0f;
    bool m_loaded = false;
    bool m_screenClip = true;
    bool m_allowMultiple = false;
    bool m_loop = false;
};

// True while the player's options switch the audio off; definitions then load nothing.
bool IsAudioDisabled();
