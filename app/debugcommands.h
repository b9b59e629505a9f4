#pragma once
// The debug console commands that start-up registers: quitting, the renderer's diagnostic
// overlays, the mouse cursor, the audio engine's restart, single objects and the play state's
// switches. The world's own ("/skipzone", "/fitstation", "/showboss") come with the world service
// (world/worldcommands.h).
// Each reaches what it acts on through that part's own interface; a part that does not run yet
// answers through its stand-in. Commands print nothing: an argument that does not parse makes the
// command do nothing.
#include <cstdint>

class CConsole;

// Registers, in this order, "/quit", "/showtiming", "/showpolycount", "/showtextureusage",
// "/showperframetextureusage", "/vid_restart", "/showmouse", the variable "constrainmouse" (the
// given setting), "/showobject", "/nosucking" and "/nodeath". The order matters: a typed
// beginning runs the first command it begins.
void RegisterDebugCommands(CConsole& console, bool* constrainMouse);

// "/showobject" puts a loaded object here, give or take 50 units on each axis.
constexpr float kShowObjectX = 1800.0f;
constexpr float kShowObjectY = 800.0f;
constexpr int32_t kShowObjectSpread = 50;
