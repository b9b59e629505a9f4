// contentcheck <base folder>: lists every name the data folder below the base folder refers to
// that does not resolve, and fails when there is one.
#include "contentcheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: contentcheck <folder that holds data/>\n");
        return 2;
    }
    const std::vector<std::string> problems = CheckContent(argv[1]);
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
