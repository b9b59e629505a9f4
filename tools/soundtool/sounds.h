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

// A spoken line of the chats, made from its name alone: "line_<voice>_<syllables>_<seed>", the
// voice one of pilot, commander, engineer and alien, 1 to 64 syllables, and a seed that picks
// their vowels, lengths and pitches. False for a name of another form.
bool MakeSpokenLine(const char* name, std::vector<uint8_t>& file);
