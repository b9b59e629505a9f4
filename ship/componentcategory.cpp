/*
 * Stores up to ten definitions of one type in fixed places filled in order, so an index stays
 * valid once assigned.
 */
#include "componentcategory.h"

const CComponentDef* CComponentCategory::GetItem(int32_t index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_defs[index].get();
}

CComponentDef* CComponentCategory::AddDef(std::unique_ptr<CComponentDef> def)
{
    // A full category refuses the definition.
    if (m_count >= kMaxDefs)
        return nullptr;
    m_defs[m_count] = std::move(def);
    return m_defs[m_count++].get();
}

int32_t CComponentCategory::FindDef(const char* ident) const
{
    // A null ident, like an unmatched one, yields 0.
    for (int32_t i = 0; ident != nullptr && i < m_count; ++i)
    {
        if (m_defs[i]->m_ident == ident)
            return i;
    }
    return 0;
}
