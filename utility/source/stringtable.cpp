/*
 * Reads, checks, edits and writes the per-language string tables behind StringHandle lookups.
 * Loading pulls the whole file into memory, then ReadMemory parses a header and hands each
 * language to CStringTable::Read or ReadOld, which place every entry in the bucket of its own id;
 * CheckLanguagesMatch then logs any place where a language's ids differ from the first language's.
 * The set owns its tables in m_tables, and lookups, edits and id searches run through m_pCurrent,
 * which only SetLanguage changes, so it stays null until a language is selected. Writing builds
 * the whole file with CStringTableWriter and hands it to the file in one Write.
 */
#include "stringtable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "crc.h"
#include "debugoutput.h"
#include "file.h"
#include "textparse.h"

// Starts null; nothing in this file assigns it.
CStringTableSet* g_pStringTable = nullptr;

namespace
{
// The first word of a file: this value marks the form with a version, and any other value is the
// old form's table count.
const uint32_t kNewFormMarker = 0xFFFFFFFFu;
// One bucket per CRC-8 value, which is exactly what the top byte of a handle can hold.
const uint32_t kBucketCount = 256;
// The smallest a stored table can be: its name's count and 256 group counts.
const size_t kMinTableBytes = 4 + kBucketCount * 4;
// Loading reads the whole file first; nothing near this size is a string table.
const uint32_t kMaxFileBytes = 256u * 1024u * 1024u;
// Differences between languages are logged one by one up to this many per language.
const int kMaxLoggedDifferences = 16;

// Used only for debug lines. The buffer is sized to the unit count, and the result is cut at the
// first NUL so its length matches the narrowed text. A failed conversion gives an empty string.
std::string Narrow(const CWideString& text)
{
    std::string out(text.GetLength(), '\0');
    if (!text.ToAscii(&out[0]))
        return std::string();
    out.resize(std::strlen(out.c_str()));
    return out;
}

// Paths given as UTF-16 are narrowed to at most kMaxNarrowPath characters, as every path of
// the game is.
constexpr int32_t kMaxNarrowPath = 260;

// Longer paths are cut short. The last byte is set by hand so the buffer ends in a NUL even when
// WideToAscii fills every one of its kMaxNarrowPath characters.
void NarrowPath(const char16_t* path, char (&narrow)[kMaxNarrowPath + 1])
{
    WideToAscii(path, narrow, kMaxNarrowPath);
    narrow[kMaxNarrowPath] = '\0';
}

// Ids are compared exactly here: an id in another letter case lands in another bucket, so
// a difference in case is a real difference between languages.
bool SameUnits(const CWideString& a, const CWideString& b)
{
    // Texts of different lengths differ at once; otherwise each unit is compared in turn.
    if (a.GetLength() != b.GetLength())
        return false;
    for (uint32_t i = 0; i < a.GetLength(); ++i)
        if (a.GetBuffer()[i] != b.GetBuffer()[i])
            return false;
    return true;
}
} // namespace

// Assembles the value low byte first whatever the host's byte order. When fewer than 4 bytes are
// left it fails without moving the offset.
bool CStringTableReader::ReadUInt(uint32_t& out)
{
    if (GetRemaining() < 4)
        return false;
    const uint8_t* p = m_pData + m_offset;
    out = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
          static_cast<uint32_t>(p[3]) << 24;
    m_offset += 4;
    return true;
}

// Worked example: the bytes 03 00 00 00 41 00 42 00 00 00 give count 3 and the units A, B, 0,
// which are assigned as the two units "AB" plus a terminator. The stored count of 3 is kept. On
// failure the count has already been consumed.
bool CStringTableReader::ReadText(CWideString& out)
{
    uint32_t count = 0;
    if (!ReadUInt(count))
        return false;
    if (count == 0)
    {
        out.Clear();
        return true;
    }
    // Dividing the remaining bytes, instead of multiplying count by 2, cannot overflow. A count of
    // 3 needs 6 bytes left.
    if (count > GetRemaining() / 2)
        return false;
    std::vector<char16_t> units(count);
    const uint8_t* p = m_pData + m_offset;
    for (uint32_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
    m_offset += static_cast<size_t>(count) * 2;
    // count - 1 units and a terminator of our own: the stored length is kept.
    out.Assign(units.data(), count - 1);
    return true;
}

// Low byte first, the order ReadUInt expects.
void CStringTableWriter::WriteUInt(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Writes all GetLength units including the terminator, so ReadText's count - 1 gives back the same
// text.
void CStringTableWriter::WriteText(const CWideString& text)
{
    WriteUInt(text.GetLength());
    for (uint32_t i = 0; i < text.GetLength(); ++i)
    {
        m_bytes.push_back(static_cast<uint8_t>(text.GetBuffer()[i] & 0xFF));
        m_bytes.push_back(static_cast<uint8_t>(text.GetBuffer()[i] >> 8));
    }
}

// Hashing the units as explicit little-endian bytes keeps bucket numbers, and with them the
// handles, the same on every machine.
uint8_t CStringTable::GetBucket(const CWideString& id)
{
    // The units go in as little-endian bytes whatever the machine, terminator included.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(id.GetLength()) * 2);
    for (uint32_t i = 0; i < id.GetLength(); ++i)
    {
        bytes.push_back(static_cast<uint8_t>(id.GetBuffer()[i] & 0xFF));
        bytes.push_back(static_cast<uint8_t>(id.GetBuffer()[i] >> 8));
    }
    // A text with no units goes to bucket 0 without calling CalcCRC8.
    if (bytes.empty())
        return 0;
    return CalcCRC8(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The bucket index comes from handle >> 24, which is always below 256, so only the position needs
// a bounds check. Any position past the bucket's end gives null.
const CStringTableEntry* CStringTable::GetEntry(StringHandle handle) const
{
    const auto& bucket = m_buckets[handle >> 24];
    const uint32_t position = handle & 0x00FFFFFFu;
    if (position >= bucket.size())
        return nullptr;
    return bucket[position].get();
}

// Shares the const version's bounds check rather than repeating it.
CStringTableEntry* CStringTable::GetEntry(StringHandle handle)
{
    return const_cast<CStringTableEntry*>(static_cast<const CStringTable*>(this)->GetEntry(handle));
}

// The pointer refers to the entry's own text. It lives as long as the entry does and is freed by
// RemoveString.
bool CStringTable::GetString(StringHandle handle, const CWideString*& outText) const
{
    const CStringTableEntry* entry = GetEntry(handle);
    if (entry == nullptr)
        return false;
    outText = &entry->string;
    return true;
}

bool CStringTable::GetStringAndSpeech(StringHandle handle, const CWideString*& outText,
                                      const CWideString*& outAudio) const
{
    const CStringTableEntry* entry = GetEntry(handle);
    if (entry == nullptr)
        return false;
    outText = &entry->string;
    outAudio = &entry->audioFile;
    return true;
}

bool CStringTable::GetAll(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio,
                          const CWideString*& outAdditional) const
{
    const CStringTableEntry* entry = GetEntry(handle);
    if (entry == nullptr)
        return false;
    outText = &entry->string;
    outAudio = &entry->audioFile;
    outAdditional = &entry->stringAdditional;
    return true;
}

// Scans only the id's own bucket, in order, so with duplicate ids the first one stored wins.
// Equality here is CWideString's operator==, not the exact unit comparison of SameUnits.
bool CStringTable::FindString(const CWideString& id, StringHandle& outHandle) const
{
    const uint8_t bucketIndex = GetBucket(id);
    const auto& bucket = m_buckets[bucketIndex];
    for (size_t position = 0; position < bucket.size(); ++position)
    {
        if (bucket[position]->stringId == id)
        {
            outHandle = MakeHandle(bucketIndex, static_cast<uint32_t>(position));
            return true;
        }
    }
    return false;
}

// Unlike AddEntry, this has no bucket-size limit. It is used only while reading, where the entries
// come from the file.
void CStringTable::Append(std::unique_ptr<CStringTableEntry> entry)
{
    m_buckets[GetBucket(entry->stringId)].push_back(std::move(entry));
}

// The position must fit the low 24 bits of a handle, so a bucket that already holds 0x00FFFFFF
// entries refuses more.
bool CStringTable::AddEntry(const CWideString& id, StringHandle& outHandle)
{
    const uint8_t bucketIndex = GetBucket(id);
    auto& bucket = m_buckets[bucketIndex];
    if (bucket.size() >= 0x00FFFFFFu)
        return false;
    auto entry = std::make_unique<CStringTableEntry>();
    entry->stringId = id;
    // The handle is made before the push, so the position it carries is the index the new entry
    // takes.
    outHandle = MakeHandle(bucketIndex, static_cast<uint32_t>(bucket.size()));
    bucket.push_back(std::move(entry));
    return true;
}

// Erasing moves every later entry of the bucket up one place.
bool CStringTable::RemoveString(StringHandle handle)
{
    auto& bucket = m_buckets[handle >> 24];
    const uint32_t position = handle & 0x00FFFFFFu;
    if (position >= bucket.size())
        return false;
    bucket.erase(bucket.begin() + position);
    return true;
}

// Visits buckets 0 to 255 and each bucket front to back, passing the handle each entry currently
// has.
void CStringTable::ForEach(ForEachCallback callback, void* userData) const
{
    for (uint32_t b = 0; b < kBucketCount; ++b)
        for (size_t position = 0; position < m_buckets[b].size(); ++position)
            callback(*m_buckets[b][position], MakeHandle(b, static_cast<uint32_t>(position)), userData);
}

// The bucket sizes are summed in size_t and then narrowed to 32 bits.
uint32_t CStringTable::GetNumStrings() const
{
    size_t count = 0;
    for (const auto& bucket : m_buckets)
        count += bucket.size();
    return static_cast<uint32_t>(count);
}

// fieldCount is 2, 3 or 4, so the division below never divides by zero. Fields past fieldCount
// keep their empty default.
bool CStringTable::ReadEntries(CStringTableReader& reader, uint32_t fieldCount)
{
    if (!reader.ReadText(m_name))
        return false;
    for (uint32_t group = 0; group < kBucketCount; ++group)
    {
        uint32_t numEntries = 0;
        if (!reader.ReadUInt(numEntries))
            return false;
        // Each entry stores at least one count per field.
        if (numEntries > reader.GetRemaining() / (4 * fieldCount))
            return false;
        for (uint32_t i = 0; i < numEntries; ++i)
        {
            auto entry = std::make_unique<CStringTableEntry>();
            if (!reader.ReadText(entry->stringId) || !reader.ReadText(entry->string))
                return false;
            if (fieldCount >= 3 && !reader.ReadText(entry->audioFile))
                return false;
            if (fieldCount >= 4 && !reader.ReadText(entry->stringAdditional))
                return false;
            // An entry goes to the bucket of its own id, whatever group it was stored in.
            Append(std::move(entry));
        }
    }
    return true;
}

// Version 3 entries carry four texts and version 2 entries three; any other version is refused
// before anything is read.
bool CStringTable::Read(CStringTableReader& reader, uint32_t version)
{
    if (version != 2 && version != 3)
        return false;
    return ReadEntries(reader, version == 3 ? 4 : 3);
}

bool CStringTable::ReadOld(CStringTableReader& reader)
{
    return ReadEntries(reader, 2);
}

// Always writes four texts per entry, matching the version 3 that WriteTables puts in the header.
// Group i holds bucket i's entries in handle order.
void CStringTable::Write(CStringTableWriter& writer) const
{
    writer.WriteText(m_name);
    for (const auto& bucket : m_buckets)
    {
        writer.WriteUInt(static_cast<uint32_t>(bucket.size()));
        for (const auto& entry : bucket)
        {
            writer.WriteText(entry->stringId);
            writer.WriteText(entry->string);
            writer.WriteText(entry->audioFile);
            writer.WriteText(entry->stringAdditional);
        }
    }
}

// ---------------------------------------------------------------------------------------

bool CStringTableSet::Load(const char* path)
{
    if (path == nullptr)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file)
        return false;
    if (!file->Open("", path, FILE_READ))
        return false;
    const bool result = Read(*file);
    file->Close();
    return result;
}

// The path is narrowed first (see NarrowPath) and then loaded as a narrow path.
bool CStringTableSet::Load(const char16_t* path)
{
    if (path == nullptr)
        return false;
    char narrow[kMaxNarrowPath + 1];
    NarrowPath(path, narrow);
    return Load(narrow);
}

// Reading starts at the file's current position, so an archive entry already positioned can be
// read the same way as a disk file.
bool CStringTableSet::Read(CFileBase& file)
{
    // The rest of the file is read at once; archive entries and disk files alike.
    const uint32_t total = file.GetSize();
    const uint32_t position = file.GetPosition();
    if (position > total)
        return false;
    const uint32_t size = total - position;
    // An empty remainder skips the read, and ReadMemory then fails on its first ReadUInt.
    if (size > kMaxFileBytes)
        return false;
    std::vector<uint8_t> bytes(size);
    uint32_t got = 0;
    if (size > 0 && (!file.Read(bytes.data(), size, &got) || got != size))
        return false;
    return ReadMemory(bytes.data(), bytes.size());
}

// Tables are appended to any already held, so a second load adds languages after the first set.
// m_pCurrent is not changed here.
bool CStringTableSet::ReadMemory(const uint8_t* data, size_t size)
{
    CStringTableReader reader(data, size);
    uint32_t first = 0;
    if (!reader.ReadUInt(first))
        return false;

    // Old form: the first word is the table count. New form: the marker, then the version, then
    // the count.
    bool oldForm = first != kNewFormMarker;
    uint32_t version = 0;
    uint32_t count = first;
    if (!oldForm && (!reader.ReadUInt(version) || !reader.ReadUInt(count)))
        return false;
    if (!oldForm && version != 2 && version != 3)
        return false;

    bool result = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        // A count no file of this size could hold fails before anything is made for it.
        if (reader.GetRemaining() < kMinTableBytes)
        {
            result = false;
            break;
        }
        auto table = std::make_unique<CStringTable>();
        const bool ok = oldForm ? table->ReadOld(reader) : table->Read(reader, version);
        // A table that fails partway is dropped with its unique_ptr, while the tables before it
        // stay in m_tables.
        if (!ok)
        {
            result = false;
            break;
        }
        m_tables.push_back(std::move(table));
    }
    // Runs even after a failure, on whatever was read. Its result only feeds the debug log and
    // does not change the return value.
    CheckLanguagesMatch();
    return result;
}

// Only ids are compared, never texts. A language with one extra entry at the end of bucket 5 shows
// one difference: it holds that id where the first language holds "(nothing)".
bool CStringTableSet::CheckLanguagesMatch() const
{
    bool match = true;
    if (m_tables.empty())
        return true;
    const CStringTable& first = *m_tables[0];
    for (size_t language = 1; language < m_tables.size(); ++language)
    {
        const CStringTable& other = *m_tables[language];
        int differences = 0;
        for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket)
        {
            // Going up to the larger of the two bucket sizes counts entries missing from either
            // side as differences.
            const uint32_t count = std::max(first.GetBucketCount(bucket), other.GetBucketCount(bucket));
            for (uint32_t position = 0; position < count; ++position)
            {
                const StringHandle handle = CStringTable::MakeHandle(bucket, position);
                const CStringTableEntry* a = first.GetEntry(handle);
                const CStringTableEntry* b = other.GetEntry(handle);
                if (a != nullptr && b != nullptr && SameUnits(a->stringId, b->stringId))
                    continue;
                // Only the first kMaxLoggedDifferences differences of each language are printed,
                // but every one is counted for the summary line.
                if (differences < kMaxLoggedDifferences)
                {
                    char line[512];
                    // The narrowed temporaries last until the end of the full expression, so their
                    // c_str pointers remain usable inside snprintf.
                    std::snprintf(line, sizeof(line),
                                  "String table: language %u \"%s\" holds \"%s\" at 0x%08X where the first "
                                  "language holds \"%s\"\n",
                                  static_cast<unsigned>(language), Narrow(other.GetName()).c_str(),
                                  b != nullptr ? Narrow(b->stringId).c_str() : "(nothing)", handle,
                                  a != nullptr ? Narrow(a->stringId).c_str() : "(nothing)");
                    OutputDebugText(line);
                }
                ++differences;
            }
        }
        if (differences > 0)
        {
            match = false;
            char line[256];
            std::snprintf(line, sizeof(line),
                          "String table: language %u differs from the first in %d places; its texts may be "
                          "shown in the wrong places\n",
                          static_cast<unsigned>(language), differences);
            OutputDebugText(line);
        }
    }
    return match;
}

// Negative and too-large indices both give null, which every caller below treats as failure.
CStringTable* CStringTableSet::GetTable(int32_t language) const
{
    if (language < 0 || static_cast<size_t>(language) >= m_tables.size())
        return nullptr;
    return m_tables[language].get();
}

bool CStringTableSet::GetLanguageName(int32_t index, CWideString& outName) const
{
    const CStringTable* table = GetTable(index);
    if (table == nullptr)
        return false;
    outName = table->GetName();
    return true;
}

// An invalid index leaves the current language and its index as they were, without reporting
// anything.
void CStringTableSet::SetLanguage(int32_t index)
{
    CStringTable* table = GetTable(index);
    if (table == nullptr)
        return;
    m_pCurrent = table;
    m_currentLanguage = index;
}

bool CStringTableSet::GetCurrentLanguageName(CWideString& outName) const
{
    if (m_pCurrent == nullptr)
        return false;
    outName = m_pCurrent->GetName();
    return true;
}

// Before any SetLanguage, m_pCurrent is null and each lookup in the current language returns
// false.
bool CStringTableSet::GetString(StringHandle handle, const CWideString*& outText) const
{
    return m_pCurrent != nullptr && m_pCurrent->GetString(handle, outText);
}

bool CStringTableSet::GetStringAndSpeech(StringHandle handle, const CWideString*& outText,
                                         const CWideString*& outAudio) const
{
    return m_pCurrent != nullptr && m_pCurrent->GetStringAndSpeech(handle, outText, outAudio);
}

bool CStringTableSet::GetAll(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio,
                             const CWideString*& outAdditional) const
{
    return m_pCurrent != nullptr && m_pCurrent->GetAll(handle, outText, outAudio, outAdditional);
}

// The id is searched for in the current language itself, whereas the set's FindString searches the
// first language.
bool CStringTableSet::GetString(const CWideString& id, const CWideString*& outText) const
{
    StringHandle handle = 0;
    return m_pCurrent != nullptr && m_pCurrent->FindString(id, handle) && m_pCurrent->GetString(handle, outText);
}

bool CStringTableSet::GetStringAndSpeech(const CWideString& id, const CWideString*& outText,
                                         const CWideString*& outAudio) const
{
    StringHandle handle = 0;
    return m_pCurrent != nullptr && m_pCurrent->FindString(id, handle) &&
           m_pCurrent->GetStringAndSpeech(handle, outText, outAudio);
}

bool CStringTableSet::GetAll(const CWideString& id, const CWideString*& outText, const CWideString*& outAudio,
                             const CWideString*& outAdditional) const
{
    StringHandle handle = 0;
    return m_pCurrent != nullptr && m_pCurrent->FindString(id, handle) &&
           m_pCurrent->GetAll(handle, outText, outAudio, outAdditional);
}

// Handles found here are meant for every language, which holds only while CheckLanguagesMatch
// finds no differences.
bool CStringTableSet::FindString(const CWideString& id, StringHandle& outHandle) const
{
    return !m_tables.empty() && m_tables[0]->FindString(id, outHandle);
}

bool CStringTableSet::FindString(const char16_t* id, StringHandle& outHandle) const
{
    if (id == nullptr)
        return false;
    // The id is copied into a CWideString first, so both overloads share one search.
    CWideString text;
    text.Assign(id);
    return FindString(text, outHandle);
}

bool CStringTableSet::GetStringInLanguage(int32_t language, StringHandle handle, const CWideString*& outText) const
{
    const CStringTable* table = GetTable(language);
    return table != nullptr && table->GetString(handle, outText);
}

bool CStringTableSet::GetStringAndSpeechInLanguage(int32_t language, StringHandle handle,
                                                   const CWideString*& outText, const CWideString*& outAudio) const
{
    const CStringTable* table = GetTable(language);
    return table != nullptr && table->GetStringAndSpeech(handle, outText, outAudio);
}

bool CStringTableSet::GetAllInLanguage(int32_t language, StringHandle handle, const CWideString*& outText,
                                       const CWideString*& outAudio, const CWideString*& outAdditional) const
{
    const CStringTable* table = GetTable(language);
    return table != nullptr && table->GetAll(handle, outText, outAudio, outAdditional);
}

namespace
{
// Which fields a setter overwrites.
enum : unsigned
{
    kSetText = 1,
    kSetAudio = 2,
    kSetAdditional = 4
};

// Only the fields named in fields are dereferenced, so the pointers for the other fields may be
// null. A null table, from no current language or a bad index, gives false.
bool SetFields(CStringTable* table, StringHandle handle, unsigned fields, const CWideString* text,
               const CWideString* audio, const CWideString* additional)
{
    if (table == nullptr)
        return false;
    CStringTableEntry* entry = table->GetEntry(handle);
    if (entry == nullptr)
        return false;
    if (fields & kSetText)
        entry->string = *text;
    if (fields & kSetAudio)
        entry->audioFile = *audio;
    if (fields & kSetAdditional)
        entry->stringAdditional = *additional;
    return true;
}

// The id is looked up in the table being edited, so a language whose ids differ is edited at its
// own position for that id.
bool SetFieldsById(CStringTable* table, const CWideString& id, unsigned fields, const CWideString* text,
                   const CWideString* audio, const CWideString* additional)
{
    StringHandle handle = 0;
    return table != nullptr && table->FindString(id, handle) &&
           SetFields(table, handle, fields, text, audio, additional);
}
} // namespace

bool CStringTableSet::SetString(StringHandle handle, const CWideString& text)
{
    return SetFields(m_pCurrent, handle, kSetText, &text, nullptr, nullptr);
}

bool CStringTableSet::SetAdditional(StringHandle handle, const CWideString& additional)
{
    return SetFields(m_pCurrent, handle, kSetAdditional, nullptr, nullptr, &additional);
}

bool CStringTableSet::SetStringAndSpeech(StringHandle handle, const CWideString& text, const CWideString& audio)
{
    return SetFields(m_pCurrent, handle, kSetText | kSetAudio, &text, &audio, nullptr);
}

bool CStringTableSet::SetAll(StringHandle handle, const CWideString& text, const CWideString& audio,
                             const CWideString& additional)
{
    return SetFields(m_pCurrent, handle, kSetText | kSetAudio | kSetAdditional, &text, &audio, &additional);
}

bool CStringTableSet::SetString(const CWideString& id, const CWideString& text)
{
    return SetFieldsById(m_pCurrent, id, kSetText, &text, nullptr, nullptr);
}

bool CStringTableSet::SetAdditional(const CWideString& id, const CWideString& additional)
{
    return SetFieldsById(m_pCurrent, id, kSetAdditional, nullptr, nullptr, &additional);
}

bool CStringTableSet::SetStringAndSpeech(const CWideString& id, const CWideString& text, const CWideString& audio)
{
    return SetFieldsById(m_pCurrent, id, kSetText | kSetAudio, &text, &audio, nullptr);
}

bool CStringTableSet::SetAll(const CWideString& id, const CWideString& text, const CWideString& audio,
                             const CWideString& additional)
{
    return SetFieldsById(m_pCurrent, id, kSetText | kSetAudio | kSetAdditional, &text, &audio, &additional);
}

bool CStringTableSet::SetStringInLanguage(int32_t language, StringHandle handle, const CWideString& text)
{
    return SetFields(GetTable(language), handle, kSetText, &text, nullptr, nullptr);
}

bool CStringTableSet::SetAdditionalInLanguage(int32_t language, StringHandle handle, const CWideString& additional)
{
    return SetFields(GetTable(language), handle, kSetAdditional, nullptr, nullptr, &additional);
}

bool CStringTableSet::SetStringAndSpeechInLanguage(int32_t language, StringHandle handle, const CWideString& text,
                                                   const CWideString& audio)
{
    return SetFields(GetTable(language), handle, kSetText | kSetAudio, &text, &audio, nullptr);
}

bool CStringTableSet::SetAllInLanguage(int32_t language, StringHandle handle, const CWideString& text,
                                       const CWideString& audio, const CWideString& additional)
{
    return SetFields(GetTable(language), handle, kSetText | kSetAudio | kSetAdditional, &text, &audio, &additional);
}

bool CStringTableSet::SetStringInLanguage(int32_t language, const CWideString& id, const CWideString& text)
{
    return SetFieldsById(GetTable(language), id, kSetText, &text, nullptr, nullptr);
}

bool CStringTableSet::SetAdditionalInLanguage(int32_t language, const CWideString& id,
                                              const CWideString& additional)
{
    return SetFieldsById(GetTable(language), id, kSetAdditional, nullptr, nullptr, &additional);
}

bool CStringTableSet::SetStringAndSpeechInLanguage(int32_t language, const CWideString& id, const CWideString& text,
                                                   const CWideString& audio)
{
    return SetFieldsById(GetTable(language), id, kSetText | kSetAudio, &text, &audio, nullptr);
}

bool CStringTableSet::SetAllInLanguage(int32_t language, const CWideString& id, const CWideString& text,
                                       const CWideString& audio, const CWideString& additional)
{
    return SetFieldsById(GetTable(language), id, kSetText | kSetAudio | kSetAdditional, &text, &audio,
                         &additional);
}

// Each AddEntry lands in the same bucket as the source id, because both use GetBucket on the same
// id. Copying in bucket order therefore gives every entry the same position, and so the same
// handle, as in the first language. With no languages yet, the new table is simply empty. This
// always returns true.
bool CStringTableSet::AddLanguage(const CWideString& name)
{
    auto table = std::make_unique<CStringTable>(name);
    if (!m_tables.empty())
    {
        // Bucket by bucket in the first language's order, so every handle stays the same.
        const CStringTable& first = *m_tables[0];
        for (uint32_t bucket = 0; bucket < kBucketCount; ++bucket)
        {
            for (uint32_t position = 0; position < first.GetBucketCount(bucket); ++position)
            {
                StringHandle handle = 0;
                table->AddEntry(first.GetEntry(CStringTable::MakeHandle(bucket, position))->stringId, handle);
            }
        }
    }
    m_tables.push_back(std::move(table));
    // The current table pointer stays valid: the tables themselves never move.
    return true;
}

// The id is added to every language. outHandle comes from the first language, so it stays unset
// when that language refuses the id or when there are no languages; the result is still true with
// no languages. The handle matches the other languages only while their buckets have equal
// lengths.
bool CStringTableSet::AddStringId(const CWideString& id, StringHandle& outHandle)
{
    bool result = true;
    for (size_t i = 0; i < m_tables.size(); ++i)
    {
        StringHandle handle = 0;
        if (!m_tables[i]->AddEntry(id, handle))
            result = false;
        else if (i == 0)
            outHandle = handle;
    }
    return result;
}

// Removing at the same place in every language keeps positions aligned. Languages where the handle
// is already past the bucket's end are skipped.
void CStringTableSet::RemoveString(StringHandle handle)
{
    for (auto& table : m_tables)
        table->RemoveString(handle);
}

// Counts the first language only, taken as standing for all of them.
uint32_t CStringTableSet::GetNumStrings() const
{
    return m_tables.empty() ? 0 : m_tables[0]->GetNumStrings();
}

void CStringTableSet::ForEachString(ForEachCallback callback, void* userData) const
{
    if (!m_tables.empty())
        m_tables[0]->ForEach(callback, userData);
}

namespace
{
// Always the marked form at version 3, whatever form was loaded.
void WriteTables(CStringTableWriter& writer, const std::vector<const CStringTable*>& tables)
{
    writer.WriteUInt(kNewFormMarker);
    writer.WriteUInt(3);
    writer.WriteUInt(static_cast<uint32_t>(tables.size()));
    for (const CStringTable* table : tables)
        table->Write(writer);
}
} // namespace

void CStringTableSet::WriteMemory(CStringTableWriter& writer) const
{
    std::vector<const CStringTable*> tables;
    for (const auto& table : m_tables)
        tables.push_back(table.get());
    WriteTables(writer, tables);
}

// The whole file is built in memory and handed over in one Write. A short write counts as failure.
bool CStringTableSet::WriteToFile(CFileBase& file, const std::vector<const CStringTable*>& tables) const
{
    CStringTableWriter writer;
    WriteTables(writer, tables);
    const std::vector<uint8_t>& bytes = writer.GetBytes();
    uint32_t written = 0;
    return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) && written == bytes.size();
}

bool CStringTableSet::Write(CFileBase& file) const
{
    std::vector<const CStringTable*> tables;
    for (const auto& table : m_tables)
        tables.push_back(table.get());
    return WriteToFile(file, tables);
}

// Tables are written in list order, and repeats are allowed; the file then holds them as languages
// 0, 1 and so on. Any bad index fails before a byte is written.
bool CStringTableSet::WriteLanguages(CFileBase& file, const CLinkedList<int32_t>& languages) const
{
    std::vector<const CStringTable*> tables;
    for (int32_t i = 0; i < languages.GetCount(); ++i)
    {
        int32_t language = -1;
        if (!languages.GetAt(i, language) || GetTable(language) == nullptr)
            return false;
        tables.push_back(GetTable(language));
    }
    return WriteToFile(file, tables);
}

// A failed Close also fails the save, since buffered bytes may not have reached the disk.
bool CStringTableSet::SaveTables(const char* path, const std::vector<const CStringTable*>& tables) const
{
    if (path == nullptr)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->Open("", path, FILE_WRITE))
        return false;
    const bool written = WriteToFile(*file, tables);
    const bool closed = file->Close();
    return written && closed;
}

bool CStringTableSet::Save(const char* path) const
{
    std::vector<const CStringTable*> tables;
    for (const auto& table : m_tables)
        tables.push_back(table.get());
    return SaveTables(path, tables);
}

// The path is narrowed first (see NarrowPath) and then saved through the narrow overload.
bool CStringTableSet::Save(const char16_t* path) const
{
    if (path == nullptr)
        return false;
    char narrow[kMaxNarrowPath + 1];
    NarrowPath(path, narrow);
    return Save(narrow);
}
