#pragma once
// What a timed project has paid so far, sample by sample: the research screen draws it as the
// project's graph, and the paying step measures the time since the last sample and the cost
// still to pay from it. Sample 0 of a running project is nothing paid at its start.
#include <array>
#include <cstddef>
#include <cstdint>

#include "vector3.h"

class CFileBase;

struct CCostSample
{
    // The cost paid so far, cumulative, in gems of the three kinds.
    CVector3 m_paid = CVector3(0.0f);
    // Zone time in milliseconds.
    uint32_t m_time = 0;
};

class CCostHistory
{
public:
    static constexpr int32_t kMaxSamples = 250;

    int32_t GetCount() const { return m_count; }
    const CCostSample& GetSample(int32_t index) const { return m_samples[static_cast<size_t>(index)]; }
    // The newest sample; a history with none answers a sample of nothing paid at time 0.
    const CCostSample& GetLast() const;

    // No samples: the project it belonged to has stopped.
    void Clear() { m_count = 0; }
    // One sample, nothing paid at that time: a project (or a manufactured copy) starts.
    void Restart(uint32_t time);
    // Adds a sample. A full history first drops every second sample after the first, so a long
    // project keeps its start, its latest payments and the shape of its graph.
    void Append(const CVector3& paid, uint32_t time);
    // Two samples: nothing paid at the start, and what was paid in total at the time given
    // (a project carried to another zone's clock).
    void Compact(uint32_t start, uint32_t time);

    // The saved form: the sample count, then all 250 samples {time, paid}, used or not.
    bool Write(CFileBase& file) const;
    // False when the file ends early, a count lies outside 0 to 250 or a paid amount is not a
    // finite number; the history is then left as it was.
    bool Read(CFileBase& file);

private:
    std::array<CCostSample, kMaxSamples> m_samples{};
    int32_t m_count = 0;
};
