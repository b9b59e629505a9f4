#pragma once
// The one way a fatal error in the game's data ends the program. Data the game ships with
// (definitions of parts, enemies, effects) must hold every value its readers require; when
// one is missing or unusable the game cannot go on. The player is told which file and which
// key or keyword was wrong, in the console log and on stderr, and the program ends at once
// with a non-zero exit code. Files the player owns (saves, ships files) never come here:
// their readers refuse what is wrong and go on.

// The exit code of a program ended by a fatal data error.
constexpr int kExitCodeDataError = 2;

// Prints "Data error in <file>: <key>" to the console and to stderr and ends the program.
// Both texts come from outside and are printed as they stand, never read as a format.
[[noreturn]] void FatalDataError(const char* fileName, const char* key);
