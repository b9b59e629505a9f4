#include "dataerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"

namespace
{
const char* g_pCurrentDataFile = nullptr;
} // namespace

CDataFileScope::CDataFileScope(const char* path) : m_pPrevious(g_pCurrentDataFile)
{
    g_pCurrentDataFile = path;
}

CDataFileScope::~CDataFileScope()
{
    g_pCurrentDataFile = m_pPrevious;
}

const char* GetCurrentDataFile()
{
    return g_pCurrentDataFile != nullptr ? g_pCurrentDataFile : "(data file not named)";
}

void EndWithDataError(const char* problem)
{
    const std::string line = std::string(GetCurrentDataFile()) + ": " + (problem != nullptr ? problem : "");
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // No unwinding: the game cannot go on without its data, and the console has its line.
    std::exit(kDataErrorExitCode);
}
