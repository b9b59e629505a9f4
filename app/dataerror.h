#pragma once
// Fatal errors in the game's data. A data file that lacks what the game needs ends the
// program at once, always the same way: one console line naming the file and what is
// missing, the same line on stderr, and the exit code kDataErrorExitCode.

#include <string>

constexpr int kDataErrorExitCode = 2;

// Names the data file whose blocks are being read, for the report of EndWithDataError.
// Loaders put one around reading a file; scopes nest, the innermost names the file.
class CDataFileScope
{
public:
    explicit CDataFileScope(const char* path);
    ~CDataFileScope();
    CDataFileScope(const CDataFileScope&) = delete;
    CDataFileScope& operator=(const CDataFileScope&) = delete;

private:
    const char* m_pPrevious;
};

// The file named by the innermost scope, or a placeholder when no loader named one.
const char* GetCurrentDataFile();

// The one rule for a file that a data file names (a sheet, a sound, a font, another data file):
// the name is taken relative to the game's folder, whose data folder and archives hold every
// file of the game, so it must be a relative path without ".." and without a drive or stream
// colon, whichever separator it is written with. Empty when the name may be followed; else
// what is wrong with it, naming it, for the report of the data file that holds it.
std::string DescribeForeignFileName(const char* name);

// For a reader that plays on without the file a data file names: true when the name may be
// followed. A name that may not is said once on the console, "<data file>: <what is wrong>;
// it is not read", naming the data file of the innermost scope, and the reader goes on as it
// does for a file it cannot read. A fatal reader ends with EndWithDataError instead.
bool AcceptDataFileName(const char* name);
// A new run's log hears every refusal anew (start-up calls it as it opens the log).
void ForgetReportedDataFileNames();

// Reports "<file>: <problem>" and ends the program (into "console.log" directly while there is
// no console yet). The problem is the program's own text
// (it names the key or keyword); it is printed as it stands, never read as a format.
[[noreturn]] void EndWithDataError(const char* problem);

// A data file that a reader could not use, noted where the reader found out: its result only
// says that it failed, and a caller that cannot go on without the file (the start-up skin, say)
// then names the file and what is wrong with it.
void NoteDataProblem(const std::string& file, const std::string& problem);
// Hands over the last problem noted and forgets it; false when none was noted since.
bool TakeDataProblem(std::string& file, std::string& problem);
