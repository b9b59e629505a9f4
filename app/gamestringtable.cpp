/*
 * Loads the game's string-table set and, only after a successful load, publishes it through
 * g_pStringTable and installs the lookup that file-date formatting calls. The destructor withdraws
 * both only if a load succeeded.
 */
#include "gamestringtable.h"

#include "file.h"

namespace
{
bool LookUpFileDateString(uint32_t handle, CWideString& text)
{
    const CWideString* found = nullptr;
    // Fails when no table is published, the handle is unknown or the lookup yields no string, and
    // leaves text untouched in each case.
    if (g_pStringTable == nullptr || !g_pStringTable->GetString(handle, found) || found == nullptr)
        return false;
    text = *found;
    return true;
}
} // namespace

CGameStringTable::~CGameStringTable()
{
    if (m_installed)
    {
        SetFileDateStringLookup(nullptr);
        g_pStringTable = nullptr;
    }
}

bool CGameStringTable::Load(const char* path)
{
    if (!m_set.Load(path))
        return false;
    g_pStringTable = &m_set;
    SetFileDateStringLookup(&LookUpFileDateString);
    m_installed = true;
    return true;
}

bool CGameStringTable::SetLanguage(int32_t language)
{
    // A language outside 0 to the count minus one is refused and the current language stays.
    if (language < 0 || language >= m_set.GetNumLanguages())
        return false;
    m_set.SetLanguage(language);
    return true;
}

const char16_t* CGameStringTable::GetLanguageName(int32_t language)
{
    if (!m_set.GetLanguageName(language, m_languageName))
        return nullptr;
    return m_languageName.GetBuffer();
}
