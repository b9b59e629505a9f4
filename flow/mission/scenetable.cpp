/*
 * Holds a fixed table of scene definitions indexed by scene number and hands out read-only
 * pointers into it. GetSceneDef is the only access path: it checks the index and skips reserved
 * slots, so callers only ever see entries that name a file.
 */
#include "scenetable.h"

namespace
{
// The position of each entry is its scene index, so order matters. Slots 1 and 9 are reserved.
// Only the outro and the five drive sections carry a layer offset of 10. The last four entries
// centre their texts. Any slot left without an initialiser would be zeroed and so read as
// reserved.
const CSceneDef kScenes[kNumScenes] = {
    {"data\\animations\\logo\\logo.cas", 0, true, false, false},
    {nullptr, 0, false, false, false},
    {"data\\animations\\intro\\intro.cas", 0, true, false, false},
    {"data\\animations\\outro\\outro.cas", 10, true, false, false},
    {"data\\animations\\drivesections\\dsec_01.cas", 10, true, false, false},
    {"data\\animations\\drivesections\\dsec_02.cas", 10, true, false, false},
    {"data\\animations\\drivesections\\dsec_03.cas", 10, true, false, false},
    {"data\\animations\\drivesections\\dsec_04.cas", 10, true, false, false},
    {"data\\animations\\drivesections\\dsec_05.cas", 10, true, false, false},
    {nullptr, 0, false, false, false},
    {"data\\frontend\\bridge\\bridge.cas", 0, false, true, false},
    {"data\\frontend\\main\\start.cas", 0, false, false, false},
    {"data\\animations\\drivesections\\fame_0.cas", 0, true, false, false},
    {"data\\animations\\drivesections\\fame_1.cas", 0, true, false, false},
    {"data\\animations\\drivesections\\fame_2.cas", 0, true, false, false},
    {"data\\animations\\drivesections\\fame_3.cas", 0, true, false, false},
    {"data\\animations\\drivesections\\fame_4.cas", 0, true, false, false},
    {"data\\animations\\drivesections\\fame_5.cas", 0, true, false, false},
    {"data\\frontend\\warpmap\\backdrop\\grid_bdrp.cas", 0, false, true, false},
    {"data\\frontend\\randd\\backdrop\\randd_bdrp.cas", 0, false, true, false},
    {"data\\frontend\\shipconstruct\\backdrop\\starbay_bdrp.cas", 0, false, true, false},
    {"data\\frontend\\saveLoad\\backdrop\\Cryo_bdrp.cas", 0, false, true, false},
    {"data\\frontend\\station\\backdrop\\station_bdrp.cas", 0, false, true, false},
    {"data\\animations\\LostInSpace\\IA-win.cas", 0, true, false, true},
    {"data\\animations\\LostInSpace\\LostInSpace.cas", 0, true, false, true},
    {"data\\animations\\LostInSpace\\ImASurvivor.cas", 0, true, false, true},
    {"data\\animations\\LostInSpace\\StationDestroyed.cas", 0, true, false, true},
};
} // namespace

const CSceneDef* GetSceneDef(int32_t index)
{
    // The range test must come first so kScenes is never read out of bounds; index 1 passes it but
    // returns null for its missing file, as does index 27.
    if (index < 0 || index >= kNumScenes || kScenes[index].m_file == nullptr)
        return nullptr;
    // Points into static storage that lives for the whole program; callers must not free or modify
    // it.
    return &kScenes[index];
}
