// A whole file mapped read-only into memory.
//
// The data archives are read straight out of their mapping, so a mapped file must stay
// valid and unchanged for as long as anything reads from it; the mapping ends with the
// object.
#pragma once

#include <cstddef>
#include <cstdint>

class CMappedFile
{
public:
    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Maps the whole file read-only. Fails for a file that cannot be opened, is not a
    // regular file or is empty (an empty file cannot be mapped), and when already mapped.
    bool Map(const char* path);
    void Unmap();

    bool IsMapped() const { return m_pData != nullptr; }
    const uint8_t* GetData() const { return m_pData; }
    size_t GetSize() const { return m_size; }

private:
    const uint8_t* m_pData = nullptr;
    size_t m_size = 0;
};
