// Runs the reader of the station economy's saved-game section (the record card at its end) over
// arbitrary bytes. A section it accepts is played on as a loaded game would be (projects paid,
// salvage awarded, a jump between zones) and must then write a section that reads back to the
// same bytes; the books must stay within their ranges throughout.
#include "file.h"
#include "fuzzinput.h"
#include "stationeconomy.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kInput = "fuzz_economysection_work/input.bin";
const char* const kFirst = "fuzz_economysection_work/first.bin";
const char* const kSecond = "fuzz_economysection_work/second.bin";

bool ReadSection(CStationEconomy& economy, const char* path)
{
    CFile file;
    return file.OpenPath(path, FILE_READ) && economy.ReadSection(file);
}

bool WriteSection(CStationEconomy& economy, const char* path)
{
    CFile file;
    if (!file.OpenPath(path, FILE_WRITE))
        return false;
    const bool written = economy.WriteSection(file);
    return file.Close() && written;
}


void CheckRanges(CStationEconomy& economy)
{
    for (int32_t kind = 0; kind < CStationEconomy::kGemKinds; ++kind)
        if (economy.GetGemStock(kind) < 0 || economy.GetGemStock(kind) > CStationEconomy::kMaxGems)
            std::abort();
    if (economy.GetCurrentShipSlot() < 0 || economy.GetCurrentShipSlot() >= CStationEconomy::kShipSlots)
        std::abort();
    for (const CCostHistory* history : {&economy.GetUpgradeHistory(), &economy.GetManufactureHistory()})
        if (history->GetCount() < 0 || history->GetCount() > CCostHistory::kMaxSamples)
            std::abort();
    for (int32_t i = 0; i < CStationEconomy::kStoreSlots; ++i)
    {
        const CStoreSlot& slot = *economy.GetStoreSlot(i);
        if (slot.m_used && (slot.m_type <= 0 || slot.m_type >= CStationEconomy::kCategories || slot.m_definition < 0 ||
                            slot.m_definition >= 10))
            std::abort();
    }
    if (economy.GetCard().GetPilotName().size() > CRecordCard::kMaxPilotName)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_economysection_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (!WriteFuzzInput(kInput, data, size))
        return 0;
    CStationEconomy economy;
    if (!ReadSection(economy, kInput))
        return 0;
    CheckRanges(economy);

    for (uint32_t now : {10000u, 40000u, 400000u, 0xFFFFFFF0u})
        economy.UpdateProjects(now);
    economy.MoveProjectsToZoneClock(500000, 20000);
    economy.UpdateProjects(90000);
    economy.AwardNextSalvage();
    economy.IsResearchAvailable();
    economy.PayGems(7);
    economy.AddGems(CVector3(30.0f, 20.0f, 10.0f));
    economy.ShowProjectGraph(CVector2(64.0f, 176.0f), CVector2(142.0f, 70.0f));
    economy.DrawProjectGraphs();
    CheckRanges(economy);

    // What the game writes, it reads back as it was.
    if (!WriteSection(economy, kFirst))
        std::abort();
    CStationEconomy reread;
    if (!ReadSection(reread, kFirst) || !WriteSection(reread, kSecond) || ReadFuzzOutput(kFirst) != ReadFuzzOutput(kSecond))
        std::abort();
    return 0;
}
