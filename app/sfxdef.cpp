#include "sfxdef.h"

#include <cstring>

#include "audiointerface.h"
#include "blocktree.h"
#include "dataerror.h"
#include "game.h"
#include "flowinterface.h"

bool IsAudioDisabled()
{
    CGame* game = GetGame();
    const CGameOptions* options = game != nullptr ? game->GetOptions() : nullptr;
    return options != nullptr && options->m_audioDisabled;
}

CSfxDef::~CSfxDef()
{
    Unload();
}

void CSfxDef::SetName(const char* name)
{
    // The names come from the data: one outside the game's data is refused whole, before the cut
    // to the name's room could make it another.
    if (name != nullptr && name[0] != '\0' && !AcceptDataFileName(name))
        name = nullptr;
    std::strncpy(m_name, name != nullptr ? name : "", kMaxNameLength);
    m_name[kMaxNameLength] = '\0';
}

void CSfxDef::Init(const char* name, float volume, bool loop, bool allowMultiple)
{
    if (IsAudioDisabled())
        return;
    SetName(name);
    m_allowMultiple = allowMultiple;
    m_loop = loop;
    m_volume = volume;
    Load();
}

void CSfxDef::Read(const CBlock& block)
{
    if (IsAudioDisabled())
        return;
    // A value holds at most 256 characters, so this takes any name whole before it is cut.
    char name[257] = {};
    if (!block.GetString("sfxName", name, sizeof name))
        return;
    SetName(name);
    block.GetFloat("sfxVolume", m_volume);
    block.GetBool("allowMultipleSfx", m_allowMultiple);
    block.GetBool("loopSfx", m_loop);
    block.GetBool("screenClip", m_screenClip);
    Load();
}

void CSfxDef::Load()
{
    if (IsAudioDisabled() || m_name[0] == '\0')
        return;
    GetAudioInterface().LoadSample(m_name, m_sample);
    m_loaded = true;
}

void CSfxDef::Unload()
{
    if (m_loaded)
        GetAudioInterface().ReleaseSample(m_sample);
    m_sample = -1;
    m_loaded = false;
}
