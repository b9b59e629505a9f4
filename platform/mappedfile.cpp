#include "mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CMappedFile::~CMappedFile()
{
    Unmap();
}

bool CMappedFile::Map(const char* path)
{
    if (m_pData != nullptr || path == nullptr)
        return false;
    // Without waiting: a named pipe would hold the open until a writer came. Only a regular
    // file is mapped.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
    {
        close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the file alive; the descriptor is no longer needed.
    close(fd);
    if (data == MAP_FAILED)
        return false;
    madvise(data, size, MADV_RANDOM);
    m_pData = static_cast<const uint8_t*>(data);
    m_size = size;
    return true;
}

void CMappedFile::Unmap()
{
    if (m_pData == nullptr)
        return;
    munmap(const_cast<uint8_t*>(m_pData), m_size);
    m_pData = nullptr;
    m_size = 0;
}
