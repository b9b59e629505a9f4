// Runs the ships-file reader over arbitrary bytes, as a player's saved ships file might hold
// them, in each encoding: designs are read against a small fixed component library, and
// whatever was accepted is used the way the game uses it (checked, weighed, regrouped, shown on
// the construction grid, written back and read again).
#include "blockfile.h"
#include "blockfuzz.h"
#include "componentlibrary.h"
#include "shipconstruct.h"
#include "stringtable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
const char* const kParts = "fuzz_shipsfile_work/parts.txt";
const char* const kInput = "fuzz_shipsfile_work/input.txt";
const char* const kOutput = "fuzz_shipsfile_work/output.txt";

// A hull of six slots (the left column internal), a one-slot hull, and one part of the types
// the seeds use.
const char* const kPartsText =
    "SHIP_COMPONENT\n{\n type HULL\n ident hex\n mass 10\n health 10\n podRequirements POD_NONE\n iconFrame 0\n"
    " cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n gridSize 3, 2\n"
    " numPods 6\n deathEffect e\n collisionContactEffect e\n bodySprite\n {\n  spriteFile s\n }\n collision\n"
    " {\n  numObj 1\n  shape0\n  {\n   type rootCircle\n   radius 8\n   offset 0, 0\n  }\n }\n"
    " pod0\n {\n  pos 0, 0\n  internal YES\n  exclude NONE\n  specific NONE\n }\n"
    " pod1\n {\n  pos 0, 1\n  internal YES\n  exclude NONE\n  specific NONE\n }\n"
    " pod2\n {\n  pos 1, 0\n  internal NO\n  exclude NONE\n  specific NONE\n  launchOffset 1, 0\n }\n"
    " pod3\n {\n  pos 1, 1\n  internal NO\n  exclude NONE\n  specific NONE\n  launchOffset 1, 1\n }\n"
    " pod4\n {\n  pos 2, 0\n  internal NO\n  exclude NONE\n  specific NONE\n  launchOffset 2, 0\n }\n"
    " pod5\n {\n  pos 2, 1\n  internal NO\n  exclude NONE\n  specific NONE\n  launchOffset 2, 1\n }\n}\n"
    "SHIP_COMPONENT\n{\n type HULL\n ident one\n mass 5\n health 5\n podRequirements POD_NONE\n iconFrame 0\n"
    " cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n gridSize 1, 1\n"
    " numPods 1\n deathEffect e\n collisionContactEffect e\n bodySprite\n {\n  spriteFile s\n }\n collision\n"
    " {\n  numObj 1\n  shape0\n  {\n   type rootCircle\n   radius 4\n   offset 0, 0\n  }\n }\n"
    " pod0\n {\n  pos 0, 0\n  internal NO\n  exclude NONE\n  specific NONE\n }\n}\n"
    "SHIP_COMPONENT\n{\n type ENGINE\n ident drive\n mass 1\n health 1\n podRequirements ONE\n iconFrame 0\n"
    " cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n thrust 1\n"
    " inertialDampening 0.9\n emergencyBoost 0\n energyRequirement 4\n massDampingRated 10\n velocityLimit 9\n"
    " engineSprite\n {\n  spriteFile s\n }\n}\n"
    "SHIP_COMPONENT\n{\n type GENERATOR\n ident cell\n mass 1\n health 1\n podRequirements ONE\n iconFrame 0\n"
    " cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n outputPerSec 5\n}\n"
    "SHIP_COMPONENT\n{\n type WEAPON_LASER\n ident laser\n mass 1\n health 1\n podRequirements TWO_HORIZ\n"
    " iconFrame 0\n cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n}\n"
    "SHIP_COMPONENT\n{\n type GRAVITY_BEAM\n ident beam\n mass 1\n health 1\n podRequirements ONE\n"
    " iconFrame 0\n cost 0, 0, 0\n description d\n displayidstring NAME\n descriptionidstring NAME\n}\n";

// Uses an accepted design as the game would; any index it holds must be safe to follow.
void Exercise(CShipConfig& config)
{
    if (config.m_numPods < 0 || config.m_numPods > CShipConfig::kMaxPods)
        std::abort();
    bool armed = false;
    bool mobile = false;
    CheckShipConfig(config, armed, mobile);
    config.GetTotalMass();
    config.GetEnginePodIndex();
    for (int32_t i = 0; i < config.m_numPods; ++i)
    {
        if (config.m_pods[i].m_type != COMPONENT_NONE && config.GetPodDef(i) == nullptr)
            std::abort();
        CVector2 offset;
        config.GetLaunchOffset(config.m_pods[i].m_topLeft, offset);
        config.AddToWeaponGroup(1 + (i & 1), config.m_pods[i].m_topLeft);
    }
    if (config.GetHullDef() == nullptr)
        std::abort();
    config.RemoveFromWeaponGroups(0, 0);
}

// Shows an accepted design on the construction grid (without pictures) with a part carried over
// it: every cell the grid maps to must lie on it.
void ExerciseConstruct(CComponentLibrary& library, int32_t slot)
{
    CShipConstruct construct;
    construct.SetLibrary(&library);
    construct.BeginEdit(slot, CVector2());
    for (ComponentType carried : {COMPONENT_NONE, COMPONENT_WEAPON_LASER, COMPONENT_ENGINE})
    {
        if (carried != COMPONENT_NONE)
            construct.PickUpComponent(carried, 0);
        construct.Update();
        for (int32_t x = 0; x < CShipConstruct::kGridCells; ++x)
        {
            for (int32_t y = 0; y < CShipConstruct::kGridCells; ++y)
            {
                const CShipConstruct::CCell& cell = construct.GetMappedCellEntry(x, y);
                if (cell.x < 0 || cell.x >= CShipConstruct::kGridCells || cell.y < 0 ||
                    cell.y >= CShipConstruct::kGridCells)
                    std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CStringTableSet strings;
    static bool ready = false;
    if (!ready)
    {
        PrepareBlockFuzzFolder("fuzz_shipsfile_work");
        CWideString name;
        name.Assign("Fuzz");
        strings.AddLanguage(name);
        CWideString id;
        id.Assign("NAME");
        StringHandle handle = 0;
        strings.AddStringId(id, handle);
        g_pStringTable = &strings;
        if (!WriteFuzzInput(kParts, reinterpret_cast<const uint8_t*>(kPartsText), std::strlen(kPartsText)))
            std::abort();
        ready = true;
    }
    if (!WriteBlockFuzzInput(kInput, data, size))
        return 0;

    CComponentLibrary library;
    library.LoadComponents(kParts);
    library.LoadShipConfigs(kInput);
    bool any = false;
    for (int32_t slot = 0; slot < CComponentLibrary::kNumSlots; ++slot)
    {
        if (CShipConfig* config = library.GetShipConfig(slot))
        {
            Exercise(*config);
            ExerciseConstruct(library, slot);
            any = true;
        }
    }
    if (any)
    {
        g_scrambleBlockFiles = (data[0] & 0x80) != 0;
        library.SaveShipConfigs(kOutput);
        g_scrambleBlockFiles = false;
        CComponentLibrary again;
        again.LoadComponents(kParts);
        again.LoadShipConfigs(kOutput);
    }
    return 0;
}
