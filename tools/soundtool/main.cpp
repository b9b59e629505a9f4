// soundtool: makes the game's sounds and writes them as wave or ogg files.
//
//   soundtool <sound> <output file>
//
// The sounds are named in sounds.cpp; the chats' spoken lines are named
// "line_<voice>_<syllables>_<seed>" and made from their names. The file is written with the game's own safe replace
// (beside the target, then renamed over it), so a build that stops half-way never leaves a
// cut-off sound behind.
#include "sounds.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "file.h"

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: soundtool <sound> <output file>\nsounds: line_<voice>_<syllables>_<seed>");
    for (const CSoundDesign& design : GetSoundDesigns())
        std::fprintf(stderr, " %s", design.m_name);
    std::fprintf(stderr, "\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        PrintUsage();
        return 2;
    }
    const CSoundDesign* design = FindSoundDesign(argv[1]);
    const bool spokenLine = design == nullptr && std::strncmp(argv[1], "line_", 5) == 0;
    if (design == nullptr && !spokenLine)
    {
        std::fprintf(stderr, "soundtool: no sound named %s\n", argv[1]);
        PrintUsage();
        return 2;
    }
    std::vector<uint8_t> file;
    if (spokenLine ? !MakeSpokenLine(argv[1], file) : !design->m_make(file))
    {
        std::fprintf(stderr, "soundtool: could not make %s\n", argv[1]);
        return 1;
    }
    std::unique_ptr<CFile> out = CreateFileObject();
    if (!out->OpenPath(argv[2], FILE_WRITE | FILE_SAFE_REPLACE) ||
        !out->Write(file.data(), static_cast<uint32_t>(file.size())) || !out->Close())
    {
        std::fprintf(stderr, "soundtool: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
