#include "options.h"

#include <cstdio>
#include <string>

#include "clock.h"
#include "console.h"
#include "coreaudio.h"
#include "coreinput.h"
#include "file.h"
#include "game.h"
#include "gamecontext.h"
#include "inputinterface.h"
#include "notifier.h"
#include "renderer.h"
#include "uimanager.h"
#include "window.h"
#include "worldinterface.h"

namespace
{
void Print(const char* text)
{
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(text);
}

// A video or sound that starts neither with the new settings nor with the old ones leaves
// nothing to play on: the player is told and the program ends as a failure.
[[noreturn]] void EndWithFatalOptionsError()
{
    GetNotifier().ShowMessageBox("Error", kFatalOptionsError);
    Print(kFatalOptionsError);
    std::fprintf(stderr, "%s\n", kFatalOptionsError);
    // No static teardown: the game and its level are still alive here, and the exit's teardown
    // would delete them after the tables they release at the end of a level are gone.
    EndProcessNow(kFatalOptionsExitCode);
}

void ClearTypedKeys()
{
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
}

// What a damaged key map gave up, for the console.
void ReportKeyMapProblems(uint32_t problems, const std::string& path, const std::string& unreadable)
{
    if (problems & CKeyMap::KEYMAP_UNREADABLE)
    {
        const std::string line = path + ": " + unreadable + "; the default keys and joystick are used";
        Print(line.c_str());
    }
    if (problems & CKeyMap::KEYMAP_BAD_SIZE)
        Print("keymap.dat is damaged: the default keys and joystick are used");
    if (problems & CKeyMap::KEYMAP_BAD_KEYS)
        Print("keymap.dat holds a key code above 255: the default keys are used");
    if (problems & CKeyMap::KEYMAP_BAD_BINDINGS)
        Print("keymap.dat holds a joystick binding no joystick has: the default joystick bindings are used");
    if (problems & CKeyMap::KEYMAP_BAD_DEAD_ZONE)
        Print("keymap.dat holds a joystick dead zone outside 0 to 20: it is brought inside");
}

// The highest button and axis pair the bindings use, -1 for none.
void HighestBindings(const CJoystickBinding (&bindings)[kNumJoystickActions], int32_t& button, int32_t& axisPair)
{
    button = -1;
    axisPair = -1;
    for (const CJoystickBinding& binding : bindings)
    {
        int32_t& highest = binding.m_isButton ? button : axisPair;
        if (binding.m_index > highest)
            highest = binding.m_index;
    }
}
} // namespace

COptions::COptions() : m_music(m_engineMusic, GetClock().GetMilliseconds())
{
    m_joystickIndex = -1;
    CKeyMap map;
    std::string path;
    uint32_t problems = CKeyMap::KEYMAP_OK;
    std::string unreadable;
    if (GetKeyMapPath(path) && map.Load(path.c_str(), problems, &unreadable))
    {
        ReportKeyMapProblems(problems, path, unreadable);
        ReadKeys(map);
        ReadJoystick(map);
    }
    else
    {
        SetDefaultKeys();
        SetDefaultJoystick();
    }
    BindKeys();
    ReadCurrentSettings();
}

COptions::~COptions()
{
    m_music.GetOutput().StopMusic();
    std::string path;
    if (!GetKeyMapPath(path) || !GetKeyMap().Save(path.c_str()))
        Print("Could not write keymap.dat: the old key map is kept");
}

void COptions::ReadKeys(const CKeyMap& map)
{
    for (int32_t i = 0; i < kNumActions; ++i)
        m_keys[i] = map.m_keys[i];
}

void COptions::ReadJoystick(const CKeyMap& map)
{
    m_joystickIndex = map.m_joystick;
    m_deadZone = map.m_deadZone;
    for (int32_t i = 0; i < kNumJoystickActions; ++i)
        m_joystickBindings[i] = map.m_bindings[i];
    ValidateJoystick();
}

void COptions::SetDefaultKeys()
{
    CKeyMap defaults;
    ReadKeys(defaults);
}

void COptions::SetDefaultJoystick()
{
    const CKeyMap defaults;
    m_joystickIndex = defaults.m_joystick;
    m_deadZone = defaults.m_deadZone;
    for (int32_t i = 0; i < kNumJoystickActions; ++i)
        m_joystickBindings[i] = defaults.m_bindings[i];
}

bool COptions::ValidateJoystick()
{
    if (m_joystickIndex == -1)
    {
        SetDefaultJoystick();
        return true;
    }
    // The joystick must be attached (its state reads) and have every button and axis pair the
    // bindings use; a binding no joystick can have never passes.
    CJoystickState state;
    int32_t button = -1;
    int32_t axisPair = -1;
    HighestBindings(m_joystickBindings, button, axisPair);
    bool fits = m_joystickIndex >= 0 && GetInputInterface().GetJoystickState(m_joystickIndex, state) &&
                button < state.m_numButtons && axisPair < state.m_numAxisPairs;
    for (const CJoystickBinding& binding : m_joystickBindings)
        fits = fits && IsPossibleJoystickBinding(binding);
    if (fits)
        return true;
    SetDefaultJoystick();
    return false;
}

void COptions::ReadCurrentSettings()
{
    if (g_pRenderer != nullptr)
    {
        const CRenderVars& vars = g_pRenderer->m_vars;
        m_largeScreen = vars.width == 800;
        m_fullscreen = vars.fullscreen;
        m_hiQualityTextures = vars.hiQualityTextures;
        m_colourBits = vars.colourBits;
    }
    if (g_pAudio != nullptr)
    {
        m_audioDisabled = g_pAudio->IsAudioDisabled();
        m_outputFrequencyId = g_pAudio->GetOutputFrequencyId();
    }
    if (CGameControls* controls = GetGameContext().GetControls())
    {
        for (int32_t i = 0; i < kNumActions; ++i)
        {
            const CActionState* action = controls->GetAction(i);
            const int32_t key = action != nullptr ? action->GetKey() : -1;
            // An unbound action keeps the key the options hold for it.
            if (key >= 0)
                m_keys[i] = static_cast<uint32_t>(key);
        }
    }
    if (g_pInput != nullptr)
    {
        g_pInput->EnumerateJoysticks();
        g_pInput->Poll();
    }
    ValidateJoystick();
}

void COptions::BindKeys() const
{
    CGameControls* controls = GetGameContext().GetControls();
    if (controls == nullptr)
        return;
    for (int32_t i = 0; i < kNumActions; ++i)
        controls->SetKey(i, static_cast<int32_t>(m_keys[i]));
}

CKeyMap COptions::GetKeyMap() const
{
    CKeyMap map;
    for (int32_t i = 0; i < kNumActions; ++i)
        map.m_keys[i] = m_keys[i];
    map.m_deadZone = m_deadZone;
    map.m_joystick = m_joystickIndex;
    for (int32_t i = 0; i < kNumJoystickActions; ++i)
        map.m_bindings[i] = m_joystickBindings[i];
    return map;
}

void COptions::ApplyVideo()
{
    // The music is silent while the video restarts: a level for the moment, the player's kept.
    CMusicOutput& music = m_music.GetOutput();
    music.SetMusicLevel(0);
    if (g_pRenderer != nullptr)
    {
        CRenderVars& pending = g_pRenderer->m_pendingVars;
        pending.fullscreen = m_fullscreen;
        pending.hiQualityTextures = m_hiQualityTextures;
        pending.colourBits = m_colourBits;
        pending.width = m_largeScreen ? 800 : 640;
        pending.height = m_largeScreen ? 600 : 480;
        if (!g_pRenderer->VidRestart())
        {
            // The restart kept what ran before as its backup: the game goes back to it, and
            // ends only when even that does not start.
            Print("The new video options did not start: back to the ones before");
            g_pRenderer->m_pendingVars = g_pRenderer->m_backupVars;
            if (!g_pRenderer->VidRestart())
                EndWithFatalOptionsError();
        }
    }
    m_videoDirty = false;
    music.SetMusicLevel(m_music.m_musicLevel);
    ClearTypedKeys();
}

bool COptions::ApplyAudio()
{
    if (g_pAudio == nullptr)
    {
        m_audioDirty = false;
        return true;
    }
    CCoreAudio& audio = *g_pAudio;
    const bool wasDisabled = audio.IsAudioDisabled();
    const int32_t oldFrequency = audio.GetOutputFrequencyId();
    audio.SetAudioDisabled(m_audioDisabled);
    audio.SetOutputFrequencyId(m_outputFrequencyId);
    if (wasDisabled && m_audioDisabled)
    {
        m_audioDirty = false;
    }
    else if (wasDisabled && !m_audioDisabled)
    {
        audio.Startup();
    }
    else if (!wasDisabled && m_audioDisabled)
    {
        // Switching the sound off is all this apply does; the rest waits for the next one.
        audio.Shutdown();
        return false;
    }
    if (!audio.Restart())
    {
        audio.SetAudioDisabled(wasDisabled);
        audio.SetOutputFrequencyId(oldFrequency);
        if (!audio.Restart())
            EndWithFatalOptionsError();
    }
    else if (g_pUIManager != nullptr)
    {
        g_pUIManager->ReloadSounds();
    }
    if (CGame* game = GetGame())
        game->ReloadEffects();
    m_audioDirty = false;
    ClearTypedKeys();
    return true;
}

void COptions::ApplyOptions()
{
    if (m_videoDirty)
        ApplyVideo();
    if (m_audioDirty && !ApplyAudio())
        return;
    if (m_keysDirty)
        BindKeys();
    ReadCurrentSettings();
}

void COptions::UpdateMusic()
{
    // The front end has its own list; in play a boss node has another.
    CGameContext& context = GetGameContext();
    int32_t wanted = PLAY_LIST_FRONT_END;
    if (context.GetGameFlowMode() != 1)
    {
        wanted = PLAY_LIST_FLIGHT;
        if (CGameWorld* world = context.GetZoneManager())
        {
            CGameNodes& nodes = world->GetNodes();
            const int32_t boss = nodes.GetBossNode();
            if (boss != -1 && nodes.GetCurrentNode() == boss)
                wanted = PLAY_LIST_BOSS;
        }
    }
    m_music.Update(GetClock().GetMilliseconds(), wanted);
}
