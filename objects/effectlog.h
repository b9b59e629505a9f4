// What the effect readers say about data they mend or refuse. An effect file that asks for
// more than the pools hold, names a type no class has, or leaves out a part an effect needs
// never stops the game: the reader clamps the value or drops the effect (or the event) and
// writes one console line naming the file and the effect, so the author can find it.
#pragma once

// "<file>: effect "<name>": <problem>", the problem formatted from the program's own text; the
// file is the innermost CDataFileScope. Nothing happens without a console.
void LogEffectProblem(const char* effect, const char* format, ...) __attribute__((format(printf, 2, 3)));
