// The ".cas" file: what a builder writes reads back and writes again byte for byte (but for the
// time stamp); damaged and malformed files are refused and leave the cinematic as it was;
// string-id lines take the string table's text and speech, and keep their id in the file.
#include "animation.h"
#include "cinematicbuilder.h"
#include "file.h"
#include "stringtable.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool Read(CAnimation& animation, const std::vector<uint8_t>& bytes)
{
    return animation.ReadCasFromMemory(bytes.data(), bytes.size());
}

// A string table of one language holding one id with its text and spoken sample.
class CStringTableScope
{
public:
    CStringTableScope()
    {
        m_table.AddLanguage(CWideString("English"));
        m_table.SetLanguage(0);
        StringHandle handle = 0;
        m_table.AddStringId(CWideString("__LOGO_LINE"), handle);
        m_table.SetStringAndSpeech(handle, CWideString("Mine. Build. Defend."),
                                   CWideString("data\\speech\\logo.ogg"));
        m_previous = g_pStringTable;
        g_pStringTable = &m_table;
    }
    ~CStringTableScope() { g_pStringTable = m_previous; }

private:
    CStringTableSet m_table;
    CStringTableSet* m_previous = nullptr;
};

class CasFileTest : public ::testing::Test
{
protected:
    // Two sprites (one in a group, one with keys later on), a text of a string id, a literal line
    // and an id the table lacks, a looped sound.
    void BuildSample(CAnimation& animation)
    {
        CSpriteItemKeys moving;
        moving.m_positions = {{0, 10.0f, 20.0f, 3.0f}, {4, 30.0f, 40.0f, 3.0f}};
        moving.m_colours = {{0, {0.0f, 255.0f, 128.0f, 64.0f}}, {2, {255.0f, 255.0f, 128.0f, 64.0f}}};
        moving.m_frames = {{0, 0}, {1, 1}, {2, 2}};
        animation.AddSprite(MakeSpriteItem("data\\animations\\test\\a.spr", 12, moving));
        animation.AddSprite(MakeSpriteItem("data\\animations\\test\\b.spr", 7, CSpriteItemKeys(), 4));
        animation.AddText(MakeTextItem({"__LOGO_LINE", "plain words", "__NOT_THERE"}, 20, -1));
        CSoundItemKeys sound;
        sound.m_switches = {{0, 0}, {3, 1}, {9, 0}};
        animation.AddSound(MakeSoundItem("data\\sfx\\test.wav", 15, true, sound));
    }

    CTempFolder m_folder;
    CStringTableScope m_strings;
};
} // namespace

TEST_F(CasFileTest, WhatABuilderWritesReadsBackAndWritesAgainByteForByte)
{
    CAnimation built;
    BuildSample(built);
    EXPECT_EQ(built.GetFrameCount(), 20u);
    const std::string first = m_folder.File("first.cas");
    const std::string second = m_folder.File("second.cas");
    ASSERT_TRUE(built.WriteCas(first.c_str(), 1111));

    CAnimation read;
    CFile file;
    ASSERT_TRUE(file.OpenPath(first.c_str(), FILE_READ));
    ASSERT_TRUE(read.ReadCas(file));
    EXPECT_EQ(read.GetFrameCount(), 20u);
    ASSERT_EQ(read.GetSprites().size(), 2u);
    EXPECT_EQ(read.GetSprites()[1]->GetGroup(), 4);
    ASSERT_EQ(read.GetSounds().size(), 1u);
    EXPECT_TRUE(read.GetSounds()[0]->IsLooped());
    ASSERT_TRUE(read.WriteCas(second.c_str(), 2222));

    const std::vector<uint8_t> a = ReadBytes(first);
    const std::vector<uint8_t> b = ReadBytes(second);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(WordAt(a, 0), 1111u);
    EXPECT_EQ(WordAt(b, 0), 2222u);
    EXPECT_TRUE(std::equal(a.begin() + 4, a.end(), b.begin() + 4));
}

TEST_F(CasFileTest, StringIdLinesShowTheTableTextAndKeepTheirIdInTheFile)
{
    CAnimation built;
    BuildSample(built);
    const std::string path = m_folder.File("ids.cas");
    ASSERT_TRUE(built.WriteCas(path.c_str(), 1));
    CAnimation read;
    ASSERT_TRUE(Read(read, ReadBytes(path)));
    const std::vector<CAnimTextLine>& lines = read.GetTexts()[0]->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    // The id is the whole line, underscores included.
    EXPECT_TRUE(lines[0].m_text.Equals("Mine. Build. Defend."));
    EXPECT_TRUE(lines[0].m_speech.Equals("data\\speech\\logo.ogg"));
    EXPECT_NE(lines[0].m_handle, static_cast<StringHandle>(-1));
    EXPECT_TRUE(lines[0].m_stored.Equals("__LOGO_LINE"));
    EXPECT_TRUE(lines[1].m_text.Equals("plain words"));
    EXPECT_EQ(lines[1].m_handle, static_cast<StringHandle>(-1));
    // An id the table does not hold keeps its literal text, with no speech.
    EXPECT_TRUE(lines[2].m_text.Equals("__NOT_THERE"));
    EXPECT_EQ(lines[2].m_handle, static_cast<StringHandle>(-1));
    EXPECT_EQ(lines[2].m_speech.GetLength(), 0u);
}

TEST_F(CasFileTest, VolumesAndPansOutsideTheirRangeAreHeldToItOnReading)
{
    CAnimation built;
    CSoundItemKeys keys;
    keys.m_volumes = {{0, 1.5f}, {1, -0.5f}};
    keys.m_pans = {{0, -3.0f}, {1, 2.0f}};
    built.AddSound(MakeSoundItem("s.wav", 2, false, keys));
    const std::string path = m_folder.File("clamp.cas");
    ASSERT_TRUE(built.WriteCas(path.c_str(), 1));
    CAnimation read;
    ASSERT_TRUE(Read(read, ReadBytes(path)));
    const std::vector<CAnimFloatKey>& volumes = read.GetSounds()[0]->GetVolumes().GetKeys();
    const std::vector<CAnimFloatKey>& pans = read.GetSounds()[0]->GetPans().GetKeys();
    EXPECT_FLOAT_EQ(volumes[0].m_value, 1.0f);
    EXPECT_FLOAT_EQ(volumes[1].m_value, 0.0f);
    EXPECT_FLOAT_EQ(pans[0].m_value, -1.0f);
    EXPECT_FLOAT_EQ(pans[1].m_value, 1.0f);
}

TEST_F(CasFileTest, DamagedAndMalformedFilesAreRefusedAndChangeNothing)
{
    // One sprite named "a.spr" (6 units): the name's count at 16, group 32, frame count 36, the
    // POS track's count at 40 and its two keys from 44 (frame 0) and 60 (frame 5).
    CAnimation built;
    CSpriteItemKeys keys;
    keys.m_positions = {{0, 1.0f, 2.0f, 3.0f}, {5, 4.0f, 5.0f, 3.0f}};
    built.AddSprite(MakeSpriteItem("a.spr", 9, keys));
    const std::string path = m_folder.File("good.cas");
    ASSERT_TRUE(built.WriteCas(path.c_str(), 1));
    const std::vector<uint8_t> good = ReadBytes(path);
    ASSERT_EQ(WordAt(good, 40), 2u);
    ASSERT_EQ(WordAt(good, 60), 5u);

    // What a refused read must leave alone: a cinematic read before.
    CAnimation animation;
    CAnimation other;
    other.AddText(MakeTextItem({"kept"}, 33));
    const std::string otherPath = m_folder.File("other.cas");
    ASSERT_TRUE(other.WriteCas(otherPath.c_str(), 1));
    ASSERT_TRUE(Read(animation, ReadBytes(otherPath)));
    {
        CAnimation check;
        ASSERT_TRUE(Read(check, good));
    }

    struct CCase
    {
        const char* m_what;
        size_t m_at;
        uint32_t m_value;
    };
    const CCase cases[] = {
        {"more sprites than the bytes can hold", 4, 0xFFFFFFFFu},
        {"a text the bytes cannot hold", 8, 1},
        {"a name longer than the file", 16, 0x7FFFFFFFu},
        {"an empty track", 40, 0},
        {"more keys than the bytes hold", 40, 0x10000000u},
        {"a first key after frame 0", 44, 1},
        {"keys out of frame order", 60, 0},
    };
    for (const CCase& c : cases)
    {
        std::vector<uint8_t> bad = good;
        PutWord(bad, c.m_at, c.m_value);
        EXPECT_FALSE(Read(animation, bad)) << c.m_what;
        EXPECT_EQ(animation.GetFrameCount(), 33u) << c.m_what;
        EXPECT_EQ(animation.GetTexts().size(), 1u) << c.m_what;
        EXPECT_TRUE(animation.GetSprites().empty()) << c.m_what;
    }
    // Every cut short of the whole file.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(animation.ReadCasFromMemory(good.data(), length)) << length;
    EXPECT_EQ(animation.GetFrameCount(), 33u);
}
