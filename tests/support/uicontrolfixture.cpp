/*
 * Sets up control tests on top of CUITest. Events from the UI's callback go into a file-level
 * list. A one-language string table with two entries replaces g_pStringTable from SetUp until
 * TearDown, which puts the old table back.
 */
#include "uicontrolfixture.h"

#include <filesystem>
#include <fstream>
#include <utility>

namespace
{
// Kept at file level because the callback is a plain function; cleared in SetUp, in TearDown and
// by each TakeEvents.
std::vector<std::string> g_events;

void RecordEvent(void* userData, int32_t controlId, int32_t event, int32_t param)
{
    g_events.push_back(std::to_string(reinterpret_cast<intptr_t>(userData)) + ":" + std::to_string(controlId) + ":" +
                       std::to_string(event) + ":" + std::to_string(param));
}
} // namespace

void CUIControlTest::SetUp()
{
    CUITest::SetUp();
    g_events.clear();
    m_ui->SetEventCallback(RecordEvent);
    CWideString name("Test");
    m_strings.AddLanguage(name);
    m_strings.SetLanguage(0);
    for (const auto& entry : {std::make_pair("UI_EASY", "Easy"), std::make_pair("UI_HARD", "Hard")})
    {
        StringHandle handle = 0;
        ASSERT_TRUE(m_strings.AddStringId(CWideString(entry.first), handle));
        m_strings.SetString(handle, CWideString(entry.second));
    }
    m_oldStrings = g_pStringTable;
    g_pStringTable = &m_strings;
}

StringHandle CUIControlTest::TextHandle(const char* id) const
{
    // Stays -1 if FindString does not set it, as for an id SetUp did not add.
    StringHandle handle = static_cast<StringHandle>(-1);
    m_strings.FindString(CWideString(id), handle);
    return handle;
}

void CUIControlTest::TearDown()
{
    g_events.clear();
    g_pStringTable = m_oldStrings;
    CUITest::TearDown();
}

void CUIControlTest::WriteLayout(const std::string& path, const std::string& text)
{
    // Relative paths land in the test's temporary folder, the working folder CUITest::SetUp
    // switched to.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<int32_t> CUIControlTest::TakePlays()
{
    std::vector<int32_t> plays;
    for (const CRecordingAudio::CPlay& play : m_audio.m_plays)
        plays.push_back(play.m_sample);
    m_audio.m_plays.clear();
    return plays;
}

std::vector<std::string> CUIControlTest::TakeEvents()
{
    std::vector<std::string> events = g_events;
    g_events.clear();
    return events;
}
