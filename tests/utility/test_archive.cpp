// Data archives: walking and indexing, patches replacing earlier entries, reads straight
// from the mapping, and files opened through CFile from the disk or the archives.
#include "archive.h"
#include "crc.h"
#include "file.h"
#include "filetestutil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::string ReadAll(CFile& file)
{
    std::string text(file.GetSize(), '\0');
    uint32_t got = 0;
    if (!text.empty() && (!file.Read(&text[0], static_cast<uint32_t>(text.size()), &got) || got != text.size()))
        return "<short read>";
    return text;
}

std::string ReadThroughFile(const char* folder, const char* name)
{
    CFile file;
    if (!file.Open(folder, name, FILE_READ))
        return "<missing>";
    const std::string text = ReadAll(file);
    file.Close();
    return text;
}

} // namespace

using ArchiveTest = CFileTest;

TEST_F(ArchiveTest, IndexesOnlyStoredEntriesUpToForeignRecords)
{
    ArchiveRecord deflated{"data/packed.txt", "xx", 8};
    ArchiveRecord stored{"data/stored.txt", "stored"};
    ArchiveRecord special{"data/special.txt", "special", 0xFFFF};
    ArchiveRecord other{"data/other.txt", "other"};
    other.m_signature = "VRAK";
    ArchiveRecord withExtra{"data/extra.txt", "payload"};
    withExtra.m_extra = "EXTRA";
    Bytes archive = MakeArchive({deflated, stored, special, other, withExtra});
    // A central directory record ends the walk; what follows it is not looked at.
    const Bytes directory = {'P', 'K', 1, 2, 0, 0, 0, 0};
    archive.insert(archive.end(), directory.begin(), directory.end());
    const Bytes after = MakeArchive({{"data/after.txt", "after"}});
    archive.insert(archive.end(), after.begin(), after.end());
    WriteFile("Orbitfall.000", archive);

    ASSERT_TRUE(MountDataArchives());
    ASSERT_NE(g_pArchiveSet, nullptr);
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"data/packed.txt", "<missing>"},
        {"data/stored.txt", "stored"},
        {"data/special.txt", "special"},
        {"data/other.txt", "other"},
        {"data/extra.txt", "payload"},
        {"data/after.txt", "<missing>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThroughFile("", c.name), c.expected) << c.name;
}

TEST_F(ArchiveTest, RecordsReachingPastTheEndEndTheWalk)
{
    Bytes archive = MakeArchive({{"a.txt", "first"}, {"b.txt", "second"}});
    archive.resize(archive.size() - 1);
    WriteFile("Orbitfall.000", archive);
    ASSERT_TRUE(MountDataArchives());
    EXPECT_EQ(ReadThroughFile("", "a.txt"), "first");
    EXPECT_EQ(ReadThroughFile("", "b.txt"), "<missing>");

    // Only a header's first bytes at the end.
    UnmountDataArchives();
    archive = MakeArchive({{"a.txt", "first"}});
    archive.insert(archive.end(), {'P', 'K', 3, 4, 0, 0});
    WriteFile("Orbitfall.000", archive);
    ASSERT_TRUE(MountDataArchives());
    EXPECT_EQ(ReadThroughFile("", "a.txt"), "first");
}

TEST_F(ArchiveTest, PatchesReplaceAndLooseFilesWin)
{
    WriteFile("Orbitfall.000", MakeArchive({{"data/Ships/Fighter.txt", "from 000"}, {"data/base.txt", "base"},
                                            {"data/loose.txt", "archived"}}));
    WriteFile("Orbitfall.001", MakeArchive({{"data/only1.txt", "from 001"}}));
    WriteFile("Orbitfall.002", MakeArchive({{"DATA/ships/fighter.TXT", "from 002"}}));
    WriteFile("data/loose.txt", "on disk");
    ASSERT_TRUE(MountDataArchives());

    // Backslashes and another letter case find the patch's bytes.
    EXPECT_EQ(ReadThroughFile("", "Data\\SHIPS\\fighter.txt"), "from 002");
    EXPECT_EQ(ReadThroughFile("data\\", "ships\\Fighter.txt"), "from 002");
    // One leading separator is dropped for the archive lookup.
    EXPECT_EQ(ReadThroughFile("\\data\\", "base.txt"), "base");
    EXPECT_EQ(ReadThroughFile("", "data/only1.txt"), "from 001");
    EXPECT_EQ(ReadThroughFile("", "data/loose.txt"), "on disk");
    EXPECT_TRUE(FileExists("data/", "base.txt"));
    EXPECT_FALSE(FileExists("data/", "nothing.txt"));

    CFile file;
    ASSERT_TRUE(file.Open("", "data/base.txt", FILE_READ));
    EXPECT_TRUE(file.IsInArchive());
    EXPECT_FALSE(file.Write("x", 1)) << "archive entries are never written";
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.Open("", "data/loose.txt", FILE_READ));
    EXPECT_FALSE(file.IsInArchive());
    EXPECT_TRUE(file.Close());
}

TEST_F(ArchiveTest, ManyNamesOfOneShortHashIndexQuickly)
{
    // Names whose 8-bit hashes are equal, in the game's archive and again in a patch: walking
    // one bucket by index for each entry took most of a minute for two thousand. Four times
    // the names must cost far less than sixteen times as much (the old index cost about 64
    // times); a ratio, since the machine's speed sets the times themselves, and measured in this
    // process's processor time, which other work on a loaded machine does not stretch.
    std::vector<ArchiveRecord> all;
    char name[64];
    for (uint32_t n = 0; all.size() < 1000; ++n)
    {
        const int length = std::snprintf(name, sizeof name, "data/levels/zone_%u.txt", n);
        if (CalcCRC8(name, length) == 0)
            all.push_back({name, std::to_string(n)});
    }
    const auto timeNames = [&all](size_t count) {
        const std::vector<ArchiveRecord> records(all.begin(), all.begin() + count);
        const Bytes archive = MakeArchive(records);
        std::vector<ArchiveRecord> patched = records;
        for (ArchiveRecord& record : patched)
            record.m_data += "+";
        const Bytes patch = MakeArchive(patched);
        std::clock_t best = std::numeric_limits<std::clock_t>::max();
        // The best of a few runs, so that a moment of load elsewhere counts less; a slow index
        // is measured once.
        for (int run = 0; run < 5 && (run == 0 || best < CLOCKS_PER_SEC / 2); ++run)
        {
            const std::clock_t started = std::clock();
            CArchiveSet set;
            set.IndexEntries(archive.data(), archive.size());
            set.IndexPatchEntries(patch.data(), patch.size());
            for (const ArchiveRecord& record : records)
            {
                uint32_t size = 0;
                const uint8_t* data = set.GetEntryData(record.m_name.c_str(), size);
                const std::string read = data != nullptr ? std::string(reinterpret_cast<const char*>(data), size) : "";
                EXPECT_EQ(read, record.m_data + "+") << record.m_name;
            }
            best = std::min(best, std::clock() - started);
        }
        return static_cast<double>(best) / CLOCKS_PER_SEC;
    };
    const double small = timeNames(250);
    const double large = timeNames(1000);
    EXPECT_LT(large, 16.0 * small) << "250 names " << small << " s, 1,000 names " << large << " s";
}

TEST_F(ArchiveTest, WithoutTheFirstArchiveNoneIsUsed)
{
    WriteFile("Orbitfall.001", MakeArchive({{"data/a.txt", "one"}}));
    WriteFile("Orbitfall.002", MakeArchive({{"data/a.txt", "two"}}));
    ASSERT_TRUE(MountDataArchives());
    EXPECT_EQ(g_pArchiveSet, nullptr);
    EXPECT_EQ(ReadThroughFile("", "data/a.txt"), "<missing>");

    // An empty first archive cannot be mapped either.
    WriteFile("Orbitfall.000", Bytes());
    ASSERT_TRUE(MountDataArchives());
    EXPECT_EQ(g_pArchiveSet, nullptr);
}

TEST_F(ArchiveTest, EntryReadsAndSeeks)
{
    WriteFile("Orbitfall.000", MakeArchive({{"entry.bin", "0123456789"}}));
    ASSERT_TRUE(MountDataArchives());
    CArchiveFile entry(g_pArchiveSet);
    ASSERT_TRUE(entry.Open("ENTRY.BIN"));
    EXPECT_EQ(entry.GetSize(), 10u);

    char buffer[16] = {};
    uint32_t count = 4;
    EXPECT_EQ(entry.Read(buffer, count), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    count = 10;
    EXPECT_EQ(entry.Read(buffer, count), 0) << "more than remains";
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    count = 3;
    EXPECT_EQ(entry.Read(buffer, count), 0) << "at the end";
    EXPECT_EQ(count, 0u);
    entry.Seek(5);
    count = 1;
    EXPECT_EQ(entry.Read(buffer, count), -1) << "beyond the end";
    EXPECT_EQ(count, 0u);

    // A seek before the first byte stops at the first byte.
    entry.Seek(-1000);
    EXPECT_EQ(entry.GetPosition(), 0u);
    count = 2;
    EXPECT_EQ(entry.Read(buffer, count), 1);
    EXPECT_EQ(std::string(buffer, 2), "01");
    entry.Rewind();
    EXPECT_EQ(entry.GetPosition(), 0u);

    // The same through CFile: a read beyond the end fails, a read at the end gives 0.
    CFile file;
    ASSERT_TRUE(file.Open("", "entry.bin", FILE_READ));
    file.Seek(-5);
    int32_t value = 0;
    EXPECT_TRUE(file.ReadInt(value));
    EXPECT_EQ(std::memcmp(&value, "0123", 4), 0);
    file.Seek(6);
    uint32_t got = 7;
    EXPECT_TRUE(file.Read(buffer, 4, &got));
    EXPECT_EQ(got, 0u);
    file.Seek(1);
    EXPECT_FALSE(file.Read(buffer, 4, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(file.Close());
}

TEST_F(ArchiveTest, EntryDataIsBoundedByTheStoredBytes)
{
    ArchiveRecord lying("lying.bin", "four");
    lying.m_claimedSize = 1000000;
    ArchiveRecord shorter("shorter.bin", "four");
    shorter.m_claimedSize = 2;
    WriteFile("Orbitfall.000", MakeArchive({lying, shorter}));
    ASSERT_TRUE(MountDataArchives());
    struct Case
    {
        const char* name;
        uint32_t size;
    };
    for (const Case& c : {Case{"lying.bin", 4}, Case{"shorter.bin", 2}})
    {
        uint32_t size = 0;
        const uint8_t* data = g_pArchiveSet->GetEntryData(c.name, size);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(std::memcmp(data, "four", size), 0);
    }
    uint32_t untouched = 77;
    EXPECT_EQ(g_pArchiveSet->GetEntryData("missing.bin", untouched), nullptr);
    EXPECT_EQ(untouched, 77u);

    // ReadWholeFile takes the archive first and does not copy.
    CFile file;
    ASSERT_TRUE(file.Open("", "lying.bin", FILE_READ));
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> owned;
    ASSERT_TRUE(file.ReadWholeFile("lying.bin", data, size, owned));
    EXPECT_FALSE(owned);
    EXPECT_EQ(size, 4u);
}

TEST_F(ArchiveTest, OverlongNamesAreRefused)
{
    const std::string longest(ArchiveLayout::kMaxOpenName, 'n');
    const std::string tooLongToIndex(ArchiveLayout::kMaxEntryName + 1, 'x');
    WriteFile("Orbitfall.000", MakeArchive({{longest, "longest"}, {tooLongToIndex, "unindexed"}}));
    ASSERT_TRUE(MountDataArchives());

    CArchiveFile entry(g_pArchiveSet);
    EXPECT_TRUE(entry.Open(longest.c_str()));
    // One character more must not be cut back to the name above.
    EXPECT_FALSE(entry.Open((longest + "z").c_str()));
    EXPECT_EQ(g_pArchiveSet->FindEntry(tooLongToIndex.c_str()), nullptr);
    EXPECT_EQ(ReadThroughFile("", (longest + "z").c_str()), "<missing>");
}

TEST_F(ArchiveTest, FileCrcOfAnArchiveEntry)
{
    WriteFile("Orbitfall.000", MakeArchive({{"data/saves/save0ships.txt", "123456789"}}));
    WriteFile("empty.txt", Bytes());
    WriteFile("disk.txt", "123456789");
    ASSERT_TRUE(MountDataArchives());

    uint32_t crc = 0;
    ASSERT_TRUE(CalcFileCRC32("data/saves/save0ships.txt", crc));
    EXPECT_EQ(crc, 0xCBF43926u);
    crc = 0;
    ASSERT_TRUE(CalcFileCRC32("disk.txt", crc));
    EXPECT_EQ(crc, 0xCBF43926u);

    uint32_t untouched = 5;
    EXPECT_FALSE(CalcFileCRC32("empty.txt", untouched));
    EXPECT_FALSE(CalcFileCRC32("missing.txt", untouched));
    EXPECT_EQ(untouched, 5u);
}

TEST_F(ArchiveTest, PackingToolMakesAMountableArchive)
{
    WriteFile("content/data/hud.txt", "hud");
    WriteFile("content/data/Ships/fighter.txt", "fighter");
    WriteFile("content/data/empty.bin", Bytes());
    const std::string command = std::string(ORBITFALL_BIN_DIR) + "/packarchive Orbitfall.000 content > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(MountDataArchives());
    ASSERT_NE(g_pArchiveSet, nullptr);
    EXPECT_EQ(ReadThroughFile("", "data\\hud.txt"), "hud");
    EXPECT_EQ(ReadThroughFile("", "data/ships/FIGHTER.txt"), "fighter");
    EXPECT_EQ(ReadThroughFile("", "data/empty.bin"), "");
    uint32_t crc = 0;
    EXPECT_TRUE(CalcFileCRC32("data/hud.txt", crc));

    // Packing only part of the base folder.
    UnmountDataArchives();
    const std::string partial =
        std::string(ORBITFALL_BIN_DIR) + "/packarchive Orbitfall.000 content data/Ships > /dev/null";
    ASSERT_EQ(std::system(partial.c_str()), 0);
    ASSERT_TRUE(MountDataArchives());
    EXPECT_EQ(ReadThroughFile("", "data/hud.txt"), "<missing>");
    EXPECT_EQ(ReadThroughFile("", "data/Ships/fighter.txt"), "fighter");
}
