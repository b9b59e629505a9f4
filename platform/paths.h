// Path handling for data and player files.
//
// The game's data files name paths with backslashes and in whatever letter case their
// authors typed, because they were written for a file system that ignores case. Here a
// backslash becomes a slash, and a path component that does not exist as written is
// matched without regard to case against the entries of its folder, so "Data\HUD.txt"
// finds "data/hud.txt".
#pragma once

#include <string>

// Turns every backslash into a slash.
std::string NormalisePathSeparators(const char* path);

// Resolves a path written in the game's conventions to a path on this file system.
// Components that exist as written are kept; others are replaced by the first entry of
// their folder (in byte order) whose name matches without case. From the first component
// that cannot be matched on, the path is kept as written: for reading, the open that
// follows then fails as it would have; for creating, a new last component keeps the
// spelling it was given while the folders above it are the existing ones ("Orbitfall" and
// "orbitfall" are one folder). Returns false only for a null or empty path.
bool ResolvePath(const char* path, std::string& out);

// True when something exists at the path, resolved as ResolvePath does.
bool ResolvedPathExists(const char* path);

// True when the path, once normalised, is relative, has no ".." component and no drive or
// stream colon ("C:\\x", "C:x", "name:stream"): such a path cannot leave the folder it is taken
// relative to, here or on the system the data was written for. An empty path is not one.
bool IsContainedRelativePath(const char* path);
