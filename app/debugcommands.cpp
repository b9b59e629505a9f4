/*
 * Console handlers for the debug commands, which RegisterDebugCommands binds to their names. Each
 * handler fetches what it acts on through a getter and returns quietly when that is null or its
 * argument does not parse. Templates over member pointers let one body serve the four renderer
 * overlay switches and both play-state toggles. No handler reads its user data.
 */
#include "debugcommands.h"

#include <string>

#include "application.h"
#include "appservices.h"
#include "audiointerface.h"
#include "console.h"
#include "game.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "runningservices.h"
#include "textparse.h"
#include "worldinterface.h"

namespace
{
// A boolean argument: "true"/"yes" or "false"/"no" at its start, in any case.
bool ReadBool(const char* args, bool& value)
{
    // False for null or unparsable text, so callers leave their setting alone rather than guess a
    // value.
    return args != nullptr && ParseBool(value, SkipWhitespace(args));
}

void QuitCommand(int32_t, const char*)
{
    g_quitRequested = true;
}

// The renderer's overlay switches, on the renderer that runs.
template <void (CShellRenderer::*Switch)(bool)> void RendererSwitchCommand(int32_t, const char* args)
{
    bool show = false;
    CShellRenderer* renderer = GetRenderer();
    // Both checks must pass: "/showtiming yes" calls SetShowTiming(true), while "/showtiming
    // maybe" changes nothing.
    if (renderer != nullptr && ReadBool(args, show))
        (renderer->*Switch)(show);
}

// Despite its name it restarts the audio engine, not the video.
void VidRestartCommand(int32_t, const char*)
{
    GetAudioInterface().Restart();
}

void ShowMouseCommand(int32_t, const char* args)
{
    bool show = false;
    CShellUIManager* ui = GetUIManager();
    if (ui != nullptr && ReadBool(args, show))
        ui->ShowMouseCursor(show);
}

// "/showobject KIND FILE" loads one object into the world and follows it, with the world's
// updates held; "/showobject" alone lets the world go on again.
void ShowObjectCommand(int32_t, const char* args)
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    // Every call first resumes the world's updates, so a bare "/showobject" ends the hold an
    // earlier call set.
    CGameWorld* world = game->GetZoneManager();
    if (world != nullptr)
        world->SetUpdatesSuspended(false);
    args = args != nullptr ? SkipWhitespace(args) : "";
    if (args[0] == 0)
        return;
    if (world != nullptr)
        world->SetUpdatesSuspended(true);

    // For "KIND path" the first token becomes kindName and file points at "path", which Load
    // receives as typed.
    const int32_t nameLength = GetTokenLength(args);
    const std::string kindName(args, static_cast<size_t>(nameLength));
    const char* file = SkipWhitespace(args + nameLength);
    CObjectManager* manager = game->GetObjectManager();
    if (file[0] == 0 || manager == nullptr)
        return;
    ObjectId id = kNoObjectId;
    CGameObject* object = nullptr;
    // CreateObject fills in the id and FindObject turns it into a pointer; if either fails, the
    // command returns with updates still held.
    if (!manager->CreateObject(ObjectKindFromName(kindName.c_str()), id) || !manager->FindObject(id, object))
        return;
    object->Load(file);
    // The y offset is drawn first.
    const int32_t offsetY = Random() % kShowObjectSpread;
    const int32_t offsetX = Random() % kShowObjectSpread;
    // With offsets of 10 and 30 the object lands at (1810, 830).
    object->GetPosition() = CVector2(kShowObjectX + static_cast<float>(offsetX), kShowObjectY + static_cast<float>(offsetY));
    object->SetActive(true);
    game->GetCamera()->Follow(id, false);
}

template <bool CPlayState::*Flag> void TogglePlayFlagCommand(int32_t, const char*)
{
    if (CGame* game = GetGame())
    {
        CPlayState& state = game->GetPlayState();
        // Takes no argument: each call flips the flag, so typing the command twice restores it.
        state.*Flag = !(state.*Flag);
    }
}
} // namespace

void RegisterDebugCommands(CConsole& console, bool* constrainMouse)
{
    console.RegisterFunction("/quit", QuitCommand, 0);
    console.RegisterFunction("/showtiming", RendererSwitchCommand<&CShellRenderer::SetShowTiming>, 0);
    console.RegisterFunction("/showpolycount", RendererSwitchCommand<&CShellRenderer::SetShowPolyCount>, 0);
    console.RegisterFunction("/showtextureusage", RendererSwitchCommand<&CShellRenderer::SetShowTextureUsage>, 0);
    console.RegisterFunction("/showperframetextureusage",
                             RendererSwitchCommand<&CShellRenderer::SetShowPerFrameTextureUsage>, 0);
    console.RegisterFunction("/vid_restart", VidRestartCommand, 0);
    console.RegisterFunction("/showmouse", ShowMouseCommand, 0);
    // The console reads and writes one byte at this address, so the pointed-to bool must outlive
    // the registration.
    console.RegisterVariable("constrainmouse", constrainMouse, CONSOLE_VAR_BOOL);
    console.RegisterFunction("/showobject", ShowObjectCommand, 0);
    console.RegisterFunction("/nosucking", TogglePlayFlagCommand<&CPlayState::m_noSucking>, 0);
    console.RegisterFunction("/nodeath", TogglePlayFlagCommand<&CPlayState::m_noDeath>, 0);
}
