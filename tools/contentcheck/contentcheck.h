// The content check: every name the game's data refers to must resolve, or a weapon shows
// nothing, a sound is never heard and a part has no text. It reads the data folder as the game
// does (paths with either separator and in any letter case, relative to the folder that holds
// "data") and walks every block file, knowing references by the shape of their key or value
// rather than by a list of today's names, so that new content is checked as it comes:
//  - a value ending in a data file's extension names a file, which must exist; sheets, Targa
//    images and wave files must also read as such;
//  - a key ending in "Effect" (or "Effect" and digits) names an effect, which an effect file
//    that "data\effect.txt" lists must define;
//  - a key ending in "idstring" or "stringid" (digits after it allowed) names a text of the
//    string table;
//  - "systemfont" and "font" with digits in a skin name a bitmap font's glyph file and pages.
// A layout's windows must also fit what the player sees: each on the 640 x 480 screen, every
// control inside its window's client area by the skin's metrics, an alert box or an inner window
// (placed on the screen itself) inside its window, and a chat window's pages texts of the string
// table, which carry their spoken lines.
// The cinematics' sprites and sounds are checked the same way. The zones' maps must let a player
// reach every node they show (zonemapcheck.h).
#pragma once

#include <set>
#include <string>
#include <vector>

// Checks the data folder below the base folder; one line per problem, empty when all resolves.
// Given the set, adds to it every file the data's names resolve to (in lower case, with '/',
// relative to the base folder): what the data itself has the game load.
std::vector<std::string> CheckContent(const std::string& baseFolder, std::set<std::string>* loaded = nullptr);
