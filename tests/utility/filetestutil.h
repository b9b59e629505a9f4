// Shared by the file, archive and block-file tests: a temporary working folder (with the
// documents folder inside it), byte builders for fixtures, and capture of the file log.
#pragma once

#include "archive.h"
#include "blockfile.h"
#include "debugoutput.h"
#include "platformdoubles.h"
#include "safewrite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline void AppendLE16(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendLE32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A block file stored as UTF-16LE after the mark FF FE. The text is ASCII.
inline Bytes MakeUnicodeFile(const std::string& text)
{
    Bytes out;
    AppendLE16(out, kBlockFileMarkUnicode);
    for (char c : text)
        AppendLE16(out, static_cast<uint8_t>(c));
    return out;
}

// The same, scrambled: each unit XOR a key that starts anew for the file and counts up.
inline Bytes MakeScrambledFile(const std::string& text)
{
    Bytes out;
    AppendLE16(out, kBlockFileMarkScrambled);
    uint16_t key = kScrambleStartKey;
    for (char c : text)
        AppendLE16(out, static_cast<uint16_t>(static_cast<uint8_t>(c) ^ key++));
    return out;
}

// One record of an archive, written as a ZIP local file header would be.
struct ArchiveRecord
{
    ArchiveRecord(std::string name, std::string data, uint16_t method = 0)
        : m_name(std::move(name)), m_data(std::move(data)), m_method(method)
    {
    }

    std::string m_name;
    std::string m_data;
    uint16_t m_method = 0;
    const char* m_signature = "PK\x03\x04";
    // Stored in the uncompressed-size field when not UINT32_MAX.
    uint32_t m_claimedSize = UINT32_MAX;
    std::string m_extra;
};

inline Bytes MakeArchive(const std::vector<ArchiveRecord>& records)
{
    Bytes out;
    for (const ArchiveRecord& record : records)
    {
        out.insert(out.end(), record.m_signature, record.m_signature + 4);
        AppendLE16(out, 10);
        AppendLE16(out, 0);
        AppendLE16(out, record.m_method);
        AppendLE16(out, 0);
        AppendLE16(out, 0x21);
        AppendLE32(out, 0);
        AppendLE32(out, static_cast<uint32_t>(record.m_data.size()));
        AppendLE32(out, record.m_claimedSize != UINT32_MAX ? record.m_claimedSize
                                                            : static_cast<uint32_t>(record.m_data.size()));
        AppendLE16(out, static_cast<uint32_t>(record.m_name.size()));
        AppendLE16(out, static_cast<uint32_t>(record.m_extra.size()));
        out.insert(out.end(), record.m_name.begin(), record.m_name.end());
        out.insert(out.end(), record.m_extra.begin(), record.m_extra.end());
        out.insert(out.end(), record.m_data.begin(), record.m_data.end());
    }
    return out;
}

// Each test runs in a fresh temporary folder that is the working folder and holds the
// documents folder ("docs"); everything is put back afterwards.
class CFileTest : public ::testing::Test
{
public:
    static void WriteFile(const std::string& path, const Bytes& bytes)
    {
        const std::filesystem::path target(path);
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static void WriteFile(const std::string& path, const std::string& text) { WriteFile(path, ToBytes(text)); }

    static Bytes ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }

protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orbitfall-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        m_hadXdg = xdg != nullptr;
        if (m_hadXdg)
            m_oldXdg = xdg;
        m_documents = m_folder + "/docs";
        mkdir(m_documents.c_str(), 0777);
        setenv("XDG_DATA_HOME", m_documents.c_str(), 1);
        SetDebugOutputSink(&m_log);
    }

    void TearDown() override
    {
        SetDebugOutputSink(nullptr);
        UnmountDataArchives();
        g_scrambleBlockFiles = false;
        if (m_hadXdg)
            setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(chdir(m_oldCwd.c_str()), 0);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string m_folder;
    std::string m_documents;
    std::string m_oldCwd;
    std::string m_oldXdg;
    bool m_hadXdg = false;
    CRecordingDebugOutput m_log;
};
