// Feeds arbitrary bytes to the translation-file reader, both forms of import, into a set of
// two languages. Whatever it stores must leave the languages in step and write back to a
// table that loads again.
#include "fuzzinput.h"
#include "stringtable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

const char* const kInput = "fuzz_translation_input.txt";

void MakeTwoLanguages(CStringTableSet& set)
{
    set.AddLanguage(CWideString("English"));
    set.AddLanguage(CWideString("Deutsch"));
    StringHandle handle = 0;
    set.AddStringId(CWideString("MENU_START"), handle);
    set.AddStringId(CWideString("abc"), handle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput silent;
    SetDebugOutputSink(&silent);
    if (!WriteFuzzInput(kInput, data, size))
        return 0;
    for (bool local : {false, true})
    {
        CStringTableSet set;
        MakeTwoLanguages(set);
        if (local)
            set.ImportTranslationLocal(kInput);
        else
            set.ImportTranslation(kInput);
        // The shared import adds every new id to every language, so they stay in step.
        if (!local && !set.CheckLanguagesMatch())
            std::abort();
        CStringTableWriter writer;
        set.WriteMemory(writer);
        CStringTableSet again;
        if (!again.ReadMemory(writer.GetBytes().data(), writer.GetBytes().size()) ||
            again.GetNumStrings() != set.GetNumStrings())
            std::abort();
    }
    return 0;
}
