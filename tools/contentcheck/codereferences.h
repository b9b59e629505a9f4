// The data files the game's code names: every string literal of the game's sources that reads
// "data\..." or "data/..." and ends in a data file's extension must name a file of the built data
// folder, or the game loads nothing there (a screen without its layout, a sound never heard).
// Comments are left out; a literal with a number's conversion in it ("data\init%i.txt") must
// match at least one file, its conversions standing for digits; the player's own files (the
// saves below "data/saves/") are written by the game and are not looked for.
#pragma once

#include <string>
#include <vector>

// The string literals of a C++ source text, comments left out, escapes undone; adjacent
// literals are not joined.
std::vector<std::string> ReadStringLiterals(const std::string& source);

// The game's data files named by the literals of the sources below the source folder (its game
// libraries' folders), checked against the data folder below the base folder: one line per name
// that does not resolve, with the source file that names it.
std::vector<std::string> CheckCodeReferences(const std::string& sourceFolder, const std::string& baseFolder);
