// cascompiler: compiles a cinematic's authoring text into a ".cas" file.
//
//   cascompiler [-if-stale] <base folder> <search folders> <authoring text> <output.cas>
//
// The files the items name are looked for under the search folders, below the base folder (the
// folder the game's data folder lies in), and stored as the game will open them. The search
// folders and the authoring text are taken below the base folder unless they are absolute
// paths. With -if-stale an output newer than the authoring text is left as it is. A failing item
// fails the compile with its line and column, and nothing is written.
#include "animation.h"
#include "animcompiler.h"
#include "file.h"
#include "notifier.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
// A build tool never waits on a window: its messages go to the error output.
class CErrorOutputNotifier final : public CNotifier
{
public:
    void ShowMessageBox(const char* title, const char* text) override
    {
        std::fprintf(stderr, "cascompiler: %s: %s\n", title, text);
    }
};

int Usage()
{
    std::fputs(
        "usage: cascompiler [-if-stale] <base folder> <search folders> <authoring text> <output.cas>\n",
        stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    int index = 1;
    bool onlyIfStale = false;
    if (index < argc && std::strcmp(argv[index], "-if-stale") == 0)
    {
        onlyIfStale = true;
        ++index;
    }
    if (argc - index != 4)
        return Usage();
    const char* baseFolder = argv[index];
    const char* searchFolders = argv[index + 1];
    const char* authoring = argv[index + 2];
    const char* output = argv[index + 3];

    if (onlyIfStale)
    {
        CFile existing;
        const std::string source = JoinBaseFolder(baseFolder, authoring);
        if (existing.OpenPath(output, FILE_READ) && CasIsUpToDate(existing, source.c_str()))
            return 0;
    }

    CErrorOutputNotifier notifier;
    SetNotifier(&notifier);
    CAnimation animation;
    CCompileError error;
    const bool compiled = CompileAnimationManifest(baseFolder, searchFolders, authoring, animation, error);
    SetNotifier(nullptr);
    if (!compiled)
    {
        if (error.m_line > 0)
            std::fprintf(stderr, "%s:%d:%d: %s\n", authoring, static_cast<int>(error.m_line),
                         static_cast<int>(error.m_column), error.m_message.c_str());
        else
            std::fprintf(stderr, "cascompiler: %s: %s\n", authoring, error.m_message.c_str());
        return 1;
    }
    // The stamp is what -if-stale compares with the authoring text's time.
    const uint32_t stamp = static_cast<uint32_t>(std::time(nullptr));
    if (!animation.WriteCas(output, stamp))
    {
        std::fprintf(stderr, "cascompiler: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
