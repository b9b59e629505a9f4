/*
 * CFile opens a file from a folder and a name joined as they stand: it tries the disk first and,
 * for reads only, falls back to an entry of the loaded archive set. A FILE_SAFE_REPLACE writer
 * puts its bytes into a temporary file beside the target, and Close renames that file over the
 * target only when no write failed. m_bInArchive decides whether each call goes to m_disk or to
 * m_pArchiveFile. The typed helpers store little-endian integers, raw float bits and strings with
 * a length in front. The free functions build existence checks, whole-file reads, checksums,
 * listings and replacing writes on top of it; Open fails on an object that is already open, and
 * Close resets it for reuse.
 */
#include "file.h"

#include "archive.h"
#include "crc.h"
#include "filelog.h"
#include "paths.h"
#include "userfolder.h"
#include "widestring.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

namespace
{

// Set by SetFileDateStringLookup; while it is null, GetFileDate leaves the month it is given
// untouched.
FileDateStringLookup g_fileDateStringLookup = nullptr;

// String handles of the month names, January first.
constexpr uint32_t kMonthNameHandles[12] = {
    0xBF000007, 0xD8000002, 0x7A000008, 0x75000004, 0x2A000005, 0xAD000004,
    0x4D000006, 0x60000004, 0xA6000001, 0x85000001, 0x93000007, 0xC3000005,
};

// Seconds between 1 January 1601, where file times count from, and 1 January 1970.
constexpr int64_t kFileTimeEpochOffset = 11644473600LL;

// Removes trailing separators so that mkdir is given the folder itself.
std::string TrimTrailingSeparators(std::string path)
{
    // The size > 1 test keeps a lone "/" so the root never becomes an empty path; "saves//"
    // becomes "saves".
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// Little-endian: 0x1234 is stored as 34 12.
void StoreLE16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Little-endian: 0x11223344 is stored as 44 33 22 11.
void StoreLE32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

CFileBase::~CFileBase() = default;

// Every flag starts false and m_path is zeroed, so an object that was never opened reports an
// empty path.
CFile::CFile()
    : m_size(0), m_bRead(false), m_bWrite(false), m_bOpen(false),
      m_bInArchive(false), m_bReplaceOnClose(false), m_bWriteFailed(false)
{
    std::memset(m_path, 0, sizeof(m_path));
}

// Closing here means a pending safe replace still commits its rename, or removes its temporary
// file, when the object is destroyed.
CFile::~CFile()
{
    if (m_bOpen)
        Close();
    m_path[0] = '\0';
}

// With nothrow, running out of memory gives a null pointer instead of an exception, so every
// caller checks the result.
std::unique_ptr<CFile> CreateFileObject()
{
    return std::unique_ptr<CFile>(new (std::nothrow) CFile());
}

// No separator is put between folder and name; the caller supplies it, as OpenPath does by leaving
// it at the start of the name.
bool CFile::Open(const char* folder, const char* name, uint32_t flags)
{
    if (m_bOpen)
        return false;
    const bool read = (flags & FILE_READ) != 0;
    const bool write = (flags & FILE_WRITE) != 0;
    // Rejects both flags set and neither set: exactly one of FILE_READ and FILE_WRITE is required.
    if (read == write)
        return false;
    // A safe replace writes a new file; it cannot keep the old one's bytes.
    if ((flags & FILE_SAFE_REPLACE) != 0 && (read || (flags & FILE_KEEP_EXISTING) != 0))
        return false;

    // Null arguments count as empty strings, so a caller may pass just a name or just a folder.
    if (folder == nullptr)
        folder = "";
    if (name == nullptr)
        name = "";
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    // A path that does not fit is refused rather than cut short, which would open another file.
    if (folderLength + nameLength >= kMaxPath)
    {
        LogFileMessage("file: path too long: %.64s...", folder[0] != '\0' ? folder : name);
        return false;
    }
    char joined[kMaxPath];
    std::memcpy(joined, folder, folderLength);
    std::memcpy(joined + folderLength, name, nameLength);
    joined[folderLength + nameLength] = '\0';

    // m_path is written only once an open has succeeded, so a failed Open leaves the previous path
    // in place.
    if (OpenOnDisk(folder, joined, flags))
    {
        std::memcpy(m_path, joined, sizeof(joined));
        return true;
    }
    // Writers never fall back to the archives, and readers do so only when an archive set is
    // loaded.
    if (!read || g_pArchiveSet == nullptr)
        return false;

    // The archives hold names relative to the data folder's parent, without a leading separator.
    const char* archiveName = joined;
    // The length limit is checked on the full joined name, before any leading separator is
    // skipped.
    if (std::strlen(archiveName) > static_cast<size_t>(ArchiveLayout::kMaxOpenName))
        return false;
    if (*archiveName == '\\' || *archiveName == '/')
        ++archiveName;
    // The archive file stays owned by this local pointer until its Open succeeds, so a failed open
    // frees it here.
    std::unique_ptr<CArchiveFile> archiveFile(new (std::nothrow) CArchiveFile(g_pArchiveSet));
    if (!archiveFile || !archiveFile->Open(archiveName))
        return false;
    m_pArchiveFile = std::move(archiveFile);
    // Archive entries are read-only, so the flags below are fixed whatever the caller asked for.
    m_size = m_pArchiveFile->GetSize();
    m_bOpen = true;
    m_bInArchive = true;
    m_bRead = true;
    m_bWrite = false;
    std::memcpy(m_path, joined, sizeof(joined));
    return true;
}

// The retry is made only for writers, only when the handle reported Missing, and only when a
// folder was named; just that one folder level is created.
bool CFile::OpenOnDisk(const char* folder, const char* joined, uint32_t flags)
{
    std::string target;
    if (!ResolvePath(joined, target))
        return false;
    const DiskOpenResult result = OpenDiskHandle(target, flags);
    if (result == DiskOpenResult::Opened)
        return true;
    if ((flags & FILE_WRITE) == 0 || result != DiskOpenResult::Missing || folder[0] == '\0')
        return false;

    // Writing into a missing folder: create that one folder and try once more.
    std::string folderPath;
    if (!ResolvePath(TrimTrailingSeparators(folder).c_str(), folderPath))
        return false;
    if (!MakeFolder(folderPath.c_str(), 0777))
        return false;
    if (!ResolvePath(joined, target))
        return false;
    return OpenDiskHandle(target, flags) == DiskOpenResult::Opened;
}

// Opens m_disk in read, temporary-file or plain write mode, then asks it for the size; only when
// both succeed are the state flags set.
DiskOpenResult CFile::OpenDiskHandle(const std::string& target, uint32_t flags)
{
    std::string tempPath;
    std::string replaced;
    DiskOpenResult result = DiskOpenResult::Failed;
    if ((flags & FILE_READ) != 0)
    {
        result = m_disk.Open(target.c_str(), DiskOpenMode::Read);
    }
    else if ((flags & FILE_SAFE_REPLACE) != 0)
    {
        // The target is replaced only by the rename at Close; until then the bytes go into a
        // new file of this writer's own beside it. A target that is a link is written through:
        // the file it leads to is the one replaced, and the link stays.
        replaced = GetLinkedFileTarget(target.c_str());
        result = m_disk.OpenUniqueTemporary(replaced.c_str(), tempPath);
    }
    else
    {
        const DiskOpenMode mode =
            (flags & FILE_KEEP_EXISTING) != 0 ? DiskOpenMode::WriteKeep : DiskOpenMode::WriteTruncate;
        result = m_disk.Open(target.c_str(), mode);
    }
    // A handle that opened but cannot report its size is treated as a failed open.
    uint64_t size = 0;
    if (result != DiskOpenResult::Opened || !m_disk.GetSize(size))
    {
        m_disk.Close();
        if (result == DiskOpenResult::Opened && !tempPath.empty())
            RemoveFile(tempPath.c_str());
        // Turning Opened into Failed keeps such a handle from looking like Missing, which would
        // send OpenOnDisk into its folder-creating retry.
        return result == DiskOpenResult::Opened ? DiskOpenResult::Failed : result;
    }
    m_size = static_cast<uint32_t>(size);
    m_bRead = (flags & FILE_READ) != 0;
    m_bWrite = !m_bRead;
    m_bOpen = true;
    m_bInArchive = false;
    m_bWriteFailed = false;
    // tempPath is non-empty only in safe-replace mode, so it doubles as the replace-on-close
    // marker.
    m_bReplaceOnClose = !tempPath.empty();
    m_tempPath = tempPath;
    m_targetPath = m_bReplaceOnClose ? replaced : std::string();
    return DiskOpenResult::Opened;
}

// "saves/slot1.sav" splits at index 5 into folder "saves" and name "/slot1.sav"; the separator
// stays on the name because Open joins the two verbatim.
bool CFile::OpenPath(const char* path, uint32_t flags)
{
    if (path == nullptr)
        return false;
    const size_t length = std::strlen(path);
    // Split at the last separator of either kind; the first character is never the split
    // point, so "/name" stays one name.
    size_t split = 0;
    // The loop stops before index 0, so in "/name" the split stays 0, the folder is empty and the
    // name is "/name".
    for (size_t i = length; i > 1; --i)
    {
        if (path[i - 1] == '\\' || path[i - 1] == '/')
        {
            split = i - 1;
            break;
        }
    }
    // Each part, with its terminating zero, must fit a kMaxPath buffer.
    if (split >= kMaxPath || length - split >= kMaxPath)
        return false;
    char folder[kMaxPath];
    std::memcpy(folder, path, split);
    folder[split] = '\0';
    return Open(folder, path + split, flags);
}

// For a safe replace the data is flushed, the handle closed, and the rename made only if no write,
// flush or close failed; otherwise the temporary file is removed, the old file stays, and false is
// returned.
bool CFile::Close()
{
    if (!m_bOpen)
        return false;
    bool result = true;
    if (m_bInArchive)
    {
        m_pArchiveFile.reset();
    }
    else
    {
        if (m_bReplaceOnClose && !m_bWriteFailed && !m_disk.Flush())
            m_bWriteFailed = true;
        // The file is closed either way; an error still fails the call.
        if (!m_disk.Close())
        {
            result = false;
            m_bWriteFailed = true;
        }
        if (m_bReplaceOnClose)
        {
            if (m_bWriteFailed || !RenameFile(m_tempPath.c_str(), m_targetPath.c_str()))
            {
                LogFileMessage("file: could not write %s; the previous file is kept", m_targetPath.c_str());
                RemoveFile(m_tempPath.c_str());
                result = false;
            }
        }
    }
    // Every piece of state is reset whatever happened, so the object can be opened again.
    m_bOpen = false;
    m_bInArchive = false;
    m_bRead = false;
    m_bWrite = false;
    m_bReplaceOnClose = false;
    m_bWriteFailed = false;
    m_tempPath.clear();
    m_targetPath.clear();
    return result;
}

// A short write does not fail the call, but it sets m_bWriteFailed so a safe replace will not be
// committed at Close.
bool CFile::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    if (!m_bOpen || !m_bWrite || m_bInArchive || (buffer == nullptr && count != 0))
        return false;
    uint32_t done = 0;
    if (!m_disk.Write(buffer, count, done))
    {
        m_bWriteFailed = true;
        return false;
    }
    if (done < count)
        m_bWriteFailed = true;
    if (written != nullptr)
        *written = done;
    return true;
}

bool CFile::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (!m_bOpen || !m_bRead || (buffer == nullptr && count != 0))
        return false;
    // The archive read takes the count in and gives the bytes copied back through the same
    // variable; a negative result is an error, yet *read is still filled in.
    if (m_bInArchive)
    {
        uint32_t copied = count;
        const int result = m_pArchiveFile->Read(buffer, copied);
        if (read != nullptr)
            *read = copied;
        return result >= 0;
    }
    uint32_t done = 0;
    if (!m_disk.Read(buffer, count, done))
        return false;
    if (read != nullptr)
        *read = done;
    return true;
}

// Reaching the end of the file early counts as failure, which every typed reader below relies on.
bool CFile::ReadExact(void* buffer, uint32_t count)
{
    uint32_t done = 0;
    return Read(buffer, count, &done) && done == count;
}

bool CFile::WriteExact(const void* buffer, uint32_t count)
{
    uint32_t done = 0;
    return Write(buffer, count, &done) && done == count;
}

bool CFile::GetModificationTime(int64_t& seconds, int64_t& nanoseconds) const
{
    return m_bOpen && !m_bInArchive && m_disk.GetModificationTime(seconds, nanoseconds);
}

// Gives the local modification time as 100-nanosecond ticks since 1601, split into 32-bit halves;
// a closed file or an archive entry leaves both outputs untouched. At second 0 with a zero offset
// the ticks are 11644473600 * 10^7, so high is 0x019DB1DE and low 0xD53E8000.
void CFile::GetFileTime(uint32_t& high, uint32_t& low)
{
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    if (!GetModificationTime(seconds, nanoseconds))
        return;
    // Local time: the UTC offset in force at that moment is added.
    const time_t when = static_cast<time_t>(seconds);
    struct tm local;
    // tm_gmtoff is the offset east of UTC in seconds; if the conversion fails the time stays in
    // UTC.
    if (localtime_r(&when, &local) != nullptr)
        seconds += local.tm_gmtoff;
    const uint64_t ticks =
        static_cast<uint64_t>(seconds + kFileTimeEpochOffset) * 10000000ULL + static_cast<uint64_t>(nanoseconds / 100);
    high = static_cast<uint32_t>(ticks >> 32);
    low = static_cast<uint32_t>(ticks);
}

// All outputs stay unchanged when no time is available; the month is replaced only when a lookup
// is set and finds the name for tm_mon, which runs 0 to 11 and indexes the handle table.
void CFile::GetFileDate(CWideString& month, uint16_t& day, uint16_t& hour, uint16_t& minute, uint16_t& second)
{
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    if (!GetModificationTime(seconds, nanoseconds))
        return;
    const time_t when = static_cast<time_t>(seconds);
    struct tm local;
    if (localtime_r(&when, &local) == nullptr)
        return;
    day = static_cast<uint16_t>(local.tm_mday);
    hour = static_cast<uint16_t>(local.tm_hour);
    minute = static_cast<uint16_t>(local.tm_min);
    second = static_cast<uint16_t>(local.tm_sec);
    if (g_fileDateStringLookup != nullptr && local.tm_mon >= 0 && local.tm_mon < 12)
    {
        CWideString name;
        if (g_fileDateStringLookup(kMonthNameHandles[local.tm_mon], name))
            month = name;
    }
}

void SetFileDateStringLookup(FileDateStringLookup lookup)
{
    g_fileDateStringLookup = lookup;
}

// Asks the handle each time rather than using m_size, so it follows writes; it clamps to
// UINT32_MAX and gives 0 both when closed and on error, just as for an empty file.
uint32_t CFile::GetSize()
{
    if (!m_bOpen)
        return 0;
    if (m_bInArchive)
        return m_pArchiveFile->GetSize();
    uint64_t size = 0;
    if (!m_disk.GetSize(size))
        return 0;
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// Clamped like GetSize; 0 also stands for a closed file or a failed query.
uint32_t CFile::GetPosition()
{
    if (!m_bOpen)
        return 0;
    if (m_bInArchive)
        return m_pArchiveFile->GetPosition();
    uint64_t position = 0;
    if (!m_disk.GetPosition(position))
        return 0;
    return position > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(position);
}

void CFile::Rewind()
{
    if (!m_bOpen)
        return;
    if (m_bInArchive)
        m_pArchiveFile->Rewind();
    else
        m_disk.SeekTo(0);
}

// Moves by a signed distance from the current position, in an archive entry and on disk alike.
void CFile::Seek(int32_t distance)
{
    if (!m_bOpen)
        return;
    if (m_bInArchive)
        m_pArchiveFile->Seek(distance);
    else
        m_disk.SeekBy(distance);
}

// The components are read in order, so when y fails x has already been overwritten.
bool CFile::ReadVector2(float& x, float& y)
{
    return ReadFloat(x) && ReadFloat(y);
}

bool CFile::ReadVector3(float& x, float& y, float& z)
{
    return ReadFloat(x) && ReadFloat(y) && ReadFloat(z);
}

bool CFile::ReadChar(int8_t& value)
{
    uint8_t byte = 0;
    if (!ReadExact(&byte, 1))
        return false;
    value = static_cast<int8_t>(byte);
    return true;
}

bool CFile::ReadByte(uint8_t& value)
{
    return ReadExact(&value, 1);
}

// Reinterprets the bits, so stored bytes FF FF FF FF give -1.
bool CFile::ReadInt(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadUInt(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool CFile::ReadUInt(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadExact(bytes, 4))
        return false;
    value = ReadLE32(bytes);
    return true;
}

// The float travels as its raw bits in little-endian order; memcpy copies them without breaking
// aliasing rules.
bool CFile::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadUInt(bits))
        return false;
    std::memcpy(&value, &bits, sizeof(value));
    return true;
}

bool CFile::ReadShort(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadExact(bytes, 2))
        return false;
    value = ReadLE16(bytes);
    return true;
}

// The stored form is a 32-bit count that includes the terminating zero, then the bytes: "ab" is 03
// 00 00 00 61 62 00 and reports a length of 3. A count of 0 or one above capacity fails after the
// count has already been consumed.
bool CFile::ReadString(char* buffer, uint32_t capacity, uint32_t* length)
{
    uint32_t count = 0;
    if (buffer == nullptr || !ReadUInt(count) || count == 0 || count > capacity)
        return false;
    if (!ReadExact(buffer, count))
        return false;
    // The stored text should end in its zero; a damaged one must not run on past the buffer.
    buffer[count - 1] = '\0';
    if (length != nullptr)
        *length = count;
    return true;
}

bool CFile::WriteVector2(float x, float y)
{
    return WriteFloat(x) && WriteFloat(y);
}

bool CFile::WriteVector3(float x, float y, float z)
{
    return WriteFloat(x) && WriteFloat(y) && WriteFloat(z);
}

bool CFile::WriteByte(uint8_t value)
{
    return WriteExact(&value, 1);
}

bool CFile::WriteInt(int32_t value)
{
    return WriteUInt(static_cast<uint32_t>(value));
}

bool CFile::WriteUInt(uint32_t value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, value);
    return WriteExact(bytes, 4);
}

bool CFile::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteUInt(bits);
}

bool CFile::WriteShort(uint16_t value)
{
    uint8_t bytes[2];
    StoreLE16(bytes, value);
    return WriteExact(bytes, 2);
}

// The count written includes the zero, matching what ReadString expects.
bool CFile::WriteString(const char* text)
{
    if (text == nullptr)
        return false;
    const size_t length = std::strlen(text) + 1;
    if (length > UINT32_MAX)
        return false;
    return WriteUInt(static_cast<uint32_t>(length)) && WriteExact(text, static_cast<uint32_t>(length));
}

// An archive entry is handed out in place, with owned emptied; only otherwise is the named file
// read from disk into owned. This object just has to be open: the name is opened on a separate
// local file with an empty folder.
bool CFile::ReadWholeFile(const char* name, const uint8_t*& data, uint32_t& size, std::unique_ptr<uint8_t[]>& owned)
{
    if (!m_bOpen || name == nullptr)
        return false;
    if (g_pArchiveSet != nullptr)
    {
        uint32_t entrySize = 0;
        const uint8_t* entry = g_pArchiveSet->GetEntryData(name, entrySize);
        if (entry != nullptr)
        {
            data = entry;
            size = entrySize;
            owned.reset();
            return true;
        }
    }
    CFile file;
    if (!file.Open("", name, FILE_READ) || file.IsInArchive())
        return false;
    const uint32_t fileSize = file.GetSize();
    // An empty file still gets a one-byte buffer, so data is never null on success.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[fileSize == 0 ? 1 : fileSize]);
    if (!buffer || !file.ReadExact(buffer.get(), fileSize))
        return false;
    file.Close();
    data = buffer.get();
    size = fileSize;
    owned = std::move(buffer);
    return true;
}

// The capacity must exceed the folder's length to leave room for the terminating zero.
bool GetMyDocumentsFolder(char* buffer, uint32_t capacity)
{
    std::string folder;
    if (buffer == nullptr || !GetDocumentsFolder(folder))
        return false;
    if (folder.size() >= capacity)
        return false;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

// Here a file exists if it can be opened for reading, on disk or in an archive.
bool FileExists(const char* folder, const char* name)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    return file && file->Open(folder, name, FILE_READ) && file->Close();
}

bool FileExistsPath(const char* path)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    return file && file->OpenPath(path, FILE_READ) && file->Close();
}

// An empty result means the file can be used; otherwise it is a short reason such as "empty" or
// "missing".
std::string DescribeUnusableFile(const char* path, uint32_t maxBytes)
{
    if (path == nullptr || path[0] == '\0')
        return "missing";
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->OpenPath(path, FILE_READ))
    {
        // Only regular files are opened (a pipe would hold the reader until someone wrote to it);
        // the player learns what stands there instead.
        std::string resolved;
        const char* special = ResolvePath(path, resolved) ? DescribeSpecialFile(resolved.c_str()) : nullptr;
        if (special != nullptr)
            return std::string(special) + ", not a file";
        return ResolvedPathExists(path) ? "cannot be opened" : "missing";
    }
    const uint32_t size = file->GetSize();
    file->Close();
    if (size == 0)
        return "empty";
    if (size > maxBytes)
        return "larger than the " + std::to_string(maxBytes) + " bytes allowed";
    return std::string();
}

// Empty files and files over maxBytes fail; bytes and size are written only on success.
bool ReadWholeFileLimited(const char* path, uint32_t maxBytes, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size)
{
    if (path == nullptr)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->OpenPath(path, FILE_READ))
        return false;
    const uint32_t length = file->GetSize();
    bool read = false;
    std::unique_ptr<uint8_t[]> buffer;
    if (length != 0 && length <= maxBytes)
    {
        buffer.reset(new (std::nothrow) uint8_t[length]);
        uint32_t got = 0;
        read = buffer && file->Read(buffer.get(), length, &got) && got == length;
    }
    file->Close();
    if (!read)
        return false;
    bytes = std::move(buffer);
    size = length;
    return true;
}

// Takes the capacity first and passes both on to GetWorkingFolder.
bool GetCurrentDir(uint32_t capacity, char* buffer)
{
    return GetWorkingFolder(buffer, capacity);
}

// The path is resolved the same way as every other path here before the working folder changes.
bool SetCurrentDir(const char* path)
{
    std::string resolved;
    return ResolvePath(path, resolved) && SetWorkingFolder(resolved.c_str());
}

namespace
{

// Adds a name to a listing, creating the listing at its first name; names past the limit
// are left out.
void AddListedName(std::unique_ptr<CFileList>& list, const char* name)
{
    // The list is created only at its first name, so a listing without matches comes back null.
    if (!list)
    {
        list.reset(new (std::nothrow) CFileList());
        if (!list)
            return;
    }
    // Names too long for a path are dropped, not truncated.
    if (list->m_count >= CFileList::kMaxNames || std::strlen(name) >= CFile::kMaxPath)
        return;
    list->m_names[list->m_count++] = name;
}

} // namespace

// Lists the working folder, skipping "." and ".." and anything that is not a folder.
std::unique_ptr<CFileList> ListSubfolders()
{
    std::unique_ptr<CFileList> list;
    std::vector<std::string> names;
    ListFolder(".", names);
    for (const std::string& name : names)
    {
        if (name != "." && name != ".." && IsFolder(name.c_str()))
            AddListedName(list, name.c_str());
    }
    return list;
}

std::unique_ptr<CFileList> ListFiles(const char* pattern)
{
    std::unique_ptr<CFileList> list;
    if (pattern == nullptr || *pattern == '\0')
        return list;
    const std::string normalised = NormalisePathSeparators(pattern);
    const size_t slash = normalised.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : normalised.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? normalised : normalised.substr(slash + 1);
    std::string resolvedFolder;
    if (!ResolvePath(folder.c_str(), resolvedFolder))
        return list;
    std::vector<std::string> names;
    ListFolder(resolvedFolder.c_str(), names);
    for (const std::string& name : names)
    {
        if (MatchesWildcard(namePattern.c_str(), name.c_str()))
            AddListedName(list, name.c_str());
    }
    return list;
}

// The whole file is read into memory at once; empty files fail as well as oversized ones.
bool CalcFileCRC32(const char* path, uint32_t& out)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file)
        return false;
    if (!file->Open("", path, FILE_READ))
        return false;
    const uint32_t size = file->GetSize();
    // The checksum takes a signed length, so larger files are refused.
    if (size == 0 || size > static_cast<uint32_t>(INT32_MAX))
    {
        file->Close();
        return false;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
    if (!buffer)
    {
        file->Close();
        return false;
    }
    uint32_t got = 0;
    const bool read = file->Read(buffer.get(), size, &got) && got == size;
    file->Close();
    if (!read)
        return false;
    out = CalcCRC32(buffer.get(), static_cast<int32_t>(size));
    return true;
}

// Sizes past 32 bits are refused up front; on a failed or short write, AbortWrite makes Close
// discard the temporary file and keep the old one.
bool WriteFileReplacing(const char* path, const void* data, size_t size)
{
    if (path == nullptr || size > 0xFFFFFFFFu)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->OpenPath(path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    uint32_t written = 0;
    if (!file->Write(data, static_cast<uint32_t>(size), &written) || written != size)
        file->AbortWrite();
    // Close renames the temporary file over the target only after every write succeeded.
    return file->Close() && written == size;
}
