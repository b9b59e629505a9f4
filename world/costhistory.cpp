/*
 * Keeps a fixed array of cumulative payment samples with a count of those in use, halving the
 * samples when the array is full. Saving writes and loading reads the whole array.
 */
#include "costhistory.h"

#include <cmath>

#include "file.h"

const CCostSample& CCostHistory::GetLast() const
{
    // A static sample is returned, so the reference stays valid after the call.
    static const CCostSample kNothing;
    return m_count > 0 ? m_samples[static_cast<size_t>(m_count - 1)] : kNothing;
}

void CCostHistory::Restart(uint32_t time)
{
    m_samples[0] = CCostSample{CVector3(0.0f), time};
    m_count = 1;
}

void CCostHistory::Append(const CVector3& paid, uint32_t time)
{
    // At 250 samples, indices 0, 2, …, 248 are kept, leaving 125, and the new sample lands at
    // index 125.
    if (m_count >= kMaxSamples)
    {
        // Keep samples 0, 2, 4, ...: half the room comes free and the curve keeps its shape.
        int32_t kept = 0;
        for (int32_t i = 0; i < m_count; i += 2)
            m_samples[static_cast<size_t>(kept++)] = m_samples[static_cast<size_t>(i)];
        m_count = kept;
    }
    if (m_count < 0)
        m_count = 0;
    m_samples[static_cast<size_t>(m_count)] = CCostSample{paid, time};
    ++m_count;
}

void CCostHistory::Compact(uint32_t start, uint32_t time)
{
    // The paid amount is copied before sample 0 is overwritten, which matters when sample 0 is the
    // newest.
    const CVector3 paid = GetLast().m_paid;
    m_samples[0] = CCostSample{CVector3(0.0f), start};
    m_samples[1] = CCostSample{paid, time};
    m_count = 2;
}

bool CCostHistory::Write(CFileBase& file) const
{
    if (!file.WriteInt(m_count))
        return false;
    // All 250 samples are written whatever the count, so the saved size is fixed.
    for (const CCostSample& sample : m_samples)
        if (!file.WriteUInt(sample.m_time) || !file.WriteVector3(sample.m_paid.x, sample.m_paid.y, sample.m_paid.z))
            return false;
    return true;
}

bool CCostHistory::Read(CFileBase& file)
{
    int32_t count = 0;
    if (!file.ReadInt(count) || count < 0 || count > kMaxSamples)
        return false;
    // Reading into a local array and assigning it only after every sample passes leaves the
    // history untouched on any failure.
    std::array<CCostSample, kMaxSamples> samples{};
    for (CCostSample& sample : samples)
    {
        CVector3& paid = sample.m_paid;
        if (!file.ReadUInt(sample.m_time) || !file.ReadVector3(paid.x, paid.y, paid.z))
            return false;
        if (!std::isfinite(paid.x) || !std::isfinite(paid.y) || !std::isfinite(paid.z))
            return false;
    }
    m_samples = samples;
    m_count = count;
    return true;
}
