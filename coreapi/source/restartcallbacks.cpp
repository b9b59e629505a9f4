/*
 * Keeps restart callbacks in a vector, newest first. Add inserts at the front, Remove erases the
 * first match, which is the newest. Run calls a copy, so changes made during a run take effect on
 * the next one.
 */
#include "restartcallbacks.h"

bool CRestartCallbacks::Add(RendererRestartCallback callback, void* user)
{
    if (callback == nullptr)
        return false;
    m_entries.insert(m_entries.begin(), {callback, user});
    return true;
}

bool CRestartCallbacks::Remove(RendererRestartCallback callback)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    {
        if (it->first == callback)
        {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

void CRestartCallbacks::Run() const
{
    // Copied first: a callback may register or remove callbacks.
    const auto snapshot = m_entries;
    for (const auto& entry : snapshot)
        entry.first(entry.second);
}
