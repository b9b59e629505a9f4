/*
 * Holds the program's one list of pending salvage. Queue rebuilds the list from a lost design, and
 * PeekNewest and DropNewest work from its end.
 */
#include "pendingsalvage.h"

#include "shipconfig.h"

CPendingSalvage g_pendingSalvage;

void CPendingSalvage::Queue(const CShipConfig& design)
{
    // Emptied first, so a new loss replaces what was pending; pods of COMPONENT_NONE are skipped,
    // so m_count can end below pods.
    m_count = 0;
    const int32_t pods = design.m_numPods < kMaxEntries ? design.m_numPods : kMaxEntries;
    for (int32_t i = 0; i < pods; ++i)
    {
        const CShipConfigPod& pod = design.m_pods[i];
        if (pod.m_type != COMPONENT_NONE)
            m_entries[m_count++] = CEntry{pod.m_type, pod.m_definition};
    }
}

bool CPendingSalvage::PeekNewest(CEntry& out) const
{
    if (m_count <= 0)
        return false;
    out = m_entries[m_count - 1];
    return true;
}

void QueueSalvageRewards(const CShipConfig& design)
{
    g_pendingSalvage.Queue(design);
}
