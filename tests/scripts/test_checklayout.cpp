// scripts/check-layout's order of the folders, run on a small tree of its own: three libraries
// in a row, one beside them and a program, laid out as the build's CMakeLists.txt lists them.
#include <gtest/gtest.h>

#include "tempfolder.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
struct CLayoutCase
{
    const char* name;
    // A file of the tree and one include added to it.
    const char* file;
    const char* include;
    bool allowed;
};

// The cases run together, one run of the script for each order of the library subfolders.
struct CLayoutRun
{
    // The order the script is given; empty for none.
    const char* order;
    std::vector<CLayoutCase> cases;
};

std::string ReadFileText(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFileText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// low <- mid <- top, with side beside mid (top depends on it, mid does not); top keeps two
// subfolders. Every include in it is allowed.
void MakeTree(const fs::path& root)
{
    WriteFileText(root / "CMakeLists.txt", "orbitfall_library(orbitfall_low low DEPS Threads::Threads)\n"
                                           "orbitfall_library(orbitfall_mid mid DEPS orbitfall_low)\n"
                                           "orbitfall_library(orbitfall_side side DEPS orbitfall_low)\n"
                                           "orbitfall_library(orbitfall_top top DEPS orbitfall_mid\n"
                                           "  orbitfall_side PRIVATE_DEPS PkgConfig::X)\n");
    WriteFileText(root / "program" / "CMakeLists.txt",
                  "add_executable(orbitfall main.cpp)\n"
                  "target_link_libraries(orbitfall PRIVATE orbitfall_mid\n"
                  "  orbitfall_low)\n");
    WriteFileText(root / "README.md", "# Tree\n\n## Layout\n\n| folder | what |\n|---|---|\n"
                                      "| `low/`, `mid/`, `side/`, `top/` | libraries |\n"
                                      "| `program/`, `scripts/` | the program, scripts |\n");
    WriteFileText(root / "low" / "low.h", "#pragma once\n");
    WriteFileText(root / "low" / "low.cpp", "#include \"low.h\"\n#include <vector>\n");
    WriteFileText(root / "mid" / "mid.h", "#pragma once\n#include \"low.h\"\n");
    WriteFileText(root / "side" / "side.h", "#pragma once\n#include \"low.h\"\n");
    WriteFileText(root / "top" / "top.h", "#pragma once\n#include \"mid.h\"\n#include \"side.h\"\n");
    // low is reached through mid only.
    WriteFileText(root / "top" / "base" / "base.cpp", "#include \"low.h\"\n");
    WriteFileText(root / "top" / "base" / "base.h", "#pragma once\n");
    WriteFileText(root / "top" / "screens" / "screen.cpp", "#include \"base.h\"\n#include \"screen.h\"\n");
    WriteFileText(root / "top" / "top.cpp",
                  "#include \"top.h\"\n#include \"screen.h\"\n#include \"base.h\"\n");
    WriteFileText(root / "top" / "screens" / "screen.h", "#pragma once\n");
    WriteFileText(root / "program" / "main.cpp", "#include \"mid.h\"\n");
    fs::create_directories(root / "scripts");
    fs::copy_file(fs::path(ORBITFALL_SOURCE_DIR) / "scripts" / "check-layout",
                  root / "scripts" / "check-layout");
}

// Gives the copied script the tree's order of a library's subfolders (none when empty) in place
// of the game's, as a developer sets it.
bool SetSubfolderOrder(const fs::path& script, const std::string& order)
{
    std::string text = ReadFileText(script);
    const std::string setting = "\nsubfolder_order=\"";
    const size_t at = text.find(setting);
    const size_t end = at == std::string::npos ? at : text.find("\"\n", at + setting.size());
    if (end == std::string::npos)
        return false;
    text.replace(at, end + 2 - at, setting + order + "\"\n");
    std::ofstream(script) << text;
    return true;
}

// Runs the tree's script: whether it passed, and what it said.
bool RunCheckLayout(const fs::path& root, std::string& said)
{
    const fs::path output = root / "output.txt";
    const std::string run =
        "bash '" + (root / "scripts" / "check-layout").string() + "' > '" + output.string() + "' 2>&1";
    const int status = std::system(run.c_str());
    said = ReadFileText(output);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

TEST(CheckLayoutScript, HoldsTheBuildsOrderOfTheFolders)
{
    const CLayoutRun runs[] = {
        {"",
         {
             {"a header of a library two below", "top/top.h", "low.h", true},
             {"the program, a library it links", "program/main.cpp", "low.h", true},
             {"a library's own header in a subfolder", "mid/mid.cpp", "mid.h", true},
             {"unordered subfolders include each other", "top/base/base.cpp", "screen.h", true},
         }},
        {"",
         {
             {"a header one library up", "low/low.cpp", "mid.h", false},
             {"a header from above through a path", "mid/mid.h", "top/screens/screen.h", false},
             {"a header of a library beside it", "mid/mid.h", "side.h", false},
             {"the program, a library it does not link", "program/main.cpp", "top.h", false},
         }},
        {"mid: a b",
         {
             {"another library's order leaves this one alone", "top/base/base.cpp", "screen.h", true},
         }},
        {"top: base screens",
         {
             {"an ordered subfolder, one below it", "top/screens/screen.cpp", "base.h", true},
             {"an ordered subfolder, one above it", "top/base/base.cpp", "screen.h", false},
             {"an ordered subfolder, the library's top folder", "top/base/base.cpp", "top.h", false},
         }},
    };
    for (const CLayoutRun& run : runs)
    {
        CTempFolder folder;
        const fs::path root = folder.Path();
        MakeTree(root);
        ASSERT_TRUE(SetSubfolderOrder(root / "scripts" / "check-layout", run.order));
        bool allAllowed = true;
        for (const CLayoutCase& layout : run.cases)
        {
            std::ofstream(root / layout.file, std::ios::app) << "#include \"" << layout.include << "\"\n";
            allAllowed = allAllowed && layout.allowed;
        }
        std::string said;
        EXPECT_EQ(RunCheckLayout(root, said), allAllowed) << said;
        // A refused include is named by its file and the header; an allowed one is not named.
        for (const CLayoutCase& layout : run.cases)
        {
            SCOPED_TRACE(layout.name);
            bool named = false;
            std::istringstream lines(said);
            for (std::string line; std::getline(lines, line);)
                named = named || (line.find(std::string(layout.file) + ":") != std::string::npos &&
                                  line.find("\"" + std::string(layout.include) + "\"") != std::string::npos);
            EXPECT_EQ(named, !layout.allowed) << said;
        }
    }
}

// A library that keeps an order has every subfolder in it: a new folder is given its place.
TEST(CheckLayoutScript, RefusesASubfolderTheOrderDoesNotList)
{
    CTempFolder folder;
    const fs::path root = folder.Path();
    MakeTree(root);
    ASSERT_TRUE(SetSubfolderOrder(root / "scripts" / "check-layout", "top: base"));
    std::string said;
    EXPECT_FALSE(RunCheckLayout(root, said));
    EXPECT_NE(said.find("top/screens/ has no place in top/'s order"), std::string::npos) << said;
}

// A build whose lines the script no longer reads would leave the rule holding nothing.
TEST(CheckLayoutScript, RefusesATreeWhoseBuildItCannotRead)
{
    CTempFolder folder;
    const fs::path root = folder.Path();
    MakeTree(root);
    ASSERT_TRUE(SetSubfolderOrder(root / "scripts" / "check-layout", ""));
    WriteFileText(root / "program" / "CMakeLists.txt", "add_executable(orbitfall main.cpp)\n");
    std::string said;
    EXPECT_FALSE(RunCheckLayout(root, said));
    EXPECT_NE(said.find("no links of the program"), std::string::npos) << said;
}
