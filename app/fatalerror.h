// The one way out for a data error the game cannot run without: the player learns which file
// failed and why, in the log and on stderr, instead of a generic line or a log of an earlier run.
#pragma once

// Prints "Fatal data error: <file>: <what>" into the console log (directly into "console.log"
// while there is no console yet) and on stderr, shows the message box, and ends the process
// with exit code 1. what names the key or keyword at fault, or how the file failed.
[[noreturn]] void FatalDataError(const char* file, const char* what, const char* boxTitle, const char* boxText);
