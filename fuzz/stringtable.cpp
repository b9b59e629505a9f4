// Feeds arbitrary bytes to the string-table reader. Whatever loads must look up safely and
// write back to a file that loads again with the same number of texts.
#include <cstdint>
#include <cstdlib>

#include "debugoutput.h"
#include "stringtable.h"

namespace
{
// Damaged inputs report many differences between languages; none of it is of interest here.
class CSilentOutput final : public CDebugOutputSink
{
public:
    void Write(const char*) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CSilentOutput silent;
    SetDebugOutputSink(&silent);
    CStringTableSet set;
    set.ReadMemory(data, size);
    set.SetLanguage(set.GetNumLanguages() - 1);

    // Every handle of the first language resolves in the current one or fails cleanly.
    const CWideString* text = nullptr;
    const CWideString* audio = nullptr;
    set.ForEachString(
        [](const CStringTableEntry& entry, StringHandle handle, void* user) {
            const CStringTableSet& tables = *static_cast<const CStringTableSet*>(user);
            StringHandle found = 0;
            if (!tables.FindString(entry.stringId, found) || (found >> 24) != (handle >> 24))
                std::abort();
        },
        &set);
    set.GetStringAndSpeech(0xA0000000u, text, audio);

    CStringTableWriter writer;
    set.WriteMemory(writer);
    CStringTableSet again;
    if (!again.ReadMemory(writer.GetBytes().data(), writer.GetBytes().size()) ||
        again.GetNumStrings() != set.GetNumStrings() || again.GetNumLanguages() != set.GetNumLanguages())
        std::abort();
    return 0;
}
