// The hall of fame: entering cards by score and pilot, "records.bin" byte by byte, the older
// file without the tag, and what a missing or damaged file gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

#include "damagedfiles.h"
#include "file.h"
#include "filelog.h"
#include "records.h"
#include "savebytes.h"
#include "tempfolder.h"

namespace
{
CRecordCard Card(const char* pilot, uint32_t score)
{
    CRecordCard card;
    card.SetPilotName(pilot);
    card.m_score = score;
    return card;
}

// "pilot score" of each card that has a pilot.
std::vector<std::string> Listed(const CRecords& records)
{
    std::vector<std::string> listed;
    for (int32_t i = 0; i < CRecords::kNumCards; ++i)
    {
        const CRecordCard& card = records.GetCard(i);
        if (!card.GetPilotName().empty())
            listed.push_back(card.GetPilotName() + " " + std::to_string(card.m_score));
    }
    return listed;
}

// The bytes of a card with only a pilot, a score and a difficulty.
void AppendCard(CSaveBytes& b, const std::string& pilot, uint32_t score, int32_t difficulty)
{
    for (int32_t i = 0; i < 10; ++i)
        b.Int(-1);
    for (int32_t i = 0; i < 6; ++i)
        b.Int(0);
    b.UInt(score).UInt(0).UInt(0).Str(pilot);
    for (int32_t i = 0; i < 5; ++i)
        b.Str("").Int(0).Int(0).UInt(0);
    b.Tag("DMH").Int(difficulty);
}

class RecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        const char* previous = std::getenv("XDG_DATA_HOME");
        m_hadHome = previous != nullptr;
        if (m_hadHome)
            m_previousHome = previous;
        setenv("XDG_DATA_HOME", m_folder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadHome)
            setenv("XDG_DATA_HOME", m_previousHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    std::string DataFolder()
    {
        const std::string folder = m_folder.File("orbitfall");
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/data").c_str(), 0755);
        return folder + "/data";
    }

    CTempFolder m_folder;
    bool m_hadHome = false;
    std::string m_previousHome;
};
} // namespace

TEST_F(RecordsTest, CardsEnterByScoreAndEachPilotOnce)
{
    struct
    {
        const char* pilot;
        uint32_t score;
        std::vector<std::string> listed;
    } const steps[] = {
        // A card of no score never enters a list of reset cards.
        {"Zero", 0, {}},
        {"Ace", 100, {"Ace 100"}},
        {"Bee", 50, {"Ace 100", "Bee 50"}},
        // Equal scores: the newcomer goes after.
        {"Cat", 100, {"Ace 100", "Cat 100", "Bee 50"}},
        // The same pilot with less, or as much: nothing changes.
        {"Ace", 80, {"Ace 100", "Cat 100", "Bee 50"}},
        {"Ace", 100, {"Ace 100", "Cat 100", "Bee 50"}},
        // With more, the old card goes and the new one is placed.
        {"Bee", 200, {"Bee 200", "Ace 100", "Cat 100"}},
        {"Cat", 150, {"Bee 200", "Cat 150", "Ace 100"}},
    };
    CRecords records;
    for (const auto& step : steps)
    {
        records.InsertRecord(Card(step.pilot, step.score));
        EXPECT_EQ(Listed(records), step.listed) << step.pilot << " " << step.score;
    }

    // Nine pilots with rising scores: the lowest drops out of the eight.
    CRecords nine;
    for (uint32_t i = 1; i <= 9; ++i)
        nine.InsertRecord(Card(("P" + std::to_string(i)).c_str(), 10 * i));
    EXPECT_EQ(Listed(nine), (std::vector<std::string>{"P9 90", "P8 80", "P7 70", "P6 60", "P5 50", "P4 40",
                                                      "P3 30", "P2 20"}));
    // A card below all eight does not enter.
    nine.InsertRecord(Card("Low", 15));
    EXPECT_EQ(Listed(nine).back(), "P2 20");
}

TEST_F(RecordsTest, TheRecordsFileIsWrittenFieldByFieldAndReadBack)
{
    CRecords records;
    CRecordCard ace = Card("Ace", 300);
    ace.m_difficulty = 2;
    records.InsertRecord(ace);
    records.InsertRecord(Card("Bee", 100));
    records.SetBestQuickTime(61000);
    records.SetTutorialPending(false);
    records.SetBestSurvivalScore(77);
    records.SetBestTimedSurvivalScore(88);
    const std::string path = m_folder.File("records.bin");
    ASSERT_TRUE(records.SaveTo(path.c_str()));

    CSaveBytes b;
    b.Tag("V_3");
    AppendCard(b, "Ace", 300, 2);
    AppendCard(b, "Bee", 100, 1);
    for (int32_t i = 2; i < 8; ++i)
        AppendCard(b, "", 0, 1);
    b.UInt(61000).Byte(0).UInt(77).UInt(88).UInt(0).UInt(0).UInt(0).UInt(0);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes, b.Get());

    // The reserved words come back as they were read: A0, B0, A1, B1 in the file.
    std::vector<uint8_t> reserved = b.Get();
    for (size_t i = 0; i < 16; ++i)
        reserved[reserved.size() - 16 + i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(WriteFileBytes(path, reserved));
    CRecords read;
    read.LoadFrom(path.c_str());
    EXPECT_EQ(Listed(read), (std::vector<std::string>{"Ace 300", "Bee 100"}));
    EXPECT_EQ(read.GetCard(0).m_difficulty, 2);
    EXPECT_EQ(read.GetBestQuickTime(), 61000u);
    EXPECT_FALSE(read.IsTutorialPending());
    EXPECT_EQ(read.GetBestSurvivalScore(), 77u);
    EXPECT_EQ(read.GetBestTimedSurvivalScore(), 88u);
    ASSERT_TRUE(read.SaveTo(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), reserved);
}

TEST_F(RecordsTest, AFileWithoutTheTagHasNoSurvivalScores)
{
    CSaveBytes b;
    AppendCard(b, "Old", 40, 0);
    for (int32_t i = 1; i < 8; ++i)
        AppendCard(b, "", 0, 1);
    b.UInt(45000).Byte(1);
    const std::string path = m_folder.File("records.bin");
    ASSERT_TRUE(WriteFileBytes(path, b.Get()));
    CRecords records;
    records.SetBestSurvivalScore(9);
    records.LoadFrom(path.c_str());
    EXPECT_EQ(Listed(records), (std::vector<std::string>{"Old 40"}));
    EXPECT_EQ(records.GetBestQuickTime(), 45000u);
    EXPECT_TRUE(records.IsTutorialPending());
    EXPECT_EQ(records.GetBestSurvivalScore(), 9u);
}

TEST_F(RecordsTest, AMissingOrDamagedFileGivesTheDefaults)
{
    const auto expectDefaults = [](const CRecords& records)
    {
        EXPECT_TRUE(Listed(records).empty());
        EXPECT_EQ(records.GetBestQuickTime(), 90000u);
        EXPECT_TRUE(records.IsTutorialPending());
        EXPECT_EQ(records.GetBestSurvivalScore(), 0u);
        EXPECT_EQ(records.GetCard(7).m_difficulty, 1);
    };
    CRecords records;
    records.InsertRecord(Card("Ace", 10));
    records.SetBestQuickTime(5);
    records.SetTutorialPending(false);
    records.Load(); // no records.bin in the user folder yet
    expectDefaults(records);

    // Written into the user's folder, through a temporary file that does not stay behind.
    const std::string folder = DataFolder();
    records.InsertRecord(Card("Ace", 10));
    ASSERT_TRUE(records.Save());
    CRecords again;
    again.Load();
    EXPECT_EQ(Listed(again), (std::vector<std::string>{"Ace 10"}));
    std::unique_ptr<CFileList> files = ListFiles((folder + "/*").c_str());
    ASSERT_NE(files, nullptr);
    for (int32_t i = 0; i < files->m_count; ++i)
        EXPECT_TRUE(files->m_names[i] == "records.bin" || files->m_names[i] == "." || files->m_names[i] == "..")
            << files->m_names[i];

    // Cut short anywhere, or holding a name too long to read: every record goes back to its
    // default rather than half a hall of fame.
    std::string path;
    ASSERT_TRUE(CRecords::GetPath(path));
    const std::vector<uint8_t> good = ReadFileBytes(path);
    std::vector<uint8_t> longName = good;
    longName[8 + 76] = 11;
    std::vector<std::vector<uint8_t>> broken = {longName};
    for (size_t length : {size_t{1}, size_t{8}, size_t{300}, good.size() - 1})
        broken.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    for (const std::vector<uint8_t>& bytes : broken)
    {
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        CRecords damaged;
        damaged.InsertRecord(Card("Kept", 1));
        damaged.Load();
        expectDefaults(damaged);
    }
}

namespace
{
std::vector<std::string> g_loggedLines;

void KeepLoggedLine(const char* line)
{
    g_loggedLines.emplace_back(line);
}
} // namespace

TEST_F(RecordsTest, SomethingElseThanAFileInItsPlaceIsNamedWithWhatItIs)
{
    // Not waited for, not taken as missing in silence: the log names the file as it is on disk
    // and what stands there, and the hall of fame starts empty.
    DataFolder();
    std::string path;
    ASSERT_TRUE(CRecords::GetPath(path));
    for (const SpecialFile kind : kSpecialFiles)
    {
        SCOPED_TRACE(SpecialFileWords(kind));
        ASSERT_TRUE(MakeSpecialFile(path, kind));
        g_loggedLines.clear();
        SetFileLogSink(&KeepLoggedLine);
        CRecords records;
        records.InsertRecord(Card("Kept", 1));
        records.Load();
        SetFileLogSink(nullptr);
        EXPECT_TRUE(Listed(records).empty());
        ASSERT_EQ(g_loggedLines.size(), 1u);
        EXPECT_EQ(g_loggedLines[0],
                  path + ": " + SpecialFileWords(kind) + ", not a file; the hall of fame starts empty");
    }
}
