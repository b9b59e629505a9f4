#pragma once

#include <string>

// The user's own folders under the documents folder, made at start when missing:
// "Orbitfall", "orbitfall/screengrabs", "orbitfall/data" and "orbitfall/data/saves".
// Failures are left for the file that later cannot be written to show.
void CreateUserFolders();

// The first "Orbitfall_%05u.tga" in the screengrabs folder that does not exist yet.
bool FindFreeScreenshotPath(std::string& out);

// The user's documents folder; false when there is none.
bool GetUserDocumentsFolder(std::string& out);
