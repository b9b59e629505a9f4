/*
 * Test doubles and the shell fixture. CScriptedCpuid answers CPUID leaves from its public fields.
 * CShellTest::SetUp makes a fresh folder under /tmp, makes it the working folder, copies the built
 * data in, points XDG_DATA_HOME and XDG_RUNTIME_DIR at it and installs the fixture's clock,
 * notifier, CPUID and time-stamp sources. TearDown removes these in reverse order, restores the
 * saved variables and working folder, and deletes the folder. The helpers read files and find and
 * decode screenshots written under that folder.
 */
#include "appfixture.h"

#include "builtdata.h"
#include "tgaloader.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

// Unscripted leaves answer all zeros.
void CScriptedCpuid::Cpuid(uint32_t leaf, uint32_t regs[4])
{
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    if (leaf == 0)
    {
        regs[0] = m_highestLeaf;
        // Vendor text goes into the registers in CPUID's EBX, EDX, ECX order: "Genu", "ineI",
        // "ntel"; m_vendor needs at least 12 bytes.
        memcpy(&regs[1], m_vendor + 0, 4);
        memcpy(&regs[3], m_vendor + 4, 4);
        memcpy(&regs[2], m_vendor + 8, 4);
    }
    else if (leaf == 1)
    {
        regs[3] = m_features;
    }
    else if (leaf == 0x80000000u)
    {
        // The highest extended leaf reaches 0x80000001 only when extended features are set, so
        // callers that check it skip that leaf otherwise.
        regs[0] = m_extendedFeatures != 0 ? 0x80000001u : 0x80000000u;
    }
    else if (leaf == 0x80000001u)
    {
        regs[3] = m_extendedFeatures;
    }
}

namespace
{
void SaveEnv(const char* name, std::string& value, bool& had)
{
    const char* current = getenv(name);
    had = current != nullptr;
    // Copies the value, since getenv's pointer may not survive the setenv calls in SetUp.
    value = had ? current : "";
}

void RestoreEnv(const char* name, const std::string& value, bool had)
{
    // An absent variable is unset rather than set empty, so later tests see the environment as it
    // was.
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

void CShellTest::SetUp()
{
    // mkdtemp rewrites the XXXXXX in place, leaving the created folder's name in pattern.
    char pattern[] = "/tmp/orbitfall_app_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_oldWorkingFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(m_folder);
    // The game's built data (the string table start-up loads).
    ASSERT_TRUE(CopyBuiltData(m_folder));
    SaveEnv("XDG_DATA_HOME", m_oldDataHome, m_hadDataHome);
    SaveEnv("XDG_RUNTIME_DIR", m_oldRuntimeDir, m_hadRuntimeDir);
    setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    SetClock(&m_clock);
    SetNotifier(&m_notifier);
    SetCpuidSource(&m_cpuid);
    SetTimeStampSource(&m_timeStamp);
}

void CShellTest::TearDown()
{
    // Clears the injected sources in reverse of SetUp before the folder they may refer to is
    // removed.
    SetTimeStampSource(nullptr);
    SetCpuidSource(nullptr);
    SetNotifier(nullptr);
    SetClock(nullptr);
    RestoreEnv("XDG_DATA_HOME", m_oldDataHome, m_hadDataHome);
    RestoreEnv("XDG_RUNTIME_DIR", m_oldRuntimeDir, m_hadRuntimeDir);
    std::filesystem::current_path(m_oldWorkingFolder);
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

std::string CShellTest::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> CShellTest::ListScreenshots() const
{
    std::vector<std::string> names;
    // Looks one level down in every subfolder except "data" for a "screengrabs" folder; directory
    // order is unspecified, hence the sort.
    for (const auto& user : std::filesystem::directory_iterator(m_folder))
        if (user.is_directory() && user.path().filename() != "data")
            for (const auto& folder : std::filesystem::directory_iterator(user.path()))
                if (folder.path().filename() == "screengrabs")
                    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
                        names.push_back(file.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<uint32_t[]> CShellTest::ReadScreenshot(const std::string& path, int32_t width, int32_t height)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18)
    {
        ADD_FAILURE() << path << " is too short";
        return nullptr;
    }
    // TGA header: byte 2 is the image type (2, uncompressed true colour), byte 16 the bits per
    // pixel.
    EXPECT_EQ(bytes[2], 2) << "uncompressed true colour";
    EXPECT_EQ(bytes[16], 32) << "32 bits per pixel";
    int32_t w = 0;
    int32_t h = 0;
    std::unique_ptr<uint32_t[]> pixels;
    if (!LoadTGAFromMemory(bytes.data(), bytes.size(), w, h, pixels))
    {
        ADD_FAILURE() << path << " does not read";
        return nullptr;
    }
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // A picture of the wrong size gives null, after the EXPECT_EQs above have recorded which side
    // differed.
    return w == width && h == height ? std::move(pixels) : nullptr;
}
