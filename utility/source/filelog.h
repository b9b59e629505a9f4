// Diagnostics of the file layer (bad block files, refused includes, failed writes).
//
// Every message of the file, archive and block-file code goes through this one function,
// so that the shell can send them to the console once it exists.
#pragma once

#if defined(__GNUC__)
#define ORBITFALL_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ORBITFALL_PRINTF_FORMAT(fmt, args)
#endif

// Formats one line (a line end is added) and hands it to the debugger output, or to the sink
// while one is set. The format is always a literal of this code; file names and other outside
// text go in as arguments.
void LogFileMessage(const char* format, ...) ORBITFALL_PRINTF_FORMAT(1, 2);

// Receives each line (without its line end) in place of the debugger output: the shell sets
// its console here once the console exists and clears it before the console goes.
using FileLogSink = void (*)(const char* line);
void SetFileLogSink(FileLogSink sink);
