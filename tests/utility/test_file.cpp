// The file object over the disk: open modes, typed reads and writes, paths, safe replace,
// time stamps and the folder helpers.
#include "blockfile.h"
#include "blocktree.h"
#include "file.h"
#include "filetestutil.h"
#include "mappedfile.h"
#include "widestring.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/time.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{

int CountOpenDescriptors()
{
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    while (readdir(dir) != nullptr)
        ++count;
    closedir(dir);
    return count;
}

std::string ReadText(const std::string& path)
{
    const Bytes bytes = CFileTest::ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

using FileTest = CFileTest;

TEST_F(FileTest, OpenModes)
{
    WriteFile("a.bin", "abcdef");
    CFile file;
    EXPECT_FALSE(file.Open("", "a.bin", FILE_READ | FILE_WRITE));
    EXPECT_FALSE(file.Open("", "a.bin", 0));
    EXPECT_FALSE(file.Open("", "a.bin", FILE_READ | FILE_SAFE_REPLACE));
    EXPECT_FALSE(file.Open("", "a.bin", FILE_WRITE | FILE_KEEP_EXISTING | FILE_SAFE_REPLACE));
    EXPECT_EQ(ReadText("a.bin"), "abcdef");

    // Keeping the file: writing starts at its beginning and the rest stays.
    ASSERT_TRUE(file.Open("", "a.bin", FILE_WRITE | FILE_KEEP_EXISTING));
    EXPECT_EQ(file.GetSize(), 6u);
    EXPECT_FALSE(file.Open("", "a.bin", FILE_READ)) << "an open object cannot open again";
    EXPECT_TRUE(file.Write("XY", 2));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(ReadText("a.bin"), "XYcdef");

    // Plain write truncates.
    ASSERT_TRUE(file.Open("", "a.bin", FILE_WRITE));
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_TRUE(file.Write("Q", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadText("a.bin"), "Q");

    // A read-only file takes no writes; a missing file does not open for reading.
    ASSERT_TRUE(file.Open("", "a.bin", FILE_READ));
    EXPECT_FALSE(file.Write("Z", 1));
    EXPECT_FALSE(file.IsInArchive());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Open("", "missing.bin", FILE_READ));
    // A folder is not a file.
    mkdir("folder", 0777);
    EXPECT_FALSE(file.Open("", "folder", FILE_READ));
    EXPECT_FALSE(FileExists("", "folder"));
}

TEST_F(FileTest, PipesAtDataPathsAreRefusedWithoutWaiting)
{
    // A named pipe where a data file, an archive or a file being written should be: opening
    // it the ordinary way waits for a writer or reader that never comes. Each case runs in a
    // child process that an alarm ends if it waits.
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    ASSERT_EQ(mkfifo("Orbitfall.000", 0600), 0);
    // A pipe where the temporary file once always went ("<file>.tmp"): a write now takes a
    // new name of its own and is neither held up nor sent into the pipe.
    ASSERT_EQ(mkfifo("safe.txt.tmp", 0600), 0);
    const struct
    {
        const char* what;
        bool (*refused)(); // or, for the write, done without waiting
    } kCases[] = {
        {"read", [] {
             CFile file;
             return !file.Open("", "pipe.txt", FILE_READ);
         }},
        {"write", [] {
             CFile file;
             return !file.Open("", "pipe.txt", FILE_WRITE);
         }},
        {"write through a temporary file", [] {
             CFile file;
             return file.Open("", "safe.txt", FILE_WRITE | FILE_SAFE_REPLACE) && file.Write("x", 1) &&
                    file.Close() && ReadText("safe.txt") == "x";
         }},
        {"block file", [] {
             CBlock* block = nullptr;
             return !LoadBlockFile("pipe.txt", block, kBlockFileMaxNestLevel);
         }},
        {"archive", [] {
             CMappedFile mapped;
             return !mapped.Map("Orbitfall.000");
         }},
    };
    for (const auto& c : kCases)
    {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            alarm(5);
            _exit(c.refused() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << " (status " << status << ")";
    }
}

TEST_F(FileTest, WriteCreatesOneMissingFolderOnly)
{
    CFile file;
    ASSERT_TRUE(file.Open("new/", "file.txt", FILE_WRITE));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(Exists("new/file.txt"));

    EXPECT_FALSE(file.Open("deep/er/", "file.txt", FILE_WRITE));
    EXPECT_FALSE(Exists("deep"));
    // The name alone, without a folder to create, fails too.
    EXPECT_FALSE(file.Open("", "nothere/file.txt", FILE_WRITE));
}

TEST_F(FileTest, TypedValuesRoundTrip)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open("", "typed.bin", FILE_WRITE));
        EXPECT_TRUE(file.WriteByte(0xFE));
        EXPECT_TRUE(file.WriteShort(0xBEEF));
        EXPECT_TRUE(file.WriteInt(-123456));
        EXPECT_TRUE(file.WriteUInt(0xDEADBEEF));
        EXPECT_TRUE(file.WriteFloat(-2.5f));
        EXPECT_TRUE(file.WriteVector2(1.0f, 2.0f));
        EXPECT_TRUE(file.WriteVector3(3.0f, 4.0f, 5.0f));
        EXPECT_TRUE(file.WriteString("pilot"));
        EXPECT_TRUE(file.WriteString(""));
        EXPECT_TRUE(file.Close());
    }
    const Bytes bytes = ReadFile("typed.bin");
    const Bytes expectedStart = {0xFE, 0xEF, 0xBE, 0xC0, 0x1D, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE};
    ASSERT_GE(bytes.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));
    // The empty string is its count 1 and the zero.
    const Bytes emptyString = {1, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(emptyString.begin(), emptyString.end(), bytes.end() - 5));
    EXPECT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 4 + 8 + 12 + (4 + 6) + 5);

    CFile file;
    ASSERT_TRUE(file.Open("", "typed.bin", FILE_READ));
    uint8_t byte = 0;
    int8_t signedByte = 0;
    uint16_t shortValue = 0;
    int32_t intValue = 0;
    uint32_t uintValue = 0;
    float floatValue = 0;
    float x = 0, y = 0, z = 0;
    EXPECT_TRUE(file.ReadChar(signedByte));
    EXPECT_EQ(signedByte, -2);
    file.Seek(-1);
    EXPECT_TRUE(file.ReadByte(byte));
    EXPECT_EQ(byte, 0xFE);
    EXPECT_TRUE(file.ReadShort(shortValue));
    EXPECT_EQ(shortValue, 0xBEEF);
    EXPECT_TRUE(file.ReadInt(intValue));
    EXPECT_EQ(intValue, -123456);
    EXPECT_TRUE(file.ReadUInt(uintValue));
    EXPECT_EQ(uintValue, 0xDEADBEEFu);
    EXPECT_TRUE(file.ReadFloat(floatValue));
    EXPECT_EQ(floatValue, -2.5f);
    EXPECT_TRUE(file.ReadVector2(x, y));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_TRUE(file.ReadVector3(x, y, z));
    EXPECT_EQ(z, 5.0f);
    char text[16];
    uint32_t length = 0;
    EXPECT_TRUE(file.ReadString(text, sizeof(text), &length));
    EXPECT_STREQ(text, "pilot");
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(file.GetPosition(), file.GetSize() - 5);

    // The empty string: no room for it fails, room for the zero succeeds.
    EXPECT_FALSE(file.ReadString(text, 0, &length));
    file.Seek(-4);
    EXPECT_TRUE(file.ReadString(text, 1, &length));
    EXPECT_EQ(length, 1u);
    EXPECT_STREQ(text, "");

    // At the end: typed reads fail, a plain read succeeds with nothing.
    EXPECT_FALSE(file.ReadInt(intValue));
    EXPECT_FALSE(file.ReadByte(byte));
    uint32_t got = 99;
    EXPECT_TRUE(file.Read(text, 4, &got));
    EXPECT_EQ(got, 0u);
    file.Rewind();
    EXPECT_TRUE(file.ReadByte(byte));
    EXPECT_EQ(byte, 0xFE);
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, ReadStringIsBoundedAndTerminated)
{
    // A count larger than the buffer is refused without reading; a text whose stored zero
    // is missing still comes back terminated.
    Bytes bytes;
    AppendLE32(bytes, 100);
    AppendLE32(bytes, 4);
    bytes.insert(bytes.end(), {'a', 'b', 'c', 'd'});
    WriteFile("strings.bin", bytes);

    CFile file;
    ASSERT_TRUE(file.Open("", "strings.bin", FILE_READ));
    char text[8] = "zzzzzzz";
    EXPECT_FALSE(file.ReadString(text, sizeof(text)));
    EXPECT_STREQ(text, "zzzzzzz");
    EXPECT_EQ(file.GetPosition(), 4u);
    uint32_t length = 0;
    EXPECT_TRUE(file.ReadString(text, sizeof(text), &length));
    EXPECT_EQ(length, 4u);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(file.Close());
}

TEST_F(FileTest, OpenPathSplitsAtEitherSeparator)
{
    WriteFile("data/sub/file.txt", "x");
    struct Case
    {
        const char* path;
        bool opens;
    };
    const Case cases[] = {
        {"data\\sub\\file.txt", true},
        {"data/sub/file.txt", true},
        {"data/sub\\file.txt", true},
        {"DATA\\Sub\\FILE.txt", true},
        {"data/sub/other.txt", false},
    };
    for (const Case& c : cases)
    {
        CFile file;
        EXPECT_EQ(file.OpenPath(c.path, FILE_READ), c.opens) << c.path;
        if (c.opens)
        {
            EXPECT_STREQ(file.GetPath(), c.path);
            EXPECT_TRUE(file.Close());
        }
        EXPECT_EQ(FileExistsPath(c.path), c.opens) << c.path;
    }

    // A path without any separator is a name in the working folder.
    WriteFile("plain.txt", "y");
    CFile file;
    EXPECT_TRUE(file.OpenPath("plain.txt", FILE_READ));
    EXPECT_STREQ(file.GetPath(), "plain.txt");
}

TEST_F(FileTest, PathsMatchWithoutCaseForReadingAndCreating)
{
    WriteFile("Data/Hud.TXT", "hud");
    EXPECT_TRUE(FileExists("data\\", "hud.txt"));
    EXPECT_TRUE(FileExists("", "DATA/HUD.TXT"));

    // Creating inside an existing folder written in another case uses that folder.
    mkdir("orbitfall", 0777);
    CFile file;
    ASSERT_TRUE(file.Open("Orbitfall/", "Orbitfall.cfg", FILE_WRITE));
    EXPECT_TRUE(file.Write("c", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(Exists("orbitfall/Orbitfall.cfg"));
    EXPECT_FALSE(Exists("Orbitfall"));
    // Writing it again in yet another case replaces the same file.
    ASSERT_TRUE(file.Open("ORBITFALL/", "orbitfall.CFG", FILE_WRITE | FILE_SAFE_REPLACE));
    EXPECT_TRUE(file.Write("d", 1));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadText("orbitfall/Orbitfall.cfg"), "d");
}

TEST_F(FileTest, OverlongPathsAreRefusedNotCut)
{
    const std::string folder(300, 'f');
    const std::string name(300, 'n');
    CFile file;
    EXPECT_FALSE(file.Open((folder + "/").c_str(), name.c_str(), FILE_WRITE));
    EXPECT_FALSE(file.OpenPath((folder + "/" + name).c_str(), FILE_WRITE));
    EXPECT_FALSE(Exists(folder));
    EXPECT_STREQ(file.GetPath(), "");
}

TEST_F(FileTest, SafeReplaceKeepsTheOldFileOnFailure)
{
    WriteFile("player.sav", "old contents");

    // Given up part way: the old file stays and no temporary file is left.
    {
        CFile file;
        ASSERT_TRUE(file.Open("", "player.sav", FILE_WRITE | FILE_SAFE_REPLACE));
        EXPECT_TRUE(file.Write("new", 3));
        EXPECT_EQ(ReadText("player.sav"), "old contents") << "nothing replaced before Close";
        file.AbortWrite();
        EXPECT_FALSE(file.Close());
    }
    EXPECT_EQ(ReadText("player.sav"), "old contents");
    EXPECT_TRUE(TemporariesBeside("player.sav").empty());

    // A write the system refuses (the file-size limit stands in for a full disk).
    {
        bool opened = false;
        bool closed = false;
        uint32_t written = 0;
        {
            CFileSizeLimit limit(8);
            CFile file;
            opened = file.Open("", "player.sav", FILE_WRITE | FILE_SAFE_REPLACE);
            if (opened)
                file.Write("0123456789abcdef", 16, &written);
            closed = opened && file.Close();
        }
        ASSERT_TRUE(opened);
        EXPECT_LT(written, 16u);
        EXPECT_FALSE(closed);
    }
    EXPECT_EQ(ReadText("player.sav"), "old contents");
    EXPECT_TRUE(TemporariesBeside("player.sav").empty());

    // Success replaces it.
    {
        CFile file;
        ASSERT_TRUE(file.Open("", "player.sav", FILE_WRITE | FILE_SAFE_REPLACE));
        EXPECT_TRUE(file.Write("new", 3));
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadText("player.sav"), "new");
    EXPECT_TRUE(TemporariesBeside("player.sav").empty());
}

TEST_F(FileTest, SafeReplaceWritesThroughLinksToAFile)
{
    // A player who keeps a file in a folder of their own and links it in: the replace lands in the
    // file the link leads to, beside which the temporary file goes, and the link stays a link.
    // Links to something that is not a file, or that loop, are replaced as any other name is.
    ASSERT_EQ(mkdir("mine", 0700), 0);
    const std::string mine = m_folder + "/mine";
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // made in order: name, target
        const char* written;                                    // where the bytes land
        bool linkStays;
    } kCases[] = {
        {"relative link", {{"user.cfg", "mine/user.cfg"}}, "mine/user.cfg", true},
        {"absolute link", {{"user.cfg", mine + "/user.cfg"}}, "mine/user.cfg", true},
        {"chain of links",
         {{"mine/middle.cfg", "user.cfg"}, {"user.cfg", "mine/middle.cfg"}},
         "mine/user.cfg",
         true},
        {"link to a file not made yet", {{"user.cfg", "mine/new.cfg"}}, "mine/new.cfg", true},
        {"link to a device", {{"user.cfg", "/dev/null"}}, "user.cfg", false},
        {"link to a folder", {{"user.cfg", "mine"}}, "user.cfg", false},
        {"links in a loop", {{"user.cfg", "loop.cfg"}, {"loop.cfg", "user.cfg"}}, "user.cfg", false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        for (const char* stale : {"user.cfg", "loop.cfg", "mine/user.cfg", "mine/middle.cfg", "mine/new.cfg"})
            unlink(stale);
        WriteFile("mine/user.cfg", "old");
        for (const auto& link : c.links)
            ASSERT_EQ(symlink(link.second.c_str(), link.first.c_str()), 0) << link.first;
        CFile file;
        ASSERT_TRUE(file.Open("", "user.cfg", FILE_WRITE | FILE_SAFE_REPLACE));
        EXPECT_TRUE(file.Write("new", 3));
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ReadText(c.written), "new");
        struct stat info;
        ASSERT_EQ(lstat("user.cfg", &info), 0);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.linkStays);
        for (const char* folder : {".", "mine"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    struct stat device;
    ASSERT_EQ(stat("/dev/null", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device is left alone";
}

TEST_F(FileTest, TwoWritersInOneFolderEachHaveTheirOwnTemporaryFile)
{
    // Both open before either closes: with one fixed temporary name the second emptied the
    // first's bytes and the first's rename took the second's file away.
    CFile first;
    CFile second;
    ASSERT_TRUE(first.Open("", "shared.txt", FILE_WRITE | FILE_SAFE_REPLACE));
    ASSERT_TRUE(second.Open("", "other.txt", FILE_WRITE | FILE_SAFE_REPLACE));
    CFile third;
    ASSERT_TRUE(third.Open("", "shared.txt", FILE_WRITE | FILE_SAFE_REPLACE));
    EXPECT_EQ(TemporariesBeside("shared.txt").size(), 2u);
    EXPECT_TRUE(first.Write("first", 5));
    EXPECT_TRUE(third.Write("third!", 6));
    EXPECT_TRUE(second.Write("second", 6));
    EXPECT_TRUE(first.Close());
    EXPECT_EQ(ReadText("shared.txt"), "first");
    EXPECT_TRUE(third.Close());
    EXPECT_EQ(ReadText("shared.txt"), "third!");
    EXPECT_TRUE(second.Close());
    EXPECT_EQ(ReadText("other.txt"), "second");
    EXPECT_TRUE(TemporariesBeside("shared.txt").empty());
    EXPECT_TRUE(TemporariesBeside("other.txt").empty());
}

TEST_F(FileTest, DestructorClosesTheFile)
{
    const int before = CountOpenDescriptors();
    {
        std::unique_ptr<CFile> file = CreateFileObject();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Open("", "left-open.txt", FILE_WRITE | FILE_SAFE_REPLACE));
        EXPECT_TRUE(file->WriteString("kept"));
        EXPECT_EQ(CountOpenDescriptors(), before + 1);
    }
    EXPECT_EQ(CountOpenDescriptors(), before);
    // The finished write is kept as Close would have kept it.
    EXPECT_EQ(ReadFile("left-open.txt").size(), 9u);
}

TEST_F(FileTest, FileTimeAndDate)
{
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz != nullptr ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();

    WriteFile("dated.sav", "x");
    // 2021-03-04 05:06:07 UTC.
    const time_t when = 1614834367;
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimes("dated.sav", times), 0);

    SetFileDateStringLookup([](uint32_t handle, CWideString& text) {
        if (handle != 0x7A000008)
            return false;
        text.Assign("March");
        return true;
    });
    CFile file;
    ASSERT_TRUE(file.Open("", "dated.sav", FILE_READ));
    uint32_t high = 0, low = 0;
    file.GetFileTime(high, low);
    const uint64_t ticks = (static_cast<uint64_t>(high) << 32) | low;
    EXPECT_EQ(ticks, (static_cast<uint64_t>(when) + 11644473600ULL) * 10000000ULL);
    CWideString month;
    uint16_t day = 0, hour = 0, minute = 0, second = 0;
    file.GetFileDate(month, day, hour, minute, second);
    EXPECT_TRUE(month.Equals("March"));
    EXPECT_EQ(day, 4);
    EXPECT_EQ(hour, 5);
    EXPECT_EQ(minute, 6);
    EXPECT_EQ(second, 7);
    EXPECT_TRUE(file.Close());
    SetFileDateStringLookup(nullptr);

    if (oldTz != nullptr)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(FileTest, ReadWholeFileFromDisk)
{
    WriteFile("whole.bin", "0123456789");
    CFile file;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> owned;
    EXPECT_FALSE(file.ReadWholeFile("whole.bin", data, size, owned)) << "needs an open object";
    ASSERT_TRUE(file.Open("", "whole.bin", FILE_READ));
    ASSERT_TRUE(file.ReadWholeFile("whole.bin", data, size, owned));
    EXPECT_EQ(size, 10u);
    EXPECT_TRUE(owned);
    EXPECT_EQ(std::memcmp(data, "0123456789", 10), 0);
    EXPECT_FALSE(file.ReadWholeFile("missing.bin", data, size, owned));
}

TEST_F(FileTest, UnusableFilesAreDescribedForTheLineThatNamesThem)
{
    WriteFile("data/ok.txt", "x");
    WriteFile("data/empty.txt", "");
    WriteFile("data/big.txt", "0123456789");
    ASSERT_EQ(mkdir("data/folder.txt", 0700), 0);
    ASSERT_EQ(mkfifo("data/pipe.txt", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "data/device.txt"), 0);
    const struct
    {
        const char* path;
        const char* expected;
    } kCases[] = {
        {"data\\ok.txt", ""},
        {"DATA/OK.TXT", ""},
        {"data/none.txt", "missing"},
        {"", "missing"},
        {"data/empty.txt", "empty"},
        {"data/big.txt", "larger than the 9 bytes allowed"},
        {"data/folder.txt", "a folder, not a file"},
        {"data/pipe.txt", "a named pipe, not a file"},
        {"data/device.txt", "a device, not a file"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DescribeUnusableFile(c.path, 9), c.expected) << c.path;
}

TEST_F(FileTest, DocumentsFolderMustFit)
{
    char buffer[260];
    ASSERT_TRUE(GetMyDocumentsFolder(buffer, sizeof(buffer)));
    EXPECT_EQ(std::string(buffer), m_documents);
    char small[8] = "unset";
    EXPECT_FALSE(GetMyDocumentsFolder(small, sizeof(small)));
    EXPECT_FALSE(GetMyDocumentsFolder(buffer, static_cast<uint32_t>(m_documents.size())));
    EXPECT_TRUE(GetMyDocumentsFolder(buffer, static_cast<uint32_t>(m_documents.size() + 1)));
}

TEST_F(FileTest, WorkingFolderAndListings)
{
    char cwd[512];
    ASSERT_TRUE(GetCurrentDir(sizeof(cwd), cwd));
    EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(m_folder));
    EXPECT_FALSE(GetCurrentDir(4, cwd));

    WriteFile("Saves/one.sav", "1");
    WriteFile("Saves/two.SAV", "2");
    WriteFile("Saves/notes.txt", "3");
    std::unique_ptr<CFileList> folders = ListSubfolders();
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->m_count, 2); // docs and Saves
    std::unique_ptr<CFileList> saves = ListFiles("saves\\*.sav");
    ASSERT_TRUE(saves);
    EXPECT_EQ(saves->m_count, 2);
    EXPECT_FALSE(ListFiles("saves/*.none"));

    ASSERT_TRUE(SetCurrentDir("SAVES"));
    EXPECT_TRUE(FileExists("", "one.sav"));
    EXPECT_TRUE(SetCurrentDir(".."));
    EXPECT_FALSE(SetCurrentDir("no-such-folder"));
}
