/*
 * Reads the operating system's identity, the processor count, the page size and the memory totals
 * from Linux system calls into the plain structures the report uses.
 */
#include "systemfacts.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

bool GetOSFacts(COSFacts& out)
{
    utsname name;
    if (uname(&name) != 0)
        return false;
    out.m_name = name.sysname;
    out.m_machine = name.machine;
    out.m_release = name.release;
    out.m_version = name.version;
    return true;
}

int32_t GetOnlineProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; any count below 1 becomes 1.
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

int64_t GetMemoryPageSize()
{
    return static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

bool GetMemoryFacts(CMemoryFacts& out)
{
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return false;
    // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is treated as 1.
    const uint64_t unit = info.mem_unit != 0 ? info.mem_unit : 1;
    out.m_totalRam = static_cast<uint64_t>(info.totalram) * unit;
    out.m_freeRam = static_cast<uint64_t>(info.freeram) * unit;
    out.m_totalSwap = static_cast<uint64_t>(info.totalswap) * unit;
    out.m_freeSwap = static_cast<uint64_t>(info.freeswap) * unit;
    return true;
}
