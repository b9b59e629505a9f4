// The cinematic authoring compiler: turns an authoring text into a cinematic, which
// CAnimation::WriteCas then stores as a ".cas" file.
//
// The authoring text is 8-bit; blanks, line ends and whole "//" comment lines may stand between
// directives and values, and directive names compare without letter case. It lists items:
//
//   #FILENAME:"name.spr"      a sprite item (".spr" or ".tga"), then an optional #GROUP:"n"
//                             and the tracks POS, ROT, SCA, COL, FRA and VIS
//   #FILENAME:"name.wav"      a sound item (".wav" or ".ogg"), then #LOOPED: true or false and
//                             the tracks VOL, PAN and SET
//   #FILENAME:"name.txt"      a text item whose lines come from that file, then #FONT:"n" and
//                             the tracks POS and COL
//
// Each "#TRACK:" line names its track in the three characters after the colon; then come its
// values, one per frame from frame 0, each in square brackets ([x, y, z] for POS, [angle] for
// ROT, [x, y] for SCA, [a, b, c, d] for COL, [n] for FRA and VIS, [v] for VOL and PAN, [true]
// or [false] for SET). A value equal to the one before it adds no key. Positions are authored
// with y upwards and stored as 479 - y; sprite colours are authored alpha, blue, green, red.
//
// The files the items name are looked for under the folders of a search-folder block file:
// every value of its top-level blocks, in order, is a folder prefix, relative to the base
// folder the compile runs in. Item names are stored as the folder and file found, so the
// game finds them relative to its own working folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAnimation;
class CFileBase;

// Where and why a compile failed: the line and column (from 1) in the authoring text, 0 when
// the failure has no place in it.
struct CCompileError
{
    int32_t m_line = 0;
    int32_t m_column = 0;
    std::string m_message;
};

// Compiles the authoring text into the (empty) cinematic. The search-folder file and the
// authoring text are taken relative to the base folder unless their paths are absolute; the
// working folder is never changed. Any item that does not compile fails the whole compile.
bool CompileAnimationManifest(const char* baseFolder, const char* searchFolderFile, const char* authoringFile,
                              CAnimation& animation, CCompileError& error);
// Compiles an authoring text held in memory.
bool CompileAnimationText(const char* baseFolder, const std::vector<std::string>& folders, const char* text,
                          CAnimation& animation, CCompileError& error);

// The folder prefixes of a search-folder block file; false when it yields none.
bool ReadSearchFolders(const char* path, std::vector<std::string>& folders);
// The first folder + name that opens for reading below the base folder; out is that folder +
// name, as the game will open it.
bool FindInSearchFolders(const char* baseFolder, const std::string& name,
                         const std::vector<std::string>& folders, std::string& out);
// True when the source is missing or older than the time stamp of the ".cas" file; the file is
// rewound afterwards.
bool CasIsUpToDate(CFileBase& cas, const char* sourcePath);

// A path below the base folder: the path itself when it is absolute or the base is empty.
std::string JoinBaseFolder(const char* baseFolder, const std::string& path);
