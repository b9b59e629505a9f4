#pragma once
// The game's sounds, by name: what each is made of and which file format it is stored in.
#include <cstdint>
#include <vector>

struct CSoundDesign
{
    const char* m_name;
    // Makes the whole file; false when it could not be encoded.
    bool (*m_make)(std::vector<uint8_t>& file);
};

const std::vector<CSoundDesign>& GetSoundDesigns();
// Null when no sound has that name.
const CSoundDesign* FindSoundDesign(const char* name);
