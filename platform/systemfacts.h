#pragma once
// What the machine report says about the operating system and the memory, read from the system
// here so that the report itself stays free of it.
#include <cstdint>
#include <string>

struct COSFacts
{
    std::string m_name;    // the kernel's name, such as "Linux"
    std::string m_machine; // the processor architecture
    std::string m_release;
    std::string m_version;
};

struct CMemoryFacts
{
    uint64_t m_totalRam = 0;
    uint64_t m_freeRam = 0;
    uint64_t m_totalSwap = 0;
    uint64_t m_freeSwap = 0;
};

bool GetOSFacts(COSFacts& out);
// Processors online; at least 1.
int32_t GetOnlineProcessorCount();
// The memory page size in bytes.
int64_t GetMemoryPageSize();
// Sizes in bytes; false when the system does not tell.
bool GetMemoryFacts(CMemoryFacts& out);
