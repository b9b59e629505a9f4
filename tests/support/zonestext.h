#pragma once
// Zones files written in a test: a "map" block of so many nodes of each kind laid out in a row
// (ten units apart, so every node reaches its neighbours), zone blocks around it, and the ZONES
// block around them.
#include <string>
#include <vector>

// A map with the boss, the first alien node and, when asked, a second; extra lines go inside.
// Nodes stand `step` units apart along a line.
inline std::string ZoneMapText(int normal, int transfer, int danger, bool alien2 = true,
                               const std::string& extra = "", int step = 10)
{
    std::string text = "map\n{\nnumNormalNodes\t" + std::to_string(normal) + "\nnumTransferNodes\t" +
                       std::to_string(transfer) + "\nnumDangerNodes\t" + std::to_string(danger) +
                       "\nboss\n{\nnode\t-10, 0\n}\nalienNode1\t0, 10\n";
    if (alien2)
        text += "alienNode2\t0, -10\n";
    int x = 10;
    text += "danger\n{\n";
    for (int i = 0; i < danger; ++i, x += step)
        text += "n" + std::to_string(i) + "\t" + std::to_string(x) + ", 0, " + std::to_string(i % 3) + "\n";
    text += "}\nnormal\n{\n";
    for (int i = 0; i < normal; ++i, x += step)
        text += "n" + std::to_string(i) + "\t" + std::to_string(x) + ", 0\n";
    text += "}\ntransfer\n{\n";
    for (int i = 0; i < transfer; ++i, x += step)
        text += "n" + std::to_string(i) + "\t" + std::to_string(x) + ", 0, -1\n";
    return text + "}\n" + extra + "}\n";
}

// A zone block: its map (zone 0 by default of 14 normal nodes, so its start node is a normal one)
// and whatever the test adds.
inline std::string ZoneText(int zone, const std::string& body = "", const std::string& map = "")
{
    return "zone" + std::to_string(zone) + "\n{\n" + (map.empty() ? ZoneMapText(14, 1, 0) : map) +
           "iniFileIdx\t1\n" + body + "}\n";
}

inline std::string ZonesText(const std::vector<std::string>& zones)
{
    std::string text = "ZONES\n{\nnumZones\t" + std::to_string(zones.size()) + "\n";
    for (const std::string& zone : zones)
        text += zone;
    return text + "}\n";
}

// A resource block of the given list ("fixedResource" or "infResource").
inline std::string ResourceText(const std::string& name, const std::string& type, const std::string& file,
                                int num = 1)
{
    return name + "\n{\nnum\t" + std::to_string(num) + "\nmaxInWorld\t4\nmaxInGame\t2\niniFile\t" + file +
           "\ntype\t" + type + "\n}\n";
}
