// The data files the game's code names: every string literal of the game's sources that reads
// "data\..." or "data/..." and ends in a data file's extension must name a file of the built data
// folder, or the game loads nothing there (a screen without its layout, a sound never heard).
// Comments are left out; a literal with a number's conversion in it ("data\init%i.txt") must
// match at least one file, its conversions standing for digits; the player's own files (the
// saves below "data/saves/") are written by the game and are not looked for.
#pragma once

#include <set>
#include <string>
#include <vector>

// What the game's code names of the data folder, for the check that every shipped file is loaded
// by something: the files its literals resolve to (every file a numbered name matches), the data
// folders whose files it names by composing them ("data/gui/" and a skin's name), and the names
// it gives relative to the data folder ("music/game1.ogg", opened as "data/%s"). All in lower
// case with '/' separators; files and folders relative to the base folder.
struct CCodeDataNames
{
    std::set<std::string> m_files;
    std::set<std::string> m_folders;
    std::set<std::string> m_tails;
};

// Whether a file name matches a name with number conversions ("init%i.txt"), each conversion
// standing for one or more digits, the rest compared without case.
bool MatchesNumberedName(const std::string& pattern, const std::string& name);

// The string literals of a C++ source text, comments left out, escapes undone; adjacent
// literals are not joined.
std::vector<std::string> ReadStringLiterals(const std::string& source);

// The game's data files named by the literals of the sources below the source folder (its game
// libraries' folders), checked against the data folder below the base folder: one line per name
// that does not resolve, with the source file that names it. Given the names, fills them with what
// the code names of the data folder.
std::vector<std::string> CheckCodeReferences(const std::string& sourceFolder, const std::string& baseFolder,
                                             CCodeDataNames* names = nullptr);
