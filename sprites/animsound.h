// A sound item of a cinematic: one sample, started while its SET track is on, stopped when it
// goes off, panned and faded by its PAN and VOL tracks. A one-shot sample that ends while SET
// stays on starts again from its beginning at the next step.
//
// The item holds a channel only while its sound plays there: when the sound ends, or another
// sound takes the channel, the audio engine's end callback makes it forget the channel, so it
// never pans, fades or stops someone else's sound.
#pragma once

#include <cstdint>

#include "animitem.h"
#include "castrack.h"
#include "widestring.h"

class CByteReader;
class CFileBase;

class CAnimSound final : public CAnimItem
{
public:
    // Sample names are narrowed to at most this many characters.
    static constexpr size_t kMaxSamplePath = 260;
    // The priority of a cinematic's sounds on the audio channels.
    static constexpr int32_t kPriority = 1;

    CAnimSound() = default;
    ~CAnimSound() override;
    CAnimSound(const CAnimSound&) = delete;
    CAnimSound& operator=(const CAnimSound&) = delete;

    // Name, frame count, looped, then the PAN, VOL and SET tracks. Volumes are held to 0-1 and
    // pans to -1-1 as they are read.
    bool Read(CByteReader& reader);
    bool Write(CFileBase& file) const;

    // Loads the sample; false when the audio engine cannot load it (a missing or damaged file),
    // which fails the cinematic's bind. With the sound switched off the engine hands out no
    // sample and the item stays silent.
    bool Bind();
    // Stops the sound, lets go of the channel and releases the sample.
    void Unbind();

    // The audio engine's end callback: the sound on the channel has ended or been displaced.
    static void OnChannelEnd(void* userData, int32_t channel);

    const CWideString& GetName() const { return m_name; }
    void SetName(const CWideString& name) { m_name = name; }
    bool IsLooped() const { return m_looped; }
    void SetLooped(bool looped) { m_looped = looped; }
    bool IsPlaying() const { return m_playing; }
    int32_t GetChannel() const { return m_channel; }
    int32_t GetSample() const { return m_sample; }

    CCasTrack<CAnimFloatKey>& GetPans() { return m_pans; }
    CCasTrack<CAnimFloatKey>& GetVolumes() { return m_volumes; }
    CCasTrack<CAnimUIntKey>& GetSwitches() { return m_switches; }

private:
    void OnPlay() override;
    void ApplyKeys(bool stepping) override;
    void RewindTracks() override;
    void AdvanceTracks(uint32_t frame) override;
    uint32_t GetNextKeyFrame(uint32_t after) const override;
    // Detaches the item from its channel; with stop the sound stops too, otherwise (a one-shot
    // left to itself) it plays out.
    void ReleaseChannel(bool stop);

    CCasTrack<CAnimFloatKey> m_pans;
    CCasTrack<CAnimFloatKey> m_volumes;
    CCasTrack<CAnimUIntKey> m_switches;
    // Set from the step that switched the sound on until the step that switches it off.
    bool m_playing = false;
    int32_t m_sample = -1;
    int32_t m_channel = -1;
    bool m_looped = false;
    CWideString m_name;
};
