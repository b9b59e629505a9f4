#include "random.h"

#include <atomic>

namespace
{
CClassicRandom g_classicRandom;
std::atomic<CRandomSource*> g_pRandom{&g_classicRandom};
} // namespace

int32_t CClassicRandom::Next()
{
    // Unsigned arithmetic: the multiply is meant to wrap at 32 bits.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int32_t>((m_state >> 16) & 0x7FFFu);
}

void SeedRandom(uint32_t seed)
{
    g_pRandom.load()->Seed(seed);
}

int32_t Random()
{
    return g_pRandom.load()->Next();
}

void SetRandomSource(CRandomSource* source)
{
    g_pRandom.store(source != nullptr ? source : &g_classicRandom);
}
