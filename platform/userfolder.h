#pragma once
// The user's documents folder, under which the game keeps its own folder for the
// configuration, saves, records and screenshots.
#include <string>

// $XDG_DATA_HOME when it is set to an absolute path, else $HOME/.local/share. False, with out
// left untouched, when neither can be used. The result has no trailing '/'.
bool GetDocumentsFolder(std::string& out);
