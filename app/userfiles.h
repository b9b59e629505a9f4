#pragma once

#include <string>

// The user's own folders under the documents folder, made at start when missing:
// "Orbitfall", "orbitfall/screengrabs", "orbitfall/data" and "orbitfall/data/saves".
// Failures are left for the file that later cannot be written to show.
void CreateUserFolders();

// The first "Orbitfall_%05u.tga" (00000 to 99999) in the screengrabs folder that does not exist
// yet; false when all do.
bool FindFreeScreenshotPath(std::string& out);

// The user's documents folder; false when there is none.
bool GetUserDocumentsFolder(std::string& out);

// A file or folder of the game's user folder, "<documents>/orbitfall/<relative>" (either
// separator), spelt as it is on disk: the folder the game makes is "Orbitfall", an older one may
// be "orbitfall", and every line that names a player's file names the one the player will find.
// Names not on disk yet keep the spelling given. False without a documents folder.
bool GetUserFilePath(const char* relative, std::string& out);
