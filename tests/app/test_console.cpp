#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appfixture.h"
#include "console.h"
#include "recordingfont.h"
#include "standins.h"

namespace
{
class ConsoleTest : public CShellTest
{
protected:
    // Opens the console window so that typed characters reach it.
    void Open()
    {
        // Toggle needs the window to exist before it can open the console.
        ASSERT_TRUE(m_console.CreateWindow(m_ui));
        m_console.Toggle(m_ui);
        ASSERT_TRUE(m_console.IsOpen());
    }

    void Type(const char* text)
    {
        // The cast keeps bytes above 127 as values 128 to 255 rather than negative numbers.
        for (const char* c = text; *c != '\0'; ++c)
            m_console.OnChar(static_cast<unsigned char>(*c));
    }

    void Enter(const char* text)
    {
        Type(text);
        // Character 13 ends the line, which echoes it and runs it.
        m_console.OnChar(13);
    }

    std::string LastLine() const { return m_console.GetLine(m_console.GetNumLines() - 1); }

    CConsole m_console;
    CStandInUIManager m_ui;
};

// Only the test that counts calls resets g_calls. The other two are overwritten on every call.
int32_t g_calls = 0;
std::string g_lastArgs;
int32_t g_lastUserData = 0;

void RecordCall(int32_t userData, const char* args)
{
    ++g_calls;
    g_lastUserData = userData;
    g_lastArgs = args;
}
} // namespace

TEST_F(ConsoleTest, LogBeginsWithHeaderAndTakesEachLine)
{
    // The log is opened first, so the lines printed after it reach the file below its two-line
    // header.
    m_console.OpenLog();
    m_console.Print("line %d", 1);
    m_console.PrintText("100% plain");

    const std::string expected = std::string("---- Console log ----\nApp build date/time = ") +
                                 CConsole::GetBuildDate() + " / " + CConsole::GetBuildTime() +
                                 "\nline 1\n100% plain\n";
    EXPECT_EQ(ReadFile(kConsoleLogName), expected);
}

TEST_F(ConsoleTest, OpenLogReplacesAnOldLog)
{
    {
        FILE* old = fopen(kConsoleLogName, "wb");
        ASSERT_NE(old, nullptr);
        fputs("old run\n", old);
        fclose(old);
    }
    m_console.OpenLog();
    // rfind with position 0 only finds a match at the start, so a result of 0 means the file
    // begins with the header.
    EXPECT_EQ(ReadFile(kConsoleLogName).rfind("---- Console log ----\n", 0), 0u);
    EXPECT_EQ(ReadFile(kConsoleLogName).find("old run"), std::string::npos);
}

TEST_F(ConsoleTest, RingKeepsThirteenNewestLinesOldestFirst)
{
    for (int i = 1; i <= 14; ++i)
        m_console.Print("line %d", i);
    ASSERT_EQ(m_console.GetNumLines(), 13);
    EXPECT_STREQ(m_console.GetLine(0), "line 2");
    EXPECT_STREQ(m_console.GetLine(12), "line 14");
}

TEST_F(ConsoleTest, LongLinesAreCut)
{
    const std::string text(400, 'x');
    m_console.PrintText(text.c_str());
    // 400 characters are cut to the first 255.
    EXPECT_EQ(std::string(m_console.GetLine(0)), std::string(255, 'x'));
}

TEST_F(ConsoleTest, TypedTextIsNeverAFormat)
{
    // Conversions in outside text reach the log as they stand; read as a format they would read
    // arguments that were never passed.
    m_console.OpenLog();
    Open();
    Enter("%s%s%n%x");
    // The entered line is echoed first and the error follows it, so the echo is the second-to-last
    // line.
    EXPECT_EQ(m_console.GetLine(m_console.GetNumLines() - 2), std::string("%s%s%n%x"));
    EXPECT_EQ(LastLine(), "unknown command \"%s%s%n%x\"");
    m_console.PrintText("%n%n%s");
    EXPECT_EQ(LastLine(), "%n%n%s");
    EXPECT_NE(ReadFile(kConsoleLogName).find("%s%s%n%x\n"), std::string::npos);
}

TEST_F(ConsoleTest, LogOutputOffKeepsLinesOutOfTheFileOnly)
{
    m_console.OpenLog();
    Open();
    // With logging off the line still appears on screen but is kept out of the file.
    Enter("/set con false"); // "con" is a beginning of con_logoutput
    EXPECT_FALSE(m_console.IsLogOutputOn());
    m_console.Print("after");
    EXPECT_EQ(LastLine(), "after");
    EXPECT_EQ(ReadFile(kConsoleLogName).find("after"), std::string::npos);
}

TEST_F(ConsoleTest, SetAndShowVariables)
{
    bool flag = false;
    int32_t number = 5;
    uint32_t count = 7;
    float scale = 1.5f;
    // One variable of each of the four types, so every parse and show path is used.
    ASSERT_TRUE(m_console.RegisterVariable("flag", &flag, CONSOLE_VAR_BOOL));
    ASSERT_TRUE(m_console.RegisterVariable("number", &number, CONSOLE_VAR_INT));
    ASSERT_TRUE(m_console.RegisterVariable("count", &count, CONSOLE_VAR_UINT));
    ASSERT_TRUE(m_console.RegisterVariable("scale", &scale, CONSOLE_VAR_FLOAT));

    const struct
    {
        const char* line;
        bool flag;
        int32_t number;
        uint32_t count;
        float scale;
    } kCases[] = {
        {"/set flag TRUE", true, 5, 7, 1.5f},
        {"/set flag 1", true, 5, 7, 1.5f},   // only the words change a boolean
        {"/set flag false", false, 5, 7, 1.5f},
        {"/set number -12", false, -12, 7, 1.5f},
        {"/set number abc", false, -12, 7, 1.5f}, // does not parse: unchanged
        {"/set count 42", false, -12, 42, 1.5f},
        {"/set sca 0.25", false, -12, 42, 0.25f}, // a beginning of the name is enough
        {"/set number", false, -12, 42, 0.25f},   // no value: nothing happens
    };
    for (const auto& c : kCases)
    {
        m_console.RunLine(c.line);
        EXPECT_EQ(flag, c.flag) << c.line;
        EXPECT_EQ(number, c.number) << c.line;
        EXPECT_EQ(count, c.count) << c.line;
        EXPECT_EQ(scale, c.scale) << c.line;
    }

    const struct
    {
        const char* line;
        const char* shown;
    } kShows[] = {
        {"/show flag", "flag = <boolean>false"},
        {"/show num", "num = <int>-12"},
        {"/show count", "count = <uint>42"},
        {"/show scale", "scale = <float>0.250000"},
        {"/show nothing", "Unknown variable - nothing"},
        {"/set nothing 1", "Unknown variable - nothing"},
    };
    // Show prints the name as it was typed ("num", not "number"), floats with six decimals, and
    // the same message for an unknown name under both show and set.
    for (const auto& s : kShows)
    {
        m_console.RunLine(s.line);
        EXPECT_EQ(LastLine(), s.shown) << s.line;
    }
}

TEST_F(ConsoleTest, ListsSkipUnsignedVariables)
{
    bool flag = true;
    uint32_t count = 3;
    m_console.RegisterVariable("flag", &flag, CONSOLE_VAR_BOOL);
    m_console.RegisterVariable("count", &count, CONSOLE_VAR_UINT);
    m_console.RegisterFunction("/quit", RecordCall, 0);
    // Only one line results because the unsigned variable is left out of the list.
    m_console.RunLine("/listvars");
    EXPECT_EQ(m_console.GetNumLines(), 1);
    EXPECT_EQ(LastLine(), "Var - flag : type - <boolean> : value = true");
    m_console.RunLine("/listfuncs");
    EXPECT_EQ(LastLine(), "Function - /quit");
}

TEST_F(ConsoleTest, CommandsMatchByBeginningInRegistrationOrder)
{
    g_calls = 0;
    ASSERT_TRUE(m_console.RegisterFunction("/showtiming", RecordCall, 3));
    ASSERT_TRUE(m_console.RegisterFunction("/showmouse", RecordCall, 4));
    // "/showm" matches only /showmouse. The blanks after the command are skipped, so the arguments
    // are "yes please".
    m_console.RunLine("/showm   yes please");
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_lastUserData, 4);
    EXPECT_EQ(g_lastArgs, "yes please");
    // "/sh" matches both commands, and the one registered first, /showtiming with user data 3,
    // runs.
    m_console.RunLine("/sh");
    EXPECT_EQ(g_lastUserData, 3);
    m_console.RunLine("/nothing at all");
    EXPECT_EQ(g_calls, 2);
    // Only the first word of the line appears in the message.
    EXPECT_EQ(LastLine(), "unknown command \"/nothing\"");
    // A line that begins with a blank names no command: nothing runs, not the first one registered.
    for (const char* line : {" ", "  /showmouse yes", "\t/sh"})
    {
        m_console.RunLine(line);
        EXPECT_EQ(g_calls, 2) << '"' << line << '"';
        EXPECT_EQ(LastLine(), "unknown command \"\"");
    }
}

TEST_F(ConsoleTest, RegistrationRefusesEmptyNamesAndNulls)
{
    int32_t value = 0;
    EXPECT_FALSE(m_console.RegisterFunction("", RecordCall, 0));
    EXPECT_FALSE(m_console.RegisterFunction(nullptr, RecordCall, 0));
    EXPECT_FALSE(m_console.RegisterFunction("/x", nullptr, 0));
    EXPECT_FALSE(m_console.RegisterVariable("", &value, CONSOLE_VAR_INT));
    EXPECT_FALSE(m_console.RegisterVariable("v", nullptr, CONSOLE_VAR_INT));
    // No refused registration adds a function or a variable.
    EXPECT_EQ(m_console.GetNumFunctions(), 0);
    EXPECT_EQ(m_console.GetNumVariables(), 0);
}

TEST_F(ConsoleTest, RemovalByNameAndByOwner)
{
    int32_t a = 0;
    int32_t b = 0;
    m_console.RegisterVariable("kept", &a, CONSOLE_VAR_INT);
    // Owner 7 tags every registration made until the owner is set back to 0.
    m_console.SetRegistrationOwner(7);
    m_console.RegisterVariable("owned", &b, CONSOLE_VAR_INT);
    m_console.RegisterFunction("/owned", RecordCall, 0);
    m_console.SetRegistrationOwner(0);

    // Two registrations carry owner 7: one variable and one function.
    EXPECT_EQ(m_console.RemoveRegistrationsOf(7), 2);
    EXPECT_EQ(m_console.GetNumVariables(), 1);
    EXPECT_EQ(m_console.GetNumFunctions(), 0);
    m_console.RunLine("/show owned");
    EXPECT_EQ(LastLine(), "Unknown variable - owned");

    // Removal by name ignores case, so "KEPT" removes "kept". The second call finds nothing left
    // and returns false.
    EXPECT_TRUE(m_console.RemoveVariable("KEPT"));
    EXPECT_FALSE(m_console.RemoveVariable("kept"));
}

TEST_F(ConsoleTest, InputLineEditing)
{
    Open();
    // Of 85 typed characters the input keeps 79.
    Type(std::string(85, 'a').c_str());
    EXPECT_EQ(std::string(m_console.GetInputLine()), std::string(79, 'a'));
    // Character 8 removes the last character.
    m_console.OnChar(8);
    EXPECT_EQ(std::string(m_console.GetInputLine()).size(), 78u);
    // Neither the backquote nor byte 200 is added to the input.
    m_console.OnChar('`');
    m_console.OnChar(200);
    EXPECT_EQ(std::string(m_console.GetInputLine()).size(), 78u);

    m_console.OnChar(13);
    EXPECT_STREQ(m_console.GetInputLine(), "");
    const int32_t lines = m_console.GetNumLines();
    // An empty line is still echoed as an empty line.
    m_console.OnChar(13); // an empty line is echoed and runs nothing
    EXPECT_EQ(m_console.GetNumLines(), lines + 1);
    EXPECT_EQ(LastLine(), "");
}

TEST_F(ConsoleTest, DrawsItsLinesAndInputWithTheSystemFont)
{
    CRecordingFont font;
    SetFontInterface(&font);
    m_console.PrintText("first");
    m_console.PrintText("second 100%");
    Open();
    Type("ab");
    // Lines are drawn from y 20 in steps of 15. The input line goes at y 225 inside the 240-high
    // area, with a 0x01 character drawn after the typed text.
    m_console.Draw(4, 20, 240, 0.25f);
    SetFontInterface(nullptr);
    EXPECT_EQ(font.m_lines, (std::vector<std::string>{"4,20,0.250000,4294967295,-1:first",
                                                      "4,35,0.250000,4294967295,-1:second 100%",
                                                      "4,225,0.250000,4294967295,-1:ab\x01"}));
}

TEST_F(ConsoleTest, ClosedConsoleIgnoresTypingAndCloseWaitsForTheGuard)
{
    // While the console is closed, typed characters leave the input empty.
    Type("abc");
    EXPECT_STREQ(m_console.GetInputLine(), "");
    Open();
    m_console.Toggle(m_ui); // within 150 ms of opening: ignored
    EXPECT_TRUE(m_console.IsOpen());
    // The fixture's clock is moved past the 150 ms guard, so the next toggle closes the console.
    m_clock.Advance(151);
    m_console.Toggle(m_ui);
    EXPECT_FALSE(m_console.IsOpen());
}
