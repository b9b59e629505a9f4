#pragma once

// The game's texts as the shell starts them: the string-table set loaded from the data folder,
// reachable through g_pStringTable while it lives, and the source of the month names that file
// dates print with.

#include "appservices.h"
#include "stringtable.h"
#include "widestring.h"

class CGameStringTable : public CShellStringTable
{
public:
    CGameStringTable() = default;
    ~CGameStringTable() override;
    CGameStringTable(const CGameStringTable&) = delete;
    CGameStringTable& operator=(const CGameStringTable&) = delete;

    bool Load(const char* path) override;
    bool SetLanguage(int32_t language) override;
    const char16_t* GetLanguageName(int32_t language) override;

private:
    CStringTableSet m_set;
    // Keeps the text GetLanguageName hands out alive until the next call.
    CWideString m_languageName;
    bool m_installed = false;
};
