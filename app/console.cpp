/*
 * Runs the debug console: a ring of text lines, an optional log file, a typed input line, and
 * lists of named functions and variables that typed lines reach. Characters arrive through OnChar;
 * Enter echoes the line and hands it to RunLine. RunLine tries the built-in /set, /show, /listvars
 * and /listfuncs before matching the first word against function names by prefix. Variables are
 * raw addresses with a type tag, read and written in place, so each must outlive its registration.
 * Each registration carries the current m_registrationOwner, so one owner's entries can be dropped
 * together.
 */
#include "console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "appservices.h"
#include "clock.h"
#include "diskfile.h"
#include "fontinterface.h"
#include "textparse.h"

// The console the rest of the program reaches; while it is null, IsConsoleOpen answers false.
CConsole* g_pConsole = nullptr;

bool IsConsoleOpen()
{
    return g_pConsole != nullptr && g_pConsole->IsOpen();
}

namespace
{
// Case-blind comparison of the first n characters; a shorter text compares as it ends.
bool StartsWithNoCase(const char* text, const char* start)
{
    // Only strlen(start) characters are compared, so any text that begins with start matches,
    // whatever follows it.
    return StrNICmp(text, start, static_cast<int32_t>(strlen(start))) == 0;
}

// How long a close request is ignored after opening, so one key press cannot open and close at once.
constexpr uint32_t kToggleGuardMs = 150;
} // namespace

CConsole::CConsole() = default;

CConsole::~CConsole() = default;

const char* CConsole::GetBuildDate()
{
    // The compiler's build date and time, written into the log header.
    return __DATE__;
}

const char* CConsole::GetBuildTime()
{
    return __TIME__;
}

// The log starts here only when m_logOutput is already true. Because con_logoutput is registered
// afterwards, setting it true later makes AddLine append to whatever log exists, with no new
// header.
void CConsole::OpenLog()
{
    if (m_logOutput)
        StartLogFile();
    RegisterVariable("con_logoutput", &m_logOutput, CONSOLE_VAR_BOOL);
}

// Truncates the log left by any earlier run and starts it with the build date and time; only the
// open decides the result.
bool CConsole::StartLogFile()
{
    CDiskFile file;
    if (file.Open(kConsoleLogName, DiskOpenMode::WriteTruncate) != DiskOpenResult::Opened)
        return false;
    const std::string header = std::string("---- Console log ----\nApp build date/time = ") + GetBuildDate() +
                               " / " + GetBuildTime() + "\n";
    uint32_t done = 0;
    file.Write(header.data(), static_cast<uint32_t>(header.size()), done);
    return true;
}

void CConsole::AppendLogLine(const char* text)
{
    // Opened and closed for every line, so the log is complete even when the process dies.
    CDiskFile file;
    if (file.Open(kConsoleLogName, DiskOpenMode::Append) != DiskOpenResult::Opened)
        return;
    const std::string line = std::string(text != nullptr ? text : "") + "\n";
    uint32_t done = 0;
    file.Write(line.data(), static_cast<uint32_t>(line.size()), done);
}

void CConsole::AddLine(const char* text)
{
    // This is the slot after the newest line. Once the ring holds kNumLines lines, it wraps onto
    // m_ringStart, the oldest line, which is overwritten before the start moves on. With 4 slots
    // full and start 2: slot (2+4)%4 = 2, then start becomes 3.
    const int32_t slot = (m_ringStart + m_ringCount) % kNumLines;
    // Text longer than kLineLength - 1 characters is cut, and the log receives the cut copy.
    snprintf(m_lines[slot], kLineLength, "%s", text);
    if (m_logOutput)
        AppendLogLine(m_lines[slot]);
    if (m_ringCount == kNumLines)
        m_ringStart = (m_ringStart + 1) % kNumLines;
    else
        ++m_ringCount;
}

void CConsole::Print(const char* format, ...)
{
    char text[kLineLength];
    va_list args;
    va_start(args, format);
    // Formatted output is cut to kLineLength - 1 characters, the same limit AddLine applies.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    AddLine(text);
}

void CConsole::PrintText(const char* text)
{
    AddLine(text != nullptr ? text : "");
}

const char* CConsole::GetLine(int32_t index) const
{
    // Index 0 is the oldest line kept and m_ringCount - 1 the newest.
    if (index < 0 || index >= m_ringCount)
        return nullptr;
    return m_lines[(m_ringStart + index) % kNumLines];
}

// Duplicate names are accepted. RunLine always reaches the earliest registration that matches, so
// a later one with the same name never runs while the earlier one stays.
bool CConsole::RegisterFunction(const char* name, ConsoleCommandFunc func, int32_t userData)
{
    if (name == nullptr || name[0] == '\0' || func == nullptr)
        return false;
    auto record = std::make_unique<CConsoleFunction>();
    record->m_userData = userData;
    record->m_name = name;
    record->m_func = func;
    record->m_owner = m_registrationOwner;
    m_functions.push_back(std::move(record));
    return true;
}

// The address is kept, not the value: the variable must stay alive while registered, and its real
// type must match the tag.
bool CConsole::RegisterVariable(const char* name, void* address, ConsoleVarType type)
{
    if (name == nullptr || name[0] == '\0' || address == nullptr)
        return false;
    auto record = std::make_unique<CConsoleVariable>();
    record->m_name = name;
    record->m_address = address;
    record->m_type = type;
    record->m_owner = m_registrationOwner;
    m_variables.push_back(std::move(record));
    return true;
}

namespace
{
// Removes the first registration of a name, compared without case.
template <class Registrations> bool RemoveByName(Registrations& registrations, const char* name)
{
    // Only the first match is removed, so a name registered twice needs two removals; unlike
    // RunLine, the whole name must match.
    if (name == nullptr)
        return false;
    for (auto it = registrations.begin(); it != registrations.end(); ++it)
    {
        if (StrICmp((*it)->m_name.c_str(), name) == 0)
        {
            registrations.erase(it);
            return true;
        }
    }
    return false;
}
} // namespace

bool CConsole::RemoveFunction(const char* name)
{
    return RemoveByName(m_functions, name);
}

bool CConsole::RemoveVariable(const char* name)
{
    return RemoveByName(m_variables, name);
}

// Drops every function and variable tagged with this owner and returns how many went, counted as
// the drop in the two list sizes.
int32_t CConsole::RemoveRegistrationsOf(int32_t owner)
{
    const size_t before = m_functions.size() + m_variables.size();
    m_functions.erase(std::remove_if(m_functions.begin(), m_functions.end(),
                                     [owner](const auto& record) { return record->m_owner == owner; }),
                      m_functions.end());
    m_variables.erase(std::remove_if(m_variables.begin(), m_variables.end(),
                                     [owner](const auto& record) { return record->m_owner == owner; }),
                      m_variables.end());
    return static_cast<int32_t>(before - (m_functions.size() + m_variables.size()));
}

bool CConsole::CreateWindow(CShellUIManager& ui)
{
    int32_t handle = -1;
    // On failure, m_windowHandle keeps its previous value.
    if (!ui.AddConsoleWindow(*this, handle))
        return false;
    m_windowHandle = handle;
    return true;
}

void CConsole::DestroyWindow(CShellUIManager& ui)
{
    // -1 marks no window, so a second call does nothing.
    if (m_windowHandle == -1)
        return;
    ui.RemoveWindow(m_windowHandle);
    m_windowHandle = -1;
}

void CConsole::Toggle(CShellUIManager& ui)
{
    // The time is unsigned, so now - m_openTime stays correct across a wrap of the millisecond
    // count.
    const uint32_t now = GetClock().GetMilliseconds();
    if (!m_open)
    {
        // Opening remembers which control had focus, so that closing can give it back, and starts
        // with an empty input line.
        m_previousFocus = ui.GetFocusedHandle();
        m_inputLength = 0;
        m_input[0] = '\0';
        m_open = true;
        m_openTime = now;
        ui.ShowControl(m_windowHandle, true);
        ui.BringToFront(m_windowHandle);
        ui.SetFocus(m_windowHandle);
        // Each open raises the cursor's show count and each close lowers it, so the two stay
        // paired.
        ui.ShowMouseCursor(true);
    }
    else if (now - m_openTime > kToggleGuardMs)
    {
        ui.ShowControl(m_windowHandle, false);
        ui.SendToBack(m_windowHandle);
        ui.SetFocus(m_previousFocus);
        ui.ShowMouseCursor(false);
        m_open = false;
    }
}

void CConsole::Draw(int32_t left, int32_t top, int32_t bottom, float depth) const
{
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    constexpr int32_t kLineSpacing = 15;
    // Lines are drawn oldest first, from the top down, 15 pixels apart; the input line sits one
    // spacing above bottom.
    CTextFont& font = GetFontInterface().GetSystemFont();
    for (int32_t i = 0; i < m_ringCount; ++i)
        font.DrawString(left, top + kLineSpacing * i, depth, GetLine(i), kWhite, -1);
    // The input line ends in the cursor mark, character 1.
    char line[kMaxInput + 3];
    // The buffer takes kMaxInput characters, the mark and the terminator.
    std::snprintf(line, sizeof line, "%s\x01", m_input);
    font.DrawString(left, bottom - kLineSpacing, depth, line, kWhite, -1);
}

void CConsole::OnChar(int32_t code)
{
    if (!m_open)
        return;
    // Printable codes 32 to 127 are typed, except the backquote; once kMaxInput characters are
    // held, further ones are dropped.
    if (code >= 32 && code <= 127 && code != '`')
    {
        if (m_inputLength < kMaxInput)
        {
            m_input[m_inputLength++] = static_cast<char>(code);
            m_input[m_inputLength] = '\0';
        }
    }
    else if (code == 8)
    {
        // Code 8 removes the last character; an empty line stays empty.
        if (m_inputLength > 0)
            m_input[--m_inputLength] = '\0';
    }
    else if (code == 13)
    {
        // The typed line is echoed as plain text, never as a format.
        const std::string line(m_input, static_cast<size_t>(m_inputLength));
        PrintText(line.c_str());
        // An empty line still adds an empty console line but runs nothing.
        if (!line.empty())
            RunLine(line.c_str());
        m_inputLength = 0;
        m_input[0] = '\0';
    }
}

void CConsole::RunLine(const char* line)
{
    // The built-in words are tried before any registered function, so no function can take them.
    // "/set " and "/show " need the blank after them; a bare "/set" falls through to the function
    // search.
    if (StartsWithNoCase(line, "/set "))
    {
        SetVar(line + 5);
        return;
    }
    if (StartsWithNoCase(line, "/show "))
    {
        ShowVar(line + 6);
        return;
    }
    if (StartsWithNoCase(line, "/listvars"))
    {
        ListVars();
        return;
    }
    if (StartsWithNoCase(line, "/listfuncs"))
    {
        ListFuncs();
        return;
    }
    // The typed word may be any beginning of a command name; the first registered match runs.
    const size_t length = static_cast<size_t>(GetTokenLength(line));
    // A line that begins with a blank has no command word; an empty word would match every name
    // and run whichever command was registered first.
    for (const auto& function : m_functions)
    {
        // Typing "qu" runs the first registered function whose name begins with "qu", in any case.
        // The function receives the rest of the line after the word and its blanks.
        if (length > 0 && function->m_name.size() >= length &&
            StrNICmp(function->m_name.c_str(), line, static_cast<int32_t>(length)) == 0)
        {
            function->m_func(function->m_userData, SkipWhitespace(line + length));
            return;
        }
    }
    const std::string word(line, length);
    // Only the typed word is reported; the arguments are dropped.
    Print("unknown command \"%s\"", word.c_str());
}

const CConsole::CConsoleVariable* CConsole::FindVariable(const char* typed, size_t typedLength) const
{
    for (const auto& variable : m_variables)
    {
        // Uses the same prefix rule as functions: the first registered variable whose name begins
        // with the typed text wins. Callers pass a non-empty word, since length 0 would match the
        // first variable.
        if (variable->m_name.size() >= typedLength &&
            StrNICmp(variable->m_name.c_str(), typed, static_cast<int32_t>(typedLength)) == 0)
            return variable.get();
    }
    return nullptr;
}

namespace
{
// The word at the start of the text after leading blanks, and where the text after it begins.
const char* TakeWord(const char* text, std::string& word)
{
    text = SkipWhitespace(text);
    const size_t length = static_cast<size_t>(GetTokenLength(text));
    word.assign(text, length);
    return text + length;
}
} // namespace

void CConsole::SetVar(const char* args)
{
    std::string name;
    const char* rest = TakeWord(args, name);
    // A missing name or value does nothing; an unknown name is reported.
    if (name.empty())
        return;
    const char* value = SkipWhitespace(rest);
    if (value[0] == '\0')
        return;
    const CConsoleVariable* variable = FindVariable(name.c_str(), name.size());
    if (variable == nullptr)
    {
        Print("Unknown variable - %s", name.c_str());
        return;
    }
    switch (variable->m_type)
    {
    case CONSOLE_VAR_BOOL:
        // Only "true" or "false", in any case, change a bool; any other value leaves it unchanged,
        // with no message.
        if (StrICmp(value, "false") == 0)
            *static_cast<bool*>(variable->m_address) = false;
        else if (StrICmp(value, "true") == 0)
            *static_cast<bool*>(variable->m_address) = true;
        break;
    case CONSOLE_VAR_INT:
    {
        int32_t parsed = 0;
        // A value that does not parse leaves the variable as it was; the unsigned and float cases
        // below do the same.
        if (ParseInt(parsed, value))
            *static_cast<int32_t*>(variable->m_address) = parsed;
        break;
    }
    case CONSOLE_VAR_UINT:
    {
        uint32_t parsed = 0;
        if (ParseUInt(parsed, value))
            *static_cast<uint32_t*>(variable->m_address) = parsed;
        break;
    }
    case CONSOLE_VAR_FLOAT:
    {
        float parsed = 0.0f;
        if (ParseFloat(parsed, value))
            *static_cast<float*>(variable->m_address) = parsed;
        break;
    }
    }
}

void CConsole::ShowVar(const char* args)
{
    std::string name;
    TakeWord(args, name);
    if (name.empty())
        return;
    const CConsoleVariable* variable = FindVariable(name.c_str(), name.size());
    if (variable == nullptr)
    {
        Print("Unknown variable - %s", name.c_str());
        return;
    }
    // The reply names the variable as typed, which may be only the start of its registered name.
    switch (variable->m_type)
    {
    case CONSOLE_VAR_BOOL:
        Print("%s = <boolean>%s", name.c_str(), *static_cast<const bool*>(variable->m_address) ? "true" : "false");
        break;
    case CONSOLE_VAR_INT:
        Print("%s = <int>%d", name.c_str(), *static_cast<const int32_t*>(variable->m_address));
        break;
    case CONSOLE_VAR_UINT:
        Print("%s = <uint>%u", name.c_str(), *static_cast<const uint32_t*>(variable->m_address));
        break;
    case CONSOLE_VAR_FLOAT:
        Print("%s = <float>%f", name.c_str(), static_cast<double>(*static_cast<const float*>(variable->m_address)));
        break;
    }
}

void CConsole::ListVars()
{
    // Goes through registration order with full names; unsigned variables are left out here,
    // though /show reports them.
    for (const auto& variable : m_variables)
    {
        const char* name = variable->m_name.c_str();
        switch (variable->m_type)
        {
        case CONSOLE_VAR_BOOL:
            Print("Var - %s : type - <boolean> : value = %s", name,
                  *static_cast<const bool*>(variable->m_address) ? "true" : "false");
            break;
        case CONSOLE_VAR_INT:
            Print("Var - %s : type - <int> : value = %d", name, *static_cast<const int32_t*>(variable->m_address));
            break;
        case CONSOLE_VAR_FLOAT:
            Print("Var - %s : type - <float> : value = %f", name,
                  static_cast<double>(*static_cast<const float*>(variable->m_address)));
            break;
        case CONSOLE_VAR_UINT:
            break; // unsigned variables are not listed
        }
    }
}

void CConsole::ListFuncs()
{
    // Prints every registered name in registration order, duplicates included.
    for (const auto& function : m_functions)
        Print("Function - %s", function->m_name.c_str());
}
