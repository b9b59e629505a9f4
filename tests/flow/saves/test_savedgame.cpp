// A saved game's zone file: the header that ties it to its ships file, then each owner's section
// in turn, written through a temporary file so that a failed save keeps the old one, and read
// back in the same order (also from a file written before the header existed).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file.h"
#include "savedgame.h"
#include "savesection.h"
#include "tempfolder.h"

namespace
{
// A section of a few numbers: written as they stand, read back into its own copy.
class CNumbersSection final : public CSaveSection
{
public:
    explicit CNumbersSection(std::vector<int32_t> numbers = {}) : m_numbers(std::move(numbers)) {}
    bool WriteSection(CFileBase& file) override
    {
        if (m_failWrite)
            return false;
        bool written = file.WriteInt(static_cast<int32_t>(m_numbers.size()));
        for (int32_t number : m_numbers)
            written = written && file.WriteInt(number);
        return written;
    }
    bool ReadSection(CFileBase& file) override
    {
        int32_t count = 0;
        if (!file.ReadInt(count) || count < 0 || count > 16)
            return false;
        std::vector<int32_t> read(static_cast<size_t>(count));
        for (int32_t& number : read)
            if (!file.ReadInt(number))
                return false;
        m_numbers = read;
        return true;
    }
    std::vector<int32_t> m_numbers;
    bool m_failWrite = false;
};

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

TEST(SavedGameFile, SectionsGoInTheirOrderAfterTheHeader)
{
    CTempFolder folder;
    const std::string path = folder.File("save0zone.bin");
    CNumbersSection world({1, 2});
    CNumbersSection economy({3});
    CNumbersSection mission;
    ASSERT_TRUE(CSavedGameFile::Write(path.c_str(), 0xA1B2C3D4u, {&world, &economy, &mission}));

    const std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<uint8_t> header = {4, 0, 0, 0, 'C', 'R', 'C', 0, 0xD4, 0xC3, 0xB2, 0xA1};
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), header);
    EXPECT_EQ(bytes.size(), 12u + 12u + 8u + 4u);

    CNumbersSection worldBack;
    CNumbersSection economyBack;
    CNumbersSection missionBack({9});
    uint32_t crc = 0;
    bool hasCrc = false;
    ASSERT_TRUE(CSavedGameFile::Read(path.c_str(), {&worldBack, &economyBack, &missionBack}, crc, hasCrc));
    EXPECT_TRUE(hasCrc);
    EXPECT_EQ(crc, 0xA1B2C3D4u);
    EXPECT_EQ(worldBack.m_numbers, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(economyBack.m_numbers, (std::vector<int32_t>{3}));
    EXPECT_TRUE(missionBack.m_numbers.empty());
}

// A section that cannot be written fails the save and leaves the old file as it was.
TEST(SavedGameFile, AFailedSectionKeepsTheOldFile)
{
    CTempFolder folder;
    const std::string path = folder.File("save1zone.bin");
    CNumbersSection first({5});
    ASSERT_TRUE(CSavedGameFile::Write(path.c_str(), 1u, {&first}));
    const std::vector<uint8_t> before = ReadBytes(path);

    CNumbersSection broken({6});
    broken.m_failWrite = true;
    EXPECT_FALSE(CSavedGameFile::Write(path.c_str(), 2u, {&first, &broken}));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(CSavedGameFile::Write(path.c_str(), 2u, {&first, nullptr}));
    EXPECT_EQ(ReadBytes(path), before);
}

// A file from before the header has its first section at its start; a file that ends inside a
// section fails at that section, the ones before it read.
TEST(SavedGameFile, OlderFilesAndShortFiles)
{
    CTempFolder folder;
    const std::string old = folder.File("save2zone.bin");
    {
        std::ofstream file(old, std::ios::binary);
        const uint8_t bytes[] = {2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0};
        file.write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }
    CNumbersSection world;
    CNumbersSection economy;
    CNumbersSection mission({4});
    uint32_t crc = 5;
    bool hasCrc = true;
    EXPECT_FALSE(CSavedGameFile::Read(old.c_str(), {&world, &economy, &mission}, crc, hasCrc));
    EXPECT_FALSE(hasCrc);
    EXPECT_EQ(crc, 0u);
    EXPECT_EQ(world.m_numbers, (std::vector<int32_t>{7, 8}));
    // The economy's count of one has no number after it: it keeps what it had.
    EXPECT_TRUE(economy.m_numbers.empty());
    EXPECT_EQ(mission.m_numbers, (std::vector<int32_t>{4}));

    EXPECT_FALSE(CSavedGameFile::Read(folder.File("missing.bin").c_str(), {&world}, crc, hasCrc));
}
