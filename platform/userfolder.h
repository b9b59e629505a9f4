#pragma once
// The user's documents folder, under which the game keeps its own folder for the
// configuration, saves, records and screenshots.
#include <string>

// $XDG_DATA_HOME when it is set to an absolute path, else $HOME/.local/share. False, with out
// left untouched, when neither can be used. The result has no trailing '/'.
bool GetDocumentsFolder(std::string& out);

// Creates a folder and whichever of its parents are missing, each private to the user (0700, as
// the base-directory convention asks for the data folder). On a fresh account the data folder
// may not exist yet, while the game expects its documents folder to be there. True when the
// folder exists afterwards.
bool CreateFolderWithParents(const std::string& path);
