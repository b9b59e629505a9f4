#pragma once
// ASTEROID_DEFS blocks written in a test: def blocks with a dummy sprite of 32 x 24 and one root
// circle, and a spawn site in the middle of the world.
#include <string>
#include <vector>

inline std::string AsteroidDefText(const std::string& type, int32_t health, int32_t mass = 10,
                                   const std::string& contactEffect = "")
{
    return "{\ntype\t" + type + "\nhealth\t" + std::to_string(health) + "\nmass\t" + std::to_string(mass) +
           "\nminRotSec\t20\nmaxRotSec\t60\nvelLimit\t40\ninertialDampening\t0.5\nscale\t2, 1.5\n"
           "deathEffect\trockDeath\ncollisionContactEffect\t" + contactEffect + "\n"
           "sprite\n{\nwidth\t32\nheight\t24\nnumFrames\t8\nspriteFile\tdummy\n}\n"
           "collision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t12\noffset\t0, 0\n}\n}\n}\n";
}

inline std::string AsteroidSiteText(const std::string& radius = "0.25")
{
    return "{\nrandomVel\tyes\ninitVelMin\t0, 0\ninitVelMax\t1, 1\ncentre\t0.5, 0.5\nradius\t" + radius +
           "\n}\n";
}

inline std::string AsteroidDefsText(const std::vector<std::string>& defs,
                                    const std::string& sites = "numSites\t1\nsite0\n" + AsteroidSiteText())
{
    std::string text = "ASTEROID_DEFS\n{\nnumDefs\t" + std::to_string(defs.size()) + "\n";
    for (size_t i = 0; i < defs.size(); ++i)
        text += "def" + std::to_string(i) + "\n" + defs[i];
    return text + "spawnSites\n{\n" + sites + "}\n}\n";
}
