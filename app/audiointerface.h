#pragma once
// The part of the audio engine that the code below it uses: samples by name and channels with
// volume, pan, restart and stop and an end callback each (sound effects, fades, cinematics, the
// station's warp), spoken lines on the voice stream (cinematics, chats, alert boxes), and the
// engine's restart (the debug console). The application's audio object is this engine; a test can put its own in
// place with SetAudioInterface.
#include <cstdint>

// Called by the engine when a channel's sound ends by itself (or is taken over by a sound of
// higher priority), with the user data given when it started and the channel index.
using ChannelEndCallback = void (*)(void* userData, int32_t channel);

class CAudioInterface
{
public:
    virtual ~CAudioInterface() = default;

    // Finds a loaded sample by name (any letter case) and adds a reference, or loads it.
    // False, with a handle of -1, when audio is off or the file cannot be loaded.
    virtual bool LoadSample(const char* name, int32_t& outSample) = 0;
    // Drops one reference; the sample is freed at zero.
    virtual void ReleaseSample(int32_t sample) = 0;
    // Frequency 0 keeps the sample's own. The channel index is written only on success.
    virtual bool PlaySample(int32_t sample, int32_t priority, uint32_t frequency, float volume,
                            float pan, bool startPaused, bool looped, ChannelEndCallback callback,
                            void* userData, int32_t& outChannel) = 0;
    // Replaces the channel's end callback; a null callback detaches the sound from its owner.
    virtual void SetChannelEndCallback(int32_t channel, ChannelEndCallback callback,
                                       void* userData) = 0;
    // Channel -1 is ignored.
    virtual void StopChannel(int32_t channel) = 0;
    // Stops every playing channel at once.
    virtual void StopAllChannels() = 0;
    // Rewinds and plays again; false when the channel holds no sound.
    virtual bool RestartChannel(int32_t channel) = 0;
    // False when the channel holds no sound.
    virtual bool SetChannelVolume(int32_t channel, float volume) = 0;
    virtual float GetChannelVolume(int32_t channel) = 0;
    // Pan -1 (left) to 1 (right); channel -1 is ignored.
    virtual void SetChannelPan(int32_t channel, float pan) = 0;
    // Changes every time the channel starts another sound. Whoever keeps a channel index
    // beyond the call that started it (the fading list) keeps the serial too, so that it
    // never touches a later sound that happens to get the same channel.
    virtual uint32_t GetChannelSerial(int32_t channel) = 0;

    // Plays an ogg file of spoken dialogue on the voice stream; nothing while audio is off.
    virtual void PlayVoice(const char* fileName) = 0;
    // Stops the voice stream at once.
    virtual void StopVoice() = 0;
    // Ends the spoken line: what the stream has already written plays out, then silence.
    virtual void EndVoice() = 0;

    // Shuts the sound device down and starts it again, then runs the engine's restart callbacks
    // and applies the volumes; false when it does not start again.
    virtual bool Restart() = 0;
};

// The engine in use: the one set here, else the application's running audio object, else
// a silent stand-in.
CAudioInterface& GetAudioInterface();
// nullptr goes back to the application's audio. The caller keeps ownership.
void SetAudioInterface(CAudioInterface* audio);
