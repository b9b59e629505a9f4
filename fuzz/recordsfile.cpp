// Runs the records file's reader over arbitrary bytes, as a damaged or hand-made "records.bin"
// might hold them. Whatever it accepts (or the defaults it falls back to) must enter new cards,
// write a file and read it back to the same bytes.
#include "fuzzinput.h"
#include "records.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const char* const kInput = "fuzz_recordsfile_work/records.bin";
const char* const kFirst = "fuzz_recordsfile_work/first.bin";
const char* const kSecond = "fuzz_recordsfile_work/second.bin";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_recordsfile_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (!WriteFuzzInput(kInput, data, size))
        return 0;
    CRecords records;
    records.LoadFrom(kInput);
    for (int32_t i = 0; i < CRecords::kNumCards; ++i)
    {
        const CRecordCard& card = records.GetCard(i);
        if (card.GetPilotName().size() > CRecordCard::kMaxPilotName || card.m_difficulty < 0 || card.m_difficulty > 2)
            std::abort();
        for (int32_t entry = 0; entry < CRecordCard::kNumDesigns; ++entry)
            if (card.GetDesign(entry).m_name.size() > CRecordCard::kMaxDesignName)
                std::abort();
    }
    CRecordCard card;
    card.SetPilotName("Fuzzer");
    card.m_score = 5000;
    records.InsertRecord(card);
    if (!records.SaveTo(kFirst))
        std::abort();
    CRecords reread;
    reread.SetBestQuickTime(1);
    reread.LoadFrom(kFirst);
    if (!reread.SaveTo(kSecond) || ReadFuzzOutput(kFirst) != ReadFuzzOutput(kSecond))
        std::abort();
    return 0;
}
