/*
 * Drives one audio channel per emitter through the audio interface. PlayAt gates a start on screen
 * position, the definition's multiple-play rule and its shared last start time, then records the
 * channel, its serial and its loop setting. The engine's end callback clears the channel. FadeOut
 * hands a channel to the game's fading list, while StopNow cuts it off. UpdatePositional starts a
 * looped sound and scales its volume with its distance from the screen centre.
 */
#include "sfxemitter.h"

#include "audiointerface.h"
#include "camera.h"
#include "game.h"
#include "sfxdef.h"
#include "vector2.h"

CSfxEmitter::~CSfxEmitter()
{
    StopNow();
}

void CSfxEmitter::Play(bool startPaused, const CVector2* position)
{
    if (m_pDefinition != nullptr)
        PlayAt(m_pDefinition->GetLoop(), startPaused, position);
}

void CSfxEmitter::PlayAt(bool looped, bool startPaused, const CVector2* position)
{
    CGame* game = GetGame();
    if (m_pDefinition == nullptr || !m_pDefinition->IsLoaded() || game == nullptr)
        return;

    if (m_pDefinition->GetScreenClip() && position != nullptr)
    {
        // The margin lies only beyond the left and top edges: the view's corner is the
        // reference, and nothing allows for the sound's own size on the other side.
        const CVector2& view = game->GetCamera()->GetView();
        const float width = static_cast<float>(game->GetScreenWidth());
        const float height = static_cast<float>(game->GetScreenHeight());
        if (position->x < view.x - kScreenClipMargin || position->x > view.x + width ||
            position->y < view.y - kScreenClipMargin || position->y > view.y + height)
            return;
    }

    // Without allowMultiple, an emitter whose own sound still plays starts nothing; other emitters
    // of the same definition are held back only by the start interval below.
    if (!m_pDefinition->GetAllowMultiple() && m_playing)
        return;

    const uint32_t now = game->GetGameTime();
    // Unsigned difference: with a last start of 1000 and now at 1030, the gap is 30, under 50, so
    // the start is dropped for every emitter sharing this definition.
    if (now - m_pDefinition->GetLastStart() < kMinStartInterval)
        return;
    // Recorded before the play is tried, so a play that fails still holds the definition back for
    // 50 ms.
    m_pDefinition->SetLastStart(now);

    if (m_channel != -1)
    {
        // A one-shot may finish on its own; a loop left without its owner would never end,
        // so it fades out instead.
        if (m_channelLooped)
            FadeOut();
        else
            DetachChannel();
    }

    CAudioInterface& audio = GetAudioInterface();
    int32_t channel = -1;
    if (audio.PlaySample(m_pDefinition->GetSample(), 1, 0, m_pDefinition->GetVolume(), 0.0f,
                         startPaused, looped, &CSfxEmitter::OnChannelEnd, this, channel))
    {
        m_channel = channel;
        m_channelSerial = audio.GetChannelSerial(channel);
        m_channelLooped = looped;
        m_playing = true;
    }
    else
    {
        m_channel = -1;
        m_playing = false;
    }
}

void CSfxEmitter::Replay(const CVector2* position)
{
    // A live channel is restarted in place; if the engine refuses, a fresh play follows, which the
    // start interval or screen clip can still stop.
    if (m_channel != -1 && GetAudioInterface().RestartChannel(m_channel))
        return;
    Play(false, position);
}

void CSfxEmitter::DetachChannel()
{
    // The callback is cleared first, so a later end of that sound never reaches this emitter,
    // which may by then own another channel or be gone.
    GetAudioInterface().SetChannelEndCallback(m_channel, nullptr, nullptr);
    m_channel = -1;
}

void CSfxEmitter::FadeOut()
{
    if (m_channel != -1)
    {
        CGame* game = GetGame();
        // With no game there is no fading list, so the sound stops at once.
        if (game != nullptr)
            game->AddFadingChannel(m_channel, m_channelSerial);
        else
            GetAudioInterface().StopChannel(m_channel);
        DetachChannel();
    }
    m_playing = false;
}

void CSfxEmitter::StopNow()
{
    if (m_channel != -1)
    {
        CAudioInterface& audio = GetAudioInterface();
        // The callback is cleared before the stop, so no end callback for this channel reaches the
        // emitter.
        audio.SetChannelEndCallback(m_channel, nullptr, nullptr);
        audio.StopChannel(m_channel);
        m_channel = -1;
    }
    m_playing = false;
}

void CSfxEmitter::OnChannelEnd(void* userData, int32_t)
{
    CSfxEmitter* emitter = static_cast<CSfxEmitter*>(userData);
    if (emitter == nullptr)
        return;
    emitter->m_channel = -1;
    emitter->m_playing = false;
}

void CSfxEmitter::UpdatePositional(const CVector2& position)
{
    CGame* game = GetGame();
    if (m_pDefinition == nullptr || !m_pDefinition->IsLoaded() || game == nullptr)
        return;

    const CVector2 halfScreen(static_cast<float>(game->GetScreenWidth()) * 0.5f,
                              static_cast<float>(game->GetScreenHeight()) * 0.5f);
    const CVector2 centre = game->GetCamera()->GetView() + halfScreen;
    const float distance = (position - centre).Length();
    // Beyond 1000 units the sound fades out; once the object comes back in range, the branch below
    // starts it anew.
    if (distance > kSilentDistance)
    {
        FadeOut();
        return;
    }

    float volume = m_pDefinition->GetVolume();
    // Linear ramp: at distance 650 the factor is 1 - (650 - 300) / (1000 - 300) = 0.5, so a
    // definition volume of 0.8 plays at 0.4.
    if (distance >= kFullVolumeDistance)
        volume *= 1.0f - (distance - kFullVolumeDistance) / (kSilentDistance - kFullVolumeDistance);

    if (m_channel == -1)
    {
        // This is always looped, whatever the definition says. The screen clip, the multiple-play
        // rule or the start interval can still refuse the start, and then no volume is set.
        PlayAt(true, false, &position);
        if (m_channel == -1)
            return;
    }
    GetAudioInterface().SetChannelVolume(m_channel, volume);
}
