// A file held in memory behind the file interface: a saved game is composed here before any byte
// of it reaches the disk (so its CRC and length are known and a failed save touches nothing), and
// a file read whole is checked here before anything is taken from it.
#pragma once

#include <cstdint>
#include <vector>

#include "file.h"

class CMemoryFile final : public CFileBase
{
public:
    // An empty file open for writing.
    CMemoryFile() = default;
    // A file open for reading over a copy of the bytes.
    CMemoryFile(const uint8_t* data, size_t size);

    // Opening names nothing on the disk: a memory file is always open.
    bool Open(const char*, const char*, uint32_t) override { return false; }
    bool Close() override { return true; }
    bool Write(const void* buffer, uint32_t count, uint32_t* written = nullptr) override;
    bool Read(void* buffer, uint32_t count, uint32_t* read = nullptr) override;
    void GetFileTime(uint32_t& high, uint32_t& low) override;
    void GetFileDate(CWideString& month, uint16_t& day, uint16_t& hour, uint16_t& minute, uint16_t& second) override;
    uint32_t GetSize() override { return static_cast<uint32_t>(m_bytes.size()); }
    void Rewind() override { m_position = 0; }
    // Clamped to the file's start and end.
    void Seek(int32_t distance) override;
    bool ReadVector2(float& x, float& y) override;
    bool ReadVector3(float& x, float& y, float& z) override;
    bool ReadChar(int8_t& value) override;
    bool ReadByte(uint8_t& value) override;
    bool ReadInt(int32_t& value) override;
    bool ReadUInt(uint32_t& value) override;
    bool ReadFloat(float& value) override;
    bool ReadShort(uint16_t& value) override;
    bool ReadString(char* buffer, uint32_t capacity, uint32_t* length = nullptr) override;
    bool WriteVector2(float x, float y) override;
    bool WriteVector3(float x, float y, float z) override;
    bool WriteByte(uint8_t value) override;
    bool WriteInt(int32_t value) override;
    bool WriteUInt(uint32_t value) override;
    bool WriteFloat(float value) override;
    bool WriteShort(uint16_t value) override;
    bool WriteString(const char* text) override;
    bool ReadWholeFile(const char*, const uint8_t*&, uint32_t&, std::unique_ptr<uint8_t[]>&) override { return false; }
    const char* GetPath() override { return ""; }
    uint32_t GetPosition() override { return static_cast<uint32_t>(m_position); }

    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    bool ReadExact(void* buffer, size_t count);

    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};
