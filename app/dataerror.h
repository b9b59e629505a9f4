#pragma once
// Fatal errors in the game's data. A data file that lacks what the game needs ends the
// program at once, always the same way: one console line naming the file and what is
// missing, the same line on stderr, and the exit code kDataErrorExitCode.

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

// Reports "<file>: <problem>" and ends the program. The problem is the program's own text
// (it names the key or keyword); it is printed as it stands, never read as a format.
[[noreturn]] void EndWithDataError(const char* problem);
