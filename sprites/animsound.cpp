#include "animsound.h"

#include "audiointerface.h"
#include "bytereader.h"
#include "textparse.h"

#include <algorithm>
#include <cmath>

namespace
{
// Values from outside are held to the range the audio engine takes; NaN becomes 0.
float HoldTo(float value, float low, float high)
{
    if (std::isnan(value))
        return 0.0f;
    return value < low ? low : value > high ? high : value;
}
} // namespace

CAnimSound::~CAnimSound()
{
    // The channel's end callback points at this item: it must not outlive it.
    Unbind();
}

bool CAnimSound::Read(CByteReader& reader)
{
    uint8_t looped = 0;
    if (!reader.ReadWideString(m_name) || !reader.ReadUInt(m_frameCount) || !reader.ReadByte(looped) ||
        !m_pans.Read(reader) || !m_volumes.Read(reader) || !m_switches.Read(reader))
        return false;
    m_looped = looped != 0;
    for (CAnimFloatKey& key : m_volumes.GetKeys())
        key.m_value = HoldTo(key.m_value, 0.0f, 1.0f);
    for (CAnimFloatKey& key : m_pans.GetKeys())
        key.m_value = HoldTo(key.m_value, -1.0f, 1.0f);
    return true;
}

bool CAnimSound::Write(CFileBase& file) const
{
    return m_name.Write(&file) && file.WriteUInt(m_frameCount) && file.WriteByte(m_looped ? 1 : 0) &&
           m_pans.Write(file) && m_volumes.Write(file) && m_switches.Write(file);
}

bool CAnimSound::Bind()
{
    if (m_sample != -1)
        return true;
    char path[kMaxSamplePath + 1] = {};
    if (m_name.GetBuffer() != nullptr)
        WideToAscii(m_name.GetBuffer(), path, static_cast<int32_t>(kMaxSamplePath));
    int32_t sample = -1;
    if (!GetAudioInterface().LoadSample(path, sample))
        return false;
    m_sample = sample;
    return true;
}

void CAnimSound::Unbind()
{
    ReleaseChannel(true);
    m_playing = false;
    if (m_sample != -1)
        GetAudioInterface().ReleaseSample(m_sample);
    m_sample = -1;
}

void CAnimSound::OnChannelEnd(void* userData, int32_t channel)
{
    CAnimSound* sound = static_cast<CAnimSound*>(userData);
    if (sound == nullptr || sound->m_channel != channel)
        return;
    // The channel may already carry another sound: it is no longer this item's.
    sound->m_channel = -1;
    sound->m_playing = false;
}

void CAnimSound::ReleaseChannel(bool stop)
{
    if (m_channel == -1)
        return;
    CAudioInterface& audio = GetAudioInterface();
    audio.SetChannelEndCallback(m_channel, nullptr, nullptr);
    if (stop)
        audio.StopChannel(m_channel);
    m_channel = -1;
}

void CAnimSound::OnPlay()
{
    // A looped sample would sound for ever: it is silenced and stopped. A one-shot plays out
    // on its own, and the item starts a new one when its SET track says so.
    if (m_looped && m_channel != -1)
        GetAudioInterface().SetChannelVolume(m_channel, 0.0f);
    ReleaseChannel(m_looped);
    m_playing = false;
}

void CAnimSound::ApplyKeys(bool stepping)
{
    // Seeking moves the frame only: a sound acts on its channel in steps alone.
    if (!stepping)
        return;
    const bool on = (m_switches.GetCurrent().m_value & 0xFFu) != 0;
    const float volume = m_volumes.GetCurrent().m_value;
    const float pan = m_pans.GetCurrent().m_value;
    CAudioInterface& audio = GetAudioInterface();
    if (m_playing && !on)
    {
        ReleaseChannel(true);
        m_playing = false;
    }
    else if (!m_playing && on)
    {
        int32_t channel = -1;
        if (m_sample != -1 && audio.PlaySample(m_sample, kPriority, 0, volume, pan, false, m_looped,
                                               OnChannelEnd, this, channel))
            m_channel = channel;
        // Without a channel the sound stays off until SET switches it on again.
        m_playing = true;
    }
    if (m_playing && m_channel != -1)
    {
        audio.SetChannelPan(m_channel, pan);
        audio.SetChannelVolume(m_channel, volume);
    }
}

void CAnimSound::RewindTracks()
{
    m_pans.Rewind();
    m_volumes.Rewind();
    m_switches.Rewind();
}

void CAnimSound::AdvanceTracks(uint32_t frame)
{
    m_pans.Advance(frame);
    m_volumes.Advance(frame);
    m_switches.Advance(frame);
}

uint32_t CAnimSound::GetNextKeyFrame(uint32_t after) const
{
    uint32_t next = m_pans.GetNextKeyFrame(after);
    next = std::min(next, m_volumes.GetNextKeyFrame(after));
    next = std::min(next, m_switches.GetNextKeyFrame(after));
    return next;
}
