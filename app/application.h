#pragma once

#include <cstdint>

// The running services' getters (GetRenderer and the others) live with their record.
#include "runningservices.h"

class CBlock;

// The version the program reports.
constexpr const char* kOrbitfallVersion = "V1.5c";
// The name of the single-instance lock.
constexpr const char* kSingleInstanceName = "Emberwright_Single_App_Mutex";
constexpr const char* kStartupFailureTitle = "Orbitfall Initialisation Failure";

// Set to end the program; the frame returns false once it is set.
extern bool g_quitRequested;
// 0 Direct3D, 1 OpenGL: the configuration's choice, flipped when the chosen renderer fails.
extern int32_t g_rendererChoice;
// The configuration's i_forcedi5: only the older input interface is tried.
extern bool g_forceDI5;
// The current language of the string table (always 0 once started).
extern int32_t g_language;
// The text of the last start-up failure, null when none was recorded.
extern const char* g_startupErrorText;
// The cursor clip switch read by the user interface; registered as the variable "constrainmouse".
extern bool g_constrainMouse;

// Creates the process-wide services in their fixed order. False after a failure (the partial services
// are torn down and one message box shows the recorded text) or, silently, when another instance runs.
bool AppStartup();
// Whether the last false AppStartup was a second instance ending silently.
bool AppStartupFoundOtherInstance();

// Writes the configuration back when the video started and releases every service in reverse order.
void AppShutdown();

// One turn of the program: false when it is to end.
bool AppFrame();

// True when another instance already holds the single-instance lock.
bool CheckSingleInstance();
void DisableStickyKeys();
void RestoreStickyKeys();
// Makes the renderer g_rendererChoice names, with one retry on default settings.
bool CreateRenderer(CBlock* config);
// A video restart deletes the input object (its devices belong to the window that goes) and makes a
// new one once the new window exists; the renderer calls these two through its input hooks.
void ReleaseInputObject();
// The newer input interface unless i_forcedi5 was set, the older one when that is missing or does not
// start. False when no input object could be made.
bool RecreateInputObject();
// Masks every floating-point exception and selects round-to-nearest; run before every frame.
void SetFPUControl();
// Writes the next free "Orbitfall_%05u.tga" in the user's screengrabs folder.
void SaveScreenshot();
