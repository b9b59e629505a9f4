// scripts/play as a player runs it, with stand-ins for the tools it calls (cmake, dpkg-query)
// that write down what they were asked: the build is configured once, not at every launch.
#include <gtest/gtest.h>

#include "tempfolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
void WriteScript(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << "#!/usr/bin/env bash\n" << text;
    chmod(path.c_str(), 0755);
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(PlayScript, ConfiguresOnceAndThenOnlyBuilds)
{
    CTempFolder folder;
    const fs::path root = fs::path(folder.Path()) / "tree";
    const fs::path tools = fs::path(folder.Path()) / "tools";
    fs::create_directories(root / "scripts");
    fs::create_directories(tools);
    for (const char* script : {"play", "setup.sh"})
        fs::copy_file(fs::path(ORBITFALL_SOURCE_DIR) / "scripts" / script, root / "scripts" / script);
    const std::string calls = (fs::path(folder.Path()) / "calls.txt").string();
    // The configure step makes the cache; a build step makes the program, which says it ran.
    WriteScript(tools / "cmake", "echo \"cmake $*\" >> '" + calls + "'\n"
                                 "if [ \"$1\" = -S ]; then mkdir -p \"$4\"; echo \"CMAKE_HOME_DIRECTORY:INTERNAL=$2\" "
                                 "> \"$4/CMakeCache.txt\"; fi\n"
                                 "if [ \"$1\" = --build ]; then mkdir -p \"$2/bin\"; printf '#!/bin/sh\\necho played "
                                 ">> \"%s\"\\n' '" + calls + "' > \"$2/bin/orbitfall\"; chmod +x \"$2/bin/orbitfall\"; fi\n");
    WriteScript(tools / "dpkg-query", "echo 'install ok installed'\n");
    const std::string run = "PATH='" + tools.string() + "':\"$PATH\" ORBITFALL_JOBS=1 bash '" +
                            (root / "scripts" / "play").string() + "' > /dev/null 2>&1";

    ASSERT_EQ(std::system(run.c_str()), 0);
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string log = ReadAll(calls);
    const std::string configure = "cmake -S " + root.string() + " -B " + (root / "build" / "release").string();
    EXPECT_EQ(log.find(configure), 0u) << log;
    EXPECT_EQ(log.find(configure, 1), std::string::npos) << "configured again:\n" << log;
    const std::string build = "cmake --build " + (root / "build" / "release").string() + " -j 1 --target orbitfall data";
    const size_t first = log.find(build);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(build, first + 1), std::string::npos) << "the second launch builds too:\n" << log;
    EXPECT_EQ(log.substr(log.size() - 7), "played\n");

    // A cache made for another tree (a moved or copied folder) is configured afresh.
    std::ofstream(root / "build" / "release" / "CMakeCache.txt") << "CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere\n";
    ASSERT_EQ(std::system(run.c_str()), 0);
    EXPECT_NE(ReadAll(calls).find(configure, 1), std::string::npos);
}
