#include "dataerror.h"

#include <cstdio>
#include <set>
#include <string>

#include "console.h"
#include "paths.h"
#include "window.h"

namespace
{
const char* g_pCurrentDataFile = nullptr;
// The last problem noted and not yet taken.
bool g_haveProblem = false;
std::string g_problemFile;
std::string g_problem;
// The refused names already reported, with the file that held them: each is said once a run.
std::set<std::string> g_reportedForeignNames;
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

std::string DescribeForeignFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return "names a file without a name";
    if (IsContainedRelativePath(name))
        return std::string();
    return std::string("names \"") + name +
           "\", outside the game's data (only relative paths without \"..\" or a drive are followed)";
}

bool AcceptDataFileName(const char* name)
{
    const std::string problem = DescribeForeignFileName(name);
    if (problem.empty())
        return true;
    const std::string line = std::string(GetCurrentDataFile()) + ": " + problem + "; it is not read";
    if (g_reportedForeignNames.insert(line).second)
    {
        if (g_pConsole != nullptr)
            g_pConsole->PrintText(line.c_str());
        else
            CConsole::AppendLogLine(line.c_str());
    }
    return false;
}

void ForgetReportedDataFileNames()
{
    g_reportedForeignNames.clear();
}

void EndWithDataError(const char* problem)
{
    const std::string line = std::string(GetCurrentDataFile()) + ": " + (problem != nullptr ? problem : "");
    // Before the console exists (the string table comes first) the line goes straight into the
    // log that start-up began afresh, so the player never reads an earlier run's log instead.
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(line.c_str());
    else
        CConsole::AppendLogLine(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    // No unwinding and no static teardown: the error can come in the middle of loading a level,
    // whose half-built objects would be torn down after the services they use are gone. The
    // console has its line; the process ends here.
    EndProcessNow(kDataErrorExitCode);
}

void NoteDataProblem(const std::string& file, const std::string& problem)
{
    g_problemFile = file;
    g_problem = problem;
    g_haveProblem = true;
}

bool TakeDataProblem(std::string& file, std::string& problem)
{
    if (!g_haveProblem)
        return false;
    file = g_problemFile;
    problem = g_problem;
    g_haveProblem = false;
    return true;
}
