#pragma once
// The game's random numbers: the classic 15-bit linear congruential generator, whose exact
// sequence and 0..32767 range the game's ranges and tunings assume. Never use rand().
#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

class CRandomSource
{
public:
    virtual ~CRandomSource() = default;
    virtual void Seed(uint32_t seed) = 0;
    virtual int32_t Next() = 0;
};

// The real generator: state = state * 214013 + 2531011 (mod 2^32), result bits 16..30.
class CClassicRandom final : public CRandomSource
{
public:
    void Seed(uint32_t seed) override { m_state = seed; }
    int32_t Next() override;

private:
    uint32_t m_state = 1;
};

// Test double: returns the given values in order, starting again from the first when they run
// out (0 when given none), and remembers the seeds it was given.
class CScriptedRandom final : public CRandomSource
{
public:
    explicit CScriptedRandom(std::vector<int32_t> values) : m_values(std::move(values)) {}

    void Seed(uint32_t seed) override { m_seeds.push_back(seed); }
    int32_t Next() override;

    const std::vector<uint32_t>& GetSeeds() const { return m_seeds; }
    size_t GetCallCount() const { return m_calls; }

private:
    std::vector<int32_t> m_values;
    std::vector<uint32_t> m_seeds;
    size_t m_calls = 0;
};

void SeedRandom(uint32_t seed);
// 0..32767 from the source in use.
int32_t Random();
// nullptr restores the process's own generator, which keeps its state across the swap.
// The caller keeps ownership.
void SetRandomSource(CRandomSource* source);
