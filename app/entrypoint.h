#pragma once

// The program: prepares the process (working folder, user folders, a writable configuration file),
// handles the command line, starts the application, refuses to run from an unfinished installation,
// runs the message loop and shuts down. Returns the exit code: 0 after a normal end, the version
// text and a silent second instance; 1 when start-up fails or the installation check refuses.
int OrbitfallMain(int argc, char** argv);

// Makes the executable's own folder the working folder, so that every relative path of the program
// (the data folder, "console.log", "setup.bat") is taken from there.
bool SetWorkingFolderToExecutable();

// What the command line asks for.
enum CommandLineAction
{
    COMMAND_LINE_RUN,
    COMMAND_LINE_VERSION,
};
// The argument text is compared as a whole, without case: only "-v" alone asks for the version;
// "-c" and "-u" are accepted and change nothing; anything else is ignored.
CommandLineAction ParseCommandLine(int argc, char** argv);

// Shows "Orbitfall Version" with the version text.
void ShowVersion();

// The installation check: the error text when an unfinished installation lies in the working
// folder, null when the program may run.
const char* CheckInstallationFolder();

// Hands waiting window events to the game window one at a time and runs a frame whenever none
// waits; ends on quit (SIGINT and SIGTERM arrive as quit) or when the frame asks to end.
void RunMessageLoop();
