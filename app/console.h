#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CShellUIManager;

// Type of a registered console variable; the number is the size class the console reads and writes.
enum ConsoleVarType : int32_t
{
    CONSOLE_VAR_BOOL = 1,  // one byte
    CONSOLE_VAR_INT = 2,   // signed 32-bit
    CONSOLE_VAR_UINT = 3,  // unsigned 32-bit
    CONSOLE_VAR_FLOAT = 4, // 32-bit float
};

// A console command's callback: the user data given at registration and the argument text.
using ConsoleCommandFunc = void (*)(int32_t userData, const char* args);

// The program's log and command console. Every service prints its diagnostics here; the console keeps
// the 13 most recent lines for its window and appends each line to "console.log" while con_logoutput is
// on. Services register commands and variables that a typed line can run, show and set.
class CConsole
{
public:
    static constexpr int32_t kNumLines = 13;
    static constexpr int32_t kLineLength = 256;
    static constexpr int32_t kMaxInput = 79;

    CConsole();
    virtual ~CConsole();

    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    virtual bool RegisterFunction(const char* name, ConsoleCommandFunc func, int32_t userData);
    virtual bool RegisterVariable(const char* name, void* address, ConsoleVarType type);

    // printf-style; the format must be the program's own text. Outside text goes through PrintText.
    virtual void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Prints a text exactly as it stands (never read as a format).
    void PrintText(const char* text);

    bool RemoveFunction(const char* name);
    bool RemoveVariable(const char* name);
    // Registrations are tagged with the owner set here (0: none), so that everything a service
    // registered can be removed when the service is deleted and no command or variable is left
    // pointing into freed memory. Returns the number of commands and variables removed.
    void SetRegistrationOwner(int32_t owner) { m_registrationOwner = owner; }
    int32_t GetRegistrationOwner() const { return m_registrationOwner; }
    int32_t RemoveRegistrationsOf(int32_t owner);
    int32_t GetNumFunctions() const { return static_cast<int32_t>(m_functions.size()); }
    int32_t GetNumVariables() const { return static_cast<int32_t>(m_variables.size()); }

    // Starts "console.log" afresh and registers con_logoutput.
    void OpenLog();
    // Starts "console.log" afresh with its header; start-up does so before anything can fail,
    // so that a failed run never leaves an earlier run's log behind. Only a regular file is
    // written, and never waited for: false when something else stands there (a pipe nobody
    // reads would hold the game for good) or the file cannot be made, and the run goes on
    // without a log.
    static bool StartLogFile();
    // Appends one line to "console.log", also while no console exists; a log that cannot be
    // written as a regular file drops the line.
    static void AppendLogLine(const char* text);

    bool CreateWindow(CShellUIManager& ui);
    void DestroyWindow(CShellUIManager& ui);
    void Toggle(CShellUIManager& ui);
    // Draws the window's content with the user interface's system font: the ring's lines from the
    // oldest down from the client area's top, 15 pixels apart, and the input line with its cursor
    // mark 15 pixels above the bottom, all white and as plain text.
    void Draw(int32_t left, int32_t top, int32_t bottom, float depth) const;
    void OnChar(int32_t code);
    void Update() {}

    bool IsOpen() const { return m_open; }
    bool IsLogOutputOn() const { return m_logOutput; }
    int32_t GetWindowHandle() const { return m_windowHandle; }
    const char* GetInputLine() const { return m_input; }

    // The ring's lines, oldest first (index 0 .. GetNumLines()-1).
    int32_t GetNumLines() const { return m_ringCount; }
    const char* GetLine(int32_t index) const;

    // Runs a typed line: the built-in commands first, then the registered commands.
    void RunLine(const char* line);

    void SetVar(const char* args);
    void ShowVar(const char* args);
    void ListVars();
    void ListFuncs();

    // Overridable for tests; the build date and time written into the log header.
    static const char* GetBuildDate();
    static const char* GetBuildTime();

private:
    struct CConsoleFunction
    {
        int32_t m_userData = 0;
        std::string m_name;
        ConsoleCommandFunc m_func = nullptr;
        int32_t m_owner = 0;
    };
    struct CConsoleVariable
    {
        std::string m_name;
        void* m_address = nullptr;
        ConsoleVarType m_type = CONSOLE_VAR_BOOL;
        int32_t m_owner = 0;
    };

    void AddLine(const char* text);
    const CConsoleVariable* FindVariable(const char* typed, size_t typedLength) const;

    std::vector<std::unique_ptr<CConsoleFunction>> m_functions;
    std::vector<std::unique_ptr<CConsoleVariable>> m_variables;
    int32_t m_ringStart = 0;
    int32_t m_ringCount = 0;
    char m_lines[kNumLines][kLineLength] = {};
    int32_t m_inputLength = 0;
    uint32_t m_openTime = 0;
    char m_input[kMaxInput + 2] = {};
    bool m_open = false;
    bool m_logOutput = true;
    int32_t m_windowHandle = -1;
    int32_t m_previousFocus = -1;
    int32_t m_registrationOwner = 0;
};

extern CConsole* g_pConsole;

// True while the console window is open.
bool IsConsoleOpen();

// The file every printed line is appended to; relative to the working folder.
constexpr const char* kConsoleLogName = "console.log";
