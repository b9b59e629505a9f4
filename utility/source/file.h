// The file object, through which all file access of the game goes, and the folder helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "diskfile.h"

class CArchiveFile;
class CWideString;

// Open flags. Exactly one of read and write is given.
enum : uint32_t
{
    FILE_READ = 1,
    FILE_WRITE = 2,
    // With FILE_WRITE: keep an existing file's bytes; writing starts at its beginning.
    FILE_KEEP_EXISTING = 4,
    // With FILE_WRITE: write to a temporary file beside the target and rename it over the
    // target on a Close that follows only successful writes, so a failure never leaves a
    // truncated file behind. Used for every file the player owns. A target that is a symbolic
    // link to a file is written through: the temporary file goes beside the link's target and
    // replaces that, so the link stays.
    FILE_SAFE_REPLACE = 8,
};

// The file interface. Readers of content take it so that the same code serves files on
// the disk and entries of the data archives.
class CFileBase
{
public:
    virtual ~CFileBase();

    virtual bool Open(const char* folder, const char* name, uint32_t flags) = 0;
    virtual bool Close() = 0;
    virtual bool Write(const void* buffer, uint32_t count, uint32_t* written = nullptr) = 0;
    virtual bool Read(void* buffer, uint32_t count, uint32_t* read = nullptr) = 0;
    virtual void GetFileTime(uint32_t& high, uint32_t& low) = 0;
    virtual void GetFileDate(CWideString& month, uint16_t& day, uint16_t& hour, uint16_t& minute,
                             uint16_t& second) = 0;
    virtual uint32_t GetSize() = 0;
    virtual void Rewind() = 0;
    virtual void Seek(int32_t distance) = 0;
    virtual bool ReadVector2(float& x, float& y) = 0;
    virtual bool ReadVector3(float& x, float& y, float& z) = 0;
    virtual bool ReadChar(int8_t& value) = 0;
    virtual bool ReadByte(uint8_t& value) = 0;
    virtual bool ReadInt(int32_t& value) = 0;
    virtual bool ReadUInt(uint32_t& value) = 0;
    virtual bool ReadFloat(float& value) = 0;
    virtual bool ReadShort(uint16_t& value) = 0;
    virtual bool ReadString(char* buffer, uint32_t capacity, uint32_t* length = nullptr) = 0;
    virtual bool WriteVector2(float x, float y) = 0;
    virtual bool WriteVector3(float x, float y, float z) = 0;
    virtual bool WriteByte(uint8_t value) = 0;
    virtual bool WriteInt(int32_t value) = 0;
    virtual bool WriteUInt(uint32_t value) = 0;
    virtual bool WriteFloat(float value) = 0;
    virtual bool WriteShort(uint16_t value) = 0;
    virtual bool WriteString(const char* text) = 0;
    virtual bool ReadWholeFile(const char* name, const uint8_t*& data, uint32_t& size,
                               std::unique_ptr<uint8_t[]>& owned) = 0;
    virtual const char* GetPath() = 0;
    // Byte offset of the next read; readers of counted data bound each count by the bytes
    // that remain (GetSize() - GetPosition()).
    virtual uint32_t GetPosition() = 0;
};

// A file on the disk, or for reading an entry of the mounted data archives when the disk
// has no such file.
class CFile : public CFileBase
{
public:
    static constexpr uint32_t kMaxPath = 512;

    CFile();
    // Closes a file still open (a write is then kept as Close keeps it).
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    bool Open(const char* folder, const char* name, uint32_t flags) override;
    // Splits the path after its last separator ('\' or '/') and opens folder and name.
    bool OpenPath(const char* path, uint32_t flags);
    bool Close() override;
    bool Write(const void* buffer, uint32_t count, uint32_t* written = nullptr) override;
    bool Read(void* buffer, uint32_t count, uint32_t* read = nullptr) override;
    void GetFileTime(uint32_t& high, uint32_t& low) override;
    void GetFileDate(CWideString& month, uint16_t& day, uint16_t& hour, uint16_t& minute,
                     uint16_t& second) override;
    uint32_t GetSize() override;
    void Rewind() override;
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
    bool ReadWholeFile(const char* name, const uint8_t*& data, uint32_t& size,
                       std::unique_ptr<uint8_t[]>& owned) override;
    const char* GetPath() override { return m_path; }
    uint32_t GetPosition() override;

    // Gives up a safe replace: Close then removes the temporary file and keeps the old one.
    void AbortWrite() { m_bWriteFailed = true; }
    bool IsOpen() const { return m_bOpen; }
    bool IsInArchive() const { return m_bInArchive; }

private:
    bool OpenOnDisk(const char* folder, const char* joined, uint32_t flags);
    DiskOpenResult OpenDiskHandle(const std::string& target, uint32_t flags);
    bool ReadExact(void* buffer, uint32_t count);
    bool WriteExact(const void* buffer, uint32_t count);
    bool GetModificationTime(int64_t& seconds, int64_t& nanoseconds) const;

    char m_path[kMaxPath];
    uint32_t m_size;
    CDiskFile m_disk;
    bool m_bRead;
    bool m_bWrite;
    bool m_bOpen;
    bool m_bInArchive;
    std::unique_ptr<CArchiveFile> m_pArchiveFile;
    // A safe replace writes m_tempPath and renames it to m_targetPath on Close.
    bool m_bReplaceOnClose;
    bool m_bWriteFailed;
    std::string m_tempPath;
    std::string m_targetPath;
};

// A new closed file object. The caller closes it and then deletes it.
std::unique_ptr<CFile> CreateFileObject();

// Month names of CFile::GetFileDate come from the string table, which hands its lookup over
// once it is loaded; until then (and when the handle is missing) the month stays empty.
using FileDateStringLookup = bool (*)(uint32_t handle, CWideString& text);
void SetFileDateStringLookup(FileDateStringLookup lookup);

// The user's documents folder (under which the game's own "orbitfall" folder lies). False
// when there is none or when it does not fit the buffer with its terminator.
bool GetMyDocumentsFolder(char* buffer, uint32_t capacity);
// Whether folder + name opens for reading, on the disk or in the mounted data archives.
bool FileExists(const char* folder, const char* name);
// The same test for one path, split as CFile::OpenPath splits it.
bool FileExistsPath(const char* path);
// Reads a whole file (from the disk, else the data archives) into memory, for the readers that
// decode from bytes. False, with nothing handed out, for a file that cannot be opened or read,
// that is empty, or that is larger than maxBytes.
bool ReadWholeFileLimited(const char* path, uint32_t maxBytes, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size);
// What keeps a data file from being read whole, for the line that names it: "missing",
// "a folder, not a file" (or a named pipe, a device, a socket), "cannot be opened", "empty" or
// "larger than the <maxBytes> bytes allowed"; nothing when the file opens and its size is within
// 1 to maxBytes (an empty text then).
std::string DescribeUnusableFile(const char* path, uint32_t maxBytes);
bool GetCurrentDir(uint32_t capacity, char* buffer);
bool SetCurrentDir(const char* path);

// CRC-32 of a whole file's bytes (from the disk, else the mounted data archives); false for
// a missing or empty file, leaving the output alone.
bool CalcFileCRC32(const char* path, uint32_t& out);

// Writes the bytes to a temporary file beside the target and renames it over the target;
// on any failure the temporary file is removed and an existing target stays as it was.
bool WriteFileReplacing(const char* path, const void* data, size_t size);

// Names found by the folder listings, at most kMaxNames of them.
struct CFileList
{
    static constexpr int32_t kMaxNames = 100;
    int32_t m_count = 0;
    std::string m_names[kMaxNames];
};

// The sub-folders of the working folder except "." and "..". None when there are none.
std::unique_ptr<CFileList> ListSubfolders();
// The entries (folders included) whose names match the pattern ("*" and "?" wildcards in
// its last component, matched without case). None when nothing matches.
std::unique_ptr<CFileList> ListFiles(const char* pattern);
