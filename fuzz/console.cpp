// Runs arbitrary console lines, one per line of the input: commands found by any beginning
// of their name, and /set, /show, /listvars and /listfuncs on variables of every type.
#include "console.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
int32_t g_calls = 0;

void CountCall(int32_t, const char* args)
{
    // The arguments must be a readable, terminated text.
    for (const char* p = args; *p != '\0'; ++p)
        ++g_calls;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        // The console appends every line to "console.log" in the working folder: a folder of
        // that name keeps the log from growing while the lines are fuzzed.
        mkdir("console.log", 0777);
        ready = true;
    }
    static bool flag = false;
    static int32_t whole = 0;
    static uint32_t count = 0;
    static float amount = 0.0f;
    CConsole console;
    console.OpenLog();
    console.RegisterVariable("flag", &flag, CONSOLE_VAR_BOOL);
    console.RegisterVariable("whole", &whole, CONSOLE_VAR_INT);
    console.RegisterVariable("count", &count, CONSOLE_VAR_UINT);
    console.RegisterVariable("amount", &amount, CONSOLE_VAR_FLOAT);
    console.RegisterFunction("/quit", CountCall, 0);
    console.RegisterFunction("/showtiming", CountCall, 1);

    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size())
    {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        console.RunLine(input.substr(start, end - start).c_str());
        start = end + 1;
    }
    for (int32_t i = 0; i < console.GetNumLines(); ++i)
        (void)console.GetLine(i);
    return 0;
}
