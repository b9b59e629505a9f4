// contentcheck <base folder> [<source folder>]: lists every name the data folder below the base
// folder refers to that does not resolve and, given the game's source folder, every data file its
// code names that the data folder lacks and every data file that nothing loads; fails when there
// is one.
#include "contentcheck.h"
#include "unloadedfiles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: contentcheck <folder that holds data/> [<the game's source folder>]\n");
        return 2;
    }
    const std::vector<std::string> problems =
        argc == 3 ? CheckDataAndCode(argv[1], argv[2]) : CheckContent(argv[1]);
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (!problems.empty())
    {
        std::printf("contentcheck: %zu finding%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf(argc == 3 ? "contentcheck: every reference resolves and every data file is loaded\n"
                          : "contentcheck: every reference resolves\n");
    return 0;
}
