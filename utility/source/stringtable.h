// The player-visible texts of every language, and the spoken sample that goes with a line.
//
// Code names a text by a StringHandle: the CRC-8 of its id in the top byte (the bucket) and
// its position in that bucket in the low 24 bits. Handles are written into the code as
// constants, so the order of entries inside each bucket is part of the program's interface.
// All languages hold the same ids in the same places; handles found in the first language
// are used with the current one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "linkedlist.h"
#include "widestring.h"

class CFileBase;

typedef uint32_t StringHandle;

// One text of one language. The fields keep their stored names because the file, the text
// format and the tools all speak of them.
struct CStringTableEntry
{
    CWideString stringId;         // symbolic id; decides the bucket
    CWideString string;           // the text
    CWideString audioFile;        // spoken sample for the text, empty when none
    CWideString stringAdditional; // translator's remark, empty when none
};

// Bounded little-endian reader over bytes held in memory. Every count read from outside
// bytes is checked against what is left before anything is allocated.
class CStringTableReader
{
public:
    CStringTableReader(const uint8_t* data, size_t size) : m_pData(data), m_size(size) {}

    bool ReadUInt(uint32_t& out);
    // A text: its unit count (terminator included), then the units. The stored last unit is
    // always replaced by a terminator, so a damaged text can never be scanned past its end.
    bool ReadText(CWideString& out);
    size_t GetRemaining() const { return m_size - m_offset; }

private:
    const uint8_t* m_pData;
    size_t m_size;
    size_t m_offset = 0;
};

// Little-endian writer that collects a whole file in memory before it goes to disk.
class CStringTableWriter
{
public:
    void WriteUInt(uint32_t value);
    void WriteText(const CWideString& text);
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// One language: a name and 256 buckets of entries. Entries are held through unique_ptr so
// that the pointers handed out by lookups stay valid while other entries are added.
class CStringTable
{
public:
    typedef void (*ForEachCallback)(const CStringTableEntry& entry, StringHandle handle, void* userData);

    CStringTable() = default;
    explicit CStringTable(const CWideString& name) : m_name(name) {}
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    const CWideString& GetName() const { return m_name; }
    void SetName(const CWideString& name) { m_name = name; }

    // The bucket of an id: CRC-8 of its stored units (terminator included), little-endian.
    static uint8_t GetBucket(const CWideString& id);
    static StringHandle MakeHandle(uint32_t bucket, uint32_t position)
    {
        return (bucket << 24) | (position & 0x00FFFFFFu);
    }

    // Lookups by handle: false, outputs untouched, when the position is past the bucket.
    bool GetString(StringHandle handle, const CWideString*& outText) const;
    bool GetStringAndSpeech(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio) const;
    bool GetAll(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio,
                const CWideString*& outAdditional) const;
    bool FindString(const CWideString& id, StringHandle& outHandle) const;

    CStringTableEntry* GetEntry(StringHandle handle);
    const CStringTableEntry* GetEntry(StringHandle handle) const;

    // Appends an entry with empty texts at the tail of the id's bucket.
    bool AddEntry(const CWideString& id, StringHandle& outHandle);
    // Later entries of the bucket move up one place, so their handles change.
    bool RemoveString(StringHandle handle);

    void ForEach(ForEachCallback callback, void* userData) const;
    uint32_t GetNumStrings() const;
    uint32_t GetBucketCount(uint32_t bucket) const { return static_cast<uint32_t>(m_buckets[bucket & 0xFF].size()); }

    // Version 2 entries hold three texts, version 3 four; the old form holds id and text.
    bool Read(CStringTableReader& reader, uint32_t version);
    bool ReadOld(CStringTableReader& reader);
    void Write(CStringTableWriter& writer) const;

private:
    bool ReadEntries(CStringTableReader& reader, uint32_t fieldCount);
    void Append(std::unique_ptr<CStringTableEntry> entry);

    CWideString m_name;
    std::array<std::vector<std::unique_ptr<CStringTableEntry>>, 256> m_buckets;
};

// Every language of the string-table file. Lookups by handle read the current language;
// FindString turns an id into a handle from the first language.
class CStringTableSet
{
public:
    typedef CStringTable::ForEachCallback ForEachCallback;

    CStringTableSet() = default;
    CStringTableSet(const CStringTableSet&) = delete;
    CStringTableSet& operator=(const CStringTableSet&) = delete;

    // Loading. A failure keeps the languages read before it.
    bool Load(const char* path);
    bool Load(const char16_t* path);
    bool Read(CFileBase& file);
    bool ReadMemory(const uint8_t* data, size_t size);

    // True when every language holds the ids of the first one in the same places; each
    // difference is reported on the debug output. Load runs it after reading.
    bool CheckLanguagesMatch() const;

    int32_t GetNumLanguages() const { return static_cast<int32_t>(m_tables.size()); }
    bool GetLanguageName(int32_t index, CWideString& outName) const;
    void SetLanguage(int32_t index);
    int32_t GetLanguage() const { return m_currentLanguage; }
    bool GetCurrentLanguageName(CWideString& outName) const;

    // Lookups in the current language; false, outputs untouched, when missing or when no
    // language has been selected yet.
    bool GetString(StringHandle handle, const CWideString*& outText) const;
    bool GetStringAndSpeech(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio) const;
    bool GetAll(StringHandle handle, const CWideString*& outText, const CWideString*& outAudio,
                const CWideString*& outAdditional) const;
    bool GetString(const CWideString& id, const CWideString*& outText) const;
    bool GetStringAndSpeech(const CWideString& id, const CWideString*& outText, const CWideString*& outAudio) const;
    bool GetAll(const CWideString& id, const CWideString*& outText, const CWideString*& outAudio,
                const CWideString*& outAdditional) const;

    // Searches the first language, whatever language is current.
    bool FindString(const CWideString& id, StringHandle& outHandle) const;
    bool FindString(const char16_t* id, StringHandle& outHandle) const;

    // Lookups in a given language.
    bool GetStringInLanguage(int32_t language, StringHandle handle, const CWideString*& outText) const;
    bool GetStringAndSpeechInLanguage(int32_t language, StringHandle handle, const CWideString*& outText,
                                      const CWideString*& outAudio) const;
    bool GetAllInLanguage(int32_t language, StringHandle handle, const CWideString*& outText,
                          const CWideString*& outAudio, const CWideString*& outAdditional) const;

    // Editing, in the current language or a given one, by handle or by id.
    bool SetString(StringHandle handle, const CWideString& text);
    bool SetAdditional(StringHandle handle, const CWideString& additional);
    bool SetStringAndSpeech(StringHandle handle, const CWideString& text, const CWideString& audio);
    bool SetAll(StringHandle handle, const CWideString& text, const CWideString& audio, const CWideString& additional);
    bool SetString(const CWideString& id, const CWideString& text);
    bool SetAdditional(const CWideString& id, const CWideString& additional);
    bool SetStringAndSpeech(const CWideString& id, const CWideString& text, const CWideString& audio);
    bool SetAll(const CWideString& id, const CWideString& text, const CWideString& audio, const CWideString& additional);
    bool SetStringInLanguage(int32_t language, StringHandle handle, const CWideString& text);
    bool SetAdditionalInLanguage(int32_t language, StringHandle handle, const CWideString& additional);
    bool SetStringAndSpeechInLanguage(int32_t language, StringHandle handle, const CWideString& text,
                                      const CWideString& audio);
    bool SetAllInLanguage(int32_t language, StringHandle handle, const CWideString& text, const CWideString& audio,
                          const CWideString& additional);
    bool SetStringInLanguage(int32_t language, const CWideString& id, const CWideString& text);
    bool SetAdditionalInLanguage(int32_t language, const CWideString& id, const CWideString& additional);
    bool SetStringAndSpeechInLanguage(int32_t language, const CWideString& id, const CWideString& text,
                                      const CWideString& audio);
    bool SetAllInLanguage(int32_t language, const CWideString& id, const CWideString& text, const CWideString& audio,
                          const CWideString& additional);

    // A new last language holding every id of the first with empty texts, in the same places.
    bool AddLanguage(const CWideString& name);
    bool AddStringId(const CWideString& id, StringHandle& outHandle);
    void RemoveString(StringHandle handle);
    uint32_t GetNumStrings() const;
    void ForEachString(ForEachCallback callback, void* userData) const;

    // Writing always produces the newest form, each bucket in its own group, so a written
    // file loads back with the same handles.
    bool Save(const char* path) const;
    bool Save(const char16_t* path) const;
    bool Write(CFileBase& file) const;
    bool WriteLanguages(CFileBase& file, const CLinkedList<int32_t>& languages) const;
    void WriteMemory(CStringTableWriter& writer) const;

    // Text import and export for translators (stringtabletext.cpp).
    bool ExportTranslation(const char* path, int32_t firstLanguage, int32_t secondLanguage) const;
    bool ExportTranslationSubset(const char* path, int32_t firstLanguage, int32_t secondLanguage,
                                 const CLinkedList<StringHandle>& handles) const;
    bool ExportTexts(const char* path, int32_t language) const;
    bool ExportDefinitionsHeader(const char* path) const;
    bool ImportTranslation(const char* path);
    bool ImportTranslationLocal(const char* path);
    // Reads only the header of a translation file: the entry count and both language names.
    static bool ReadTranslationHeader(const char* path, uint32_t& outCount, CWideString& outFirstName,
                                      CWideString& outSecondName);

private:
    CStringTable* GetTable(int32_t language) const;
    bool WriteToFile(CFileBase& file, const std::vector<const CStringTable*>& tables) const;
    bool SaveTables(const char* path, const std::vector<const CStringTable*>& tables) const;
    bool ExportEntries(const char* path, int32_t firstLanguage, int32_t secondLanguage,
                       const std::vector<StringHandle>& handles) const;
    bool Import(const char* path, bool local);

    std::vector<std::unique_ptr<CStringTable>> m_tables;
    CStringTable* m_pCurrent = nullptr;
    int32_t m_currentLanguage = -1;
};

// The process-wide string table, made by start-up.
extern CStringTableSet* g_pStringTable;
