#pragma once
// The parts of a lost ship that come back, one at a time, as the player brings salvaged pods
// to the station. One list for the program, outside the economy: losing a ship replaces it,
// each salvaged pod unloaded takes its newest entry into the stores.
#include <cstdint>

class CShipConfig;

class CPendingSalvage
{
public:
    static constexpr int32_t kMaxEntries = 20;

    struct CEntry
    {
        int32_t m_type = 0;
        int32_t m_definition = 0;
    };

    int32_t GetCount() const { return m_count; }
    void Clear() { m_count = 0; }
    // Replaces the list with the parts of a lost design: its filled pods in pod order, the
    // first 20 pods at most.
    void Queue(const CShipConfig& design);
    // The newest entry, which is taken first; false when none is pending.
    bool PeekNewest(CEntry& out) const;
    void DropNewest()
    {
        if (m_count > 0)
            --m_count;
    }

private:
    int32_t m_count = 0;
    CEntry m_entries[kMaxEntries];
};

extern CPendingSalvage g_pendingSalvage;

// g_pendingSalvage.Queue(design): the game flow's call when a design of fleet slot 2 or higher
// is lost.
void QueueSalvageRewards(const CShipConfig& design);
