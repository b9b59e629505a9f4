// The content check: the built data folder refers to nothing that is not there, and a reference
// broken on purpose, of each kind the check knows, is reported with its file, key and value.
#include <gtest/gtest.h>

#include "builtdata.h"
#include "contentcheck.h"
#include "tempfolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(ContentCheck, EveryNameTheBuiltDataRefersToResolves)
{
    const std::vector<std::string> problems = CheckContent(fs::path(ORBITFALL_DATA_DIR).parent_path().string());
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

TEST(ContentCheck, ABrokenReferenceOfEachKindIsReported)
{
    CTempFolder folder;
    const fs::path data = fs::path(folder.Path()) / "data";
    const fs::path built(ORBITFALL_DATA_DIR);
    fs::create_directories(data / "effects");
    fs::create_directories(data / "gui");
    fs::create_directories(data / "animations");
    fs::copy_file(built / "Orbitfall_Strings.tbl", data / "Orbitfall_Strings.tbl");
    fs::copy_file(built / "effects" / "particles" / "glow.spr", data / "glow.spr");
    fs::copy_file(built / "sfx" / "effects" / "heal.wav", data / "heal.wav");
    fs::copy_file(built / "animations" / "logo" / "logo.cas", data / "animations" / "logo.cas");
    std::ofstream(data / "bad.spr") << "not a sheet";
    std::ofstream(data / "bad.wav") << "not a wave";
    std::ofstream(data / "effect.txt") << "EFFECT_CACHE\n{\n\tnumEffects\t2\n\teffect0\tdata\\effects\\fx.txt\n"
                                          "\teffect1\tdata\\effects\\none.txt\n}\n";
    std::ofstream(data / "effects" / "fx.txt") << "EFFECT\n{\n\tname\tGlowing\n\temitter\n\t{\n\t\tsfx\n\t\t{\n"
                                                  "\t\t\tsfxName\tDATA\\HEAL.WAV\n\t\t}\n\t\ttriggerEffect0\tgone\n"
                                                  "\t}\n}\n";
    std::ofstream(data / "parts.txt") << "PART\n{\n\tdeathEffect\tglowing // a comment\n\tweaponEffect\tmissing\n"
                                         "\tdisplayidstring\tPART_BATTERY_NAME\n\tdescriptionidstring\tNO_SUCH_TEXT\n"
                                         "\tsprite\n\t{\n\t\tspriteFile\tdata\\glow.spr\n\t\tother\tdata/none.spr\n\t}\n"
                                         "\ticon\tdata\\bad.spr\n\tsound\tdata/bad.wav\n}\n";
    std::ofstream(data / "gui" / "some.skin") << "{\n\tsystemfont\tnofont\n\tdefault_select\tdata/heal.wav\n}\n";
    // A glyph file is no block file and names nothing.
    std::ofstream(data / "gui" / "font.txt") << "numChars 1\n32 0 0 4 4 4 0\n";

    std::vector<std::string> problems = CheckContent(folder.Path());
    const std::vector<std::string> expected = {
        "data/effect.txt: effect1 \"data\\effects\\none.txt\": no such file",
        "data/effects/fx.txt: triggerEffect0 \"gone\": no effect file of data/effect.txt defines it",
        "data/gui/some.skin: systemfont \"nofont\": the font has no glyph file data/gui/nofont.txt",
        "data/parts.txt: weaponEffect \"missing\": no effect file of data/effect.txt defines it",
        "data/parts.txt: descriptionidstring \"NO_SUCH_TEXT\": the string table has no text of that id",
        "data/parts.txt: other \"data/none.spr\": no such file",
        "data/parts.txt: icon \"data\\bad.spr\": cannot be read as a sprite sheet",
        "data/parts.txt: sound \"data/bad.wav\": cannot be read as a wave file",
    };
    for (const std::string& line : expected)
    {
        const auto found = std::find(problems.begin(), problems.end(), line);
        EXPECT_NE(found, problems.end()) << line;
        if (found != problems.end())
            problems.erase(found);
    }
    // The cinematic's pictures and sounds are not in this folder; it names each.
    const auto cinematic = std::count_if(problems.begin(), problems.end(), [](const std::string& line) {
        return line.rfind("data/animations/logo.cas: ", 0) == 0 && line.find(": no such file") != std::string::npos;
    });
    EXPECT_GT(cinematic, 2);
    EXPECT_EQ(static_cast<size_t>(cinematic), problems.size()) << "nothing else is reported";
}
