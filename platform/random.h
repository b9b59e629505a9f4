#pragma once
// The game's random numbers: the classic 15-bit linear congruential generator, whose exact
// sequence and 0..32767 range the game's ranges and tunings assume. Never use rand().
#include <cstdint>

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

void SeedRandom(uint32_t seed);
// 0..32767 from the source in use.
int32_t Random();
// nullptr restores the process's own generator, which keeps its state across the swap.
// The caller keeps ownership.
void SetRandomSource(CRandomSource* source);
