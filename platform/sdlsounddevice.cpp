// The sound device over SDL's audio output: SDL's audio thread asks for frames and the mixer
// fills them.
#include "sounddevice.h"

#include <SDL.h>

namespace
{
class CSdlSoundDevice final : public CSoundDevice
{
public:
    ~CSdlSoundDevice() override
    {
        // Closing waits for a callback under way, so the mixer is never used after this.
        Close();
        if (m_subsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_subsystemStarted = true;
        return Open(GetOutputRate());
    }

protected:
    bool ChangeOutputRate(int32_t rate) override
    {
        if (rate == m_openRate)
            return true;
        const int32_t oldRate = m_openRate;
        Close();
        if (Open(rate))
            return true;
        Open(oldRate);
        return false;
    }

private:
    static void SDLCALL Fill(void* userData, Uint8* stream, int length)
    {
        auto* device = static_cast<CSdlSoundDevice*>(userData);
        // Two channels of 16 bits: four bytes a frame.
        device->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
    }

    bool Open(int32_t rate)
    {
        SDL_AudioSpec wanted{};
        wanted.freq = rate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = Fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0)
            return false;
        m_openRate = rate;
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Close()
    {
        if (m_device != 0)
        {
            SDL_CloseAudioDevice(m_device);
            m_device = 0;
        }
    }

    SDL_AudioDeviceID m_device = 0;
    int32_t m_openRate = 0;
    bool m_subsystemStarted = false;
};
} // namespace

std::unique_ptr<CSoundDevice> OpenSoundDevice()
{
    auto device = std::make_unique<CSdlSoundDevice>();
    if (!device->Start())
        return nullptr;
    return device;
}
