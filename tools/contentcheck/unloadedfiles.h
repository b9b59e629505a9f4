// The data files nothing loads: a file of the data folder that no other data file names, and no
// name of the game's code reaches, is never read by the game. It is either a left-over copy that
// misleads whoever edits it (the game plays on without the change) or content the game was meant
// to show and never does. The data's names come from the content check's walk (contentcheck.h),
// the code's from its scan of the sources (codereferences.h): a file the code names outright or by
// a numbered name ("data\init%i.txt"), a file of a folder the code composes names in ("data/gui/"
// with a skin's or a font's name), and a name relative to the data folder ("music/game1.ogg") all
// count as loaded.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "codereferences.h"

// One line per file of the data folder below the base folder (with a data file's extension) that
// neither the data's names nor the code's reach.
std::vector<std::string> CheckUnloadedFiles(const std::string& baseFolder,
                                            const std::set<std::string>& fromData,
                                            const CCodeDataNames& fromCode);

// The whole check of the data folder below the base folder against itself and the game's sources:
// the content check, the code's names and the files nothing loads, in that order.
std::vector<std::string> CheckDataAndCode(const std::string& baseFolder, const std::string& sourceFolder);
