// contentcheck <base folder> [<source folder>]: lists every name the data folder below the base
// folder refers to that does not resolve and, given the game's source folder, every data file its
// code names that the data folder lacks; fails when there is one.
#include "codereferences.h"
#include "contentcheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: contentcheck <folder that holds data/> [<the game's source folder>]\n");
        return 2;
    }
    std::vector<std::string> problems = CheckContent(argv[1]);
    if (argc == 3)
    {
        const std::vector<std::string> code = CheckCodeReferences(argv[2], argv[1]);
        problems.insert(problems.end(), code.begin(), code.end());
    }
    for (const std::string& problem : problems)
        std::printf("%s\n", problem.c_str());
    if (!problems.empty())
    {
        std::printf("contentcheck: %zu dangling reference%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("contentcheck: every reference resolves\n");
    return 0;
}
