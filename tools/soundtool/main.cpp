// soundtool: makes the game's sounds and writes them as wave or ogg files.
//
//   soundtool <sound> <output file>
//
// The sounds are named in sounds.cpp. The file is written beside the target and renamed over
// it, so a build that stops half-way never leaves a cut-off sound behind.
#include "sounds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: soundtool <sound> <output file>\nsounds:");
    for (const CSoundDesign& design : GetSoundDesigns())
        std::fprintf(stderr, " %s", design.m_name);
    std::fprintf(stderr, "\n");
}

bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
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
    if (design == nullptr)
    {
        std::fprintf(stderr, "soundtool: no sound named %s\n", argv[1]);
        PrintUsage();
        return 2;
    }
    std::vector<uint8_t> file;
    if (!design->m_make(file))
    {
        std::fprintf(stderr, "soundtool: could not encode %s\n", argv[1]);
        return 1;
    }
    if (!WriteReplacing(argv[2], file))
    {
        std::fprintf(stderr, "soundtool: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
