/*
 * Works out the thirteen entries of the pod information panel and writes them to their controls.
 * DescribePod first sets every entry to a placeholder, then overwrites the pairs that the part's
 * type has figures for, so a pair the type lacks keeps showing "..." and ".". Each Figure helper
 * owns one label and value pair and returns without touching it for types it does not cover.
 * FillPodInfoPanel looks the definition up in the level's component library and sends each entry
 * either as a string-table handle or as literal text.
 */
#include "podinfopanel.h"

#include <cstdio>

#include "componentcategory.h"
#include "componentdefs.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "screentexts.h"

namespace
{
constexpr StringHandle kMassLabel = 0x89000001;
constexpr StringHandle kPodSizeLabel = 0x60000002;
constexpr StringHandle kNoneText = 0xBF000005;
constexpr StringHandle kOutputLabel = 0x25000004;
constexpr StringHandle kCapacityLabel = 0xF0000002;
constexpr StringHandle kEnergyUseLabel = 0x97000003;
constexpr StringHandle kDampingLabel = 0xC6000001;
constexpr StringHandle kPerShipLabel = 0xA0000001;
constexpr StringHandle kRechargeLabel = 0x0F000006;
constexpr StringHandle kAmmoLabel = 0x14000003;
constexpr StringHandle kShieldRechargeLabel = 0x99000002;
constexpr StringHandle kHoldSizeLabel = 0x6F000002;
constexpr StringHandle kThrustLabel = 0x1D000000;
constexpr StringHandle kRapidFireLabel = 0x92000002;
constexpr StringHandle kYesText = 0x56000003;
constexpr StringHandle kNoText = 0xAB000003;
constexpr StringHandle kFireGroupLabel = 0xF9000004;

// The placeholders of an empty label and an empty value.
constexpr const char* kNoLabel = "...";
constexpr const char* kNoValue = ".";

// A text entry is shown through the string table by its handle; its m_literal stays empty.
CPodInfo::CEntry Text(StringHandle handle)
{
    CPodInfo::CEntry entry;
    entry.m_isText = true;
    entry.m_textId = handle;
    return entry;
}

// The text is copied into the entry's std::string, so Number can pass its own stack buffer.
CPodInfo::CEntry Literal(const char* text)
{
    CPodInfo::CEntry entry;
    entry.m_literal = text;
    return entry;
}

// Figures print as whole numbers; a float is cut towards zero first (a battery of 150.9 holds
// "150"), and one beyond the range of an int shows as its limit.
CPodInfo::CEntry Number(double value)
{
    // The limits are checked first so that the cast below never sees an out-of-range value. A NaN
    // fails value == value and stays 0. Example: 3e9 prints "2147483647" and -7.8 prints "-7".
    long long whole = 0;
    if (value >= 2147483647.0)
        whole = 2147483647;
    else if (value <= -2147483648.0)
        whole = -2147483647 - 1;
    else if (value == value)
        whole = static_cast<long long>(value);
    // Sixteen characters hold the longest possible result, "-2147483648", with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%lld", whole);
    return Literal(text);
}

// Any shape other than the four listed shows the empty value ".".
const char* PodSizeText(PodShape shape)
{
    switch (shape)
    {
    case POD_SHAPE_ONE: return "1";
    case POD_SHAPE_TWO_HORIZ: return "2x1";
    case POD_SHAPE_TWO_VERT: return "1x2";
    case POD_SHAPE_TWO_BY_TWO: return "2x2";
    default: return kNoValue;
    }
}

// The first figure of a kind: what it gives or what it draws.
void FirstFigure(int32_t type, const CComponentDef& def, CPodInfo::CEntry& label, CPodInfo::CEntry& value)
{
    // Fills entries 5 and 6. Hulls and station turrets keep their placeholders there, and every
    // type not named shows its energy requirement.
    switch (type)
    {
    case COMPONENT_GENERATOR:
        label = Text(kOutputLabel);
        value = Number(static_cast<const CGeneratorDef&>(def).m_outputPerSec);
        return;
    case COMPONENT_BATTERY:
        label = Text(kCapacityLabel);
        value = Number(static_cast<const CBatteryDef&>(def).m_maxEnergy);
        return;
    case COMPONENT_HULL:
    case COMPONENT_STATION_WEAPON:
    case COMPONENT_STATION_VAC: return;
    default:
        label = Text(kEnergyUseLabel);
        value = Number(def.m_energyRequirement);
        return;
    }
}

// Fills entries 7 and 8, and types not listed keep the placeholders. The per-ship, hold-size and
// beam-weapon ammo values are fixed texts, not read from the definition.
void SecondFigure(int32_t type, const CComponentDef& def, CPodInfo::CEntry& label, CPodInfo::CEntry& value)
{
    switch (type)
    {
    case COMPONENT_ENGINE:
        label = Text(kDampingLabel);
        value = Number(static_cast<const CEngineDef&>(def).m_massDampingRated);
        return;
    case COMPONENT_GENERATOR:
        label = Text(kPerShipLabel);
        value = Literal("1");
        return;
    case COMPONENT_BATTERY:
        label = Text(kRechargeLabel);
        value = Number(static_cast<const CBatteryDef&>(def).m_chargeRateSec);
        return;
    case COMPONENT_WEAPON_PROJECTILE_GUN:
    case COMPONENT_WEAPON_LASER:
    case COMPONENT_WEAPON_PINBEAM:
        label = Text(kAmmoLabel);
        value = Text(kNoneText);
        return;
    case COMPONENT_WEAPON_MISSILE:
    case COMPONENT_BOMB:
    case COMPONENT_AMMO_MISSILE:
    case COMPONENT_AMMO_BOMB:
        label = Text(kAmmoLabel);
        value = Number(def.m_ammo);
        return;
    case COMPONENT_SHIELD:
        label = Text(kShieldRechargeLabel);
        value = Number(static_cast<const CShieldDef&>(def).m_maxChargeRateSec);
        return;
    case COMPONENT_DRONE:
        label = Text(kPerShipLabel);
        value = Literal("2");
        return;
    case COMPONENT_CARGO:
        label = Text(kHoldSizeLabel);
        value = Literal("25");
        return;
    default: return;
    }
}

// Fills entries 9 and 10. Engine thrust is the only figure here read from the definition; the rest
// are fixed texts chosen by type.
void ThirdFigure(int32_t type, const CComponentDef& def, CPodInfo::CEntry& label, CPodInfo::CEntry& value)
{
    switch (type)
    {
    case COMPONENT_ENGINE:
        label = Text(kThrustLabel);
        value = Number(static_cast<const CEngineDef&>(def).m_thrust);
        return;
    case COMPONENT_WEAPON_PROJECTILE_GUN:
    case COMPONENT_WEAPON_LASER:
        label = Text(kRapidFireLabel);
        value = Text(kYesText);
        return;
    case COMPONENT_WEAPON_MISSILE:
    case COMPONENT_BOMB:
    case COMPONENT_WEAPON_PINBEAM:
        label = Text(kRapidFireLabel);
        value = Text(kNoText);
        return;
    case COMPONENT_SHIELD:
        label = Text(kPerShipLabel);
        value = Literal("1");
        return;
    case COMPONENT_DRONE:
        label = Text(kAmmoLabel);
        value = Text(kNoneText);
        return;
    default: return;
    }
}
} // namespace

// Entries pair as label then value: 0 is the description, 1-2 the mass, 3-4 the pod size, 5-10 the
// three figures by type, and 11-12 the per-ship limit or the fire group.
CPodInfo DescribePod(int32_t type, const CComponentDef* definition, bool blank, int32_t group)
{
    CPodInfo info;
    // Every label starts as "..." and every value as ".", the whole of a blank panel.
    for (int32_t i = 0; i < CPodInfo::kControls; ++i)
        info.m_entries[static_cast<size_t>(i)] = Literal(i % 2 == 1 || i == 0 ? kNoLabel : kNoValue);
    // A missing type or definition forces a blank panel, so nothing below reads through a null
    // definition.
    blank = blank || type == COMPONENT_NONE || definition == nullptr;
    const bool turret = type == COMPONENT_STATION_WEAPON || type == COMPONENT_STATION_VAC;
    // A turret's pod size reads "None" even on a blank panel.
    if (turret)
        info.m_entries[4] = Text(kNoneText);
    if (blank)
        return info;

    auto& e = info.m_entries;
    e[0] = Text(definition->m_descriptionText);
    e[1] = Text(kMassLabel);
    e[2] = Number(definition->m_mass);
    // Hulls keep their pod-size pair as placeholders.
    if (type != COMPONENT_HULL)
    {
        e[3] = Text(kPodSizeLabel);
        if (!turret)
            e[4] = Literal(PodSizeText(definition->m_podShape));
    }
    FirstFigure(type, *definition, e[5], e[6]);
    SecondFigure(type, *definition, e[7], e[8]);
    ThirdFigure(type, *definition, e[9], e[10]);
    // Only engines and bombs get a per-ship limit here. Other types keep entries 11 and 12 as
    // placeholders unless a group is given.
    if (type == COMPONENT_ENGINE)
    {
        e[11] = Text(kPerShipLabel);
        e[12] = Literal("1");
    }
    else if (type == COMPONENT_BOMB)
    {
        e[11] = Text(kPerShipLabel);
        e[12] = Literal("4");
    }
    // The fire group replaces the limit: an engine in group 2 shows the group label and "2"
    // instead of its per-ship "1". Any other group value leaves the pair as it is.
    if (group == 1 || group == 2)
    {
        e[11] = Text(kFireGroupLabel);
        e[12] = Literal(group == 1 ? "1" : "2");
    }
    return info;
}

void FillPodInfoPanel(int32_t baseId, int32_t type, int32_t definition, bool blank, int32_t group)
{
    // A missing library, category or item at any step gives a null definition, which DescribePod
    // turns into a blank panel.
    const CComponentLibrary* library = GetLevelComponentLibrary();
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    const CComponentDef* def = category != nullptr ? category->GetItem(definition) : nullptr;
    const CPodInfo info = DescribePod(type, def, blank, group);
    for (int32_t i = 0; i < CPodInfo::kControls; ++i)
    {
        const CPodInfo::CEntry& entry = info.m_entries[static_cast<size_t>(i)];
        // Entry i goes to control baseId + i, so entry 12 lands on baseId + 12.
        if (entry.m_isText)
            SetScreenTextId(baseId + i, entry.m_textId);
        else
            SetScreenText(baseId + i, entry.m_literal.c_str());
    }
}
