// Text import and export of the string tables, for translators and for building the game's
// own table from its text source. The files are UTF-16 little-endian with CR LF line ends.
//
// Line breaks inside a text, a speech name or a remark are written as the Unicode line and
// paragraph separators (U+2028 for LF, U+2029 for CR), so every field stays on its own line;
// the reader turns them back. Every other unit, backslashes included (speech names are
// backslash paths), is written and read as it stands, so hand-written files need no escaping.
#include "stringtable.h"

#include "textparse.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Ids in the definitions header hold at most this many characters.
const int32_t kMaxHeaderId = 260;
// Translation files are small; anything near this size is not one.
const long kMaxTextFileBytes = 64L * 1024L * 1024L;

struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, CFileCloser> CFilePtr;

std::u16string ToU16(const CWideString& text)
{
    std::u16string out;
    const char16_t* units = text.GetBuffer();
    for (uint32_t i = 0; units != nullptr && i < text.GetLength() && units[i] != 0; ++i)
        out += units[i];
    return out;
}

CWideString FromU16(const std::u16string& text)
{
    CWideString out;
    out.Assign(text.data(), static_cast<uint32_t>(text.size()));
    return out;
}

const char16_t kWrittenLineFeed = 0x2028;
const char16_t kWrittenCarriageReturn = 0x2029;

std::u16string WriteLineBreaks(const CWideString& text)
{
    std::u16string out = ToU16(text);
    for (char16_t& unit : out)
    {
        if (unit == u'\n')
            unit = kWrittenLineFeed;
        else if (unit == u'\r')
            unit = kWrittenCarriageReturn;
    }
    return out;
}

std::u16string ReadLineBreaks(std::u16string text)
{
    for (char16_t& unit : text)
    {
        if (unit == kWrittenLineFeed)
            unit = u'\n';
        else if (unit == kWrittenCarriageReturn)
            unit = u'\r';
    }
    return text;
}

// The first three characters of a language's name with a-z raised, which starts its text
// lines ("ENG=...").
std::u16string LinePrefix(const CWideString& name)
{
    std::u16string prefix = ToU16(name).substr(0, 3);
    for (char16_t& unit : prefix)
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    return prefix;
}

// Collects UTF-16 little-endian output and writes it in one go.
class CUtf16Output
{
public:
    void Put(const std::u16string& text)
    {
        for (char16_t unit : text)
        {
            m_bytes.push_back(static_cast<char>(unit & 0xFF));
            m_bytes.push_back(static_cast<char>(unit >> 8));
        }
    }
    void Line(const std::u16string& text) { Put(text + u"\r\n"); }

    bool Save(const char* path) const
    {
        CFilePtr file(std::fopen(path, "wb"));
        if (!file)
            return false;
        const bool written = std::fwrite(m_bytes.data(), 1, m_bytes.size(), file.get()) == m_bytes.size();
        return std::fclose(file.release()) == 0 && written;
    }

private:
    std::string m_bytes;
};

// Walks the lines of a translation file held as terminated UTF-16 units.
class CTranslationParser
{
public:
    explicit CTranslationParser(std::vector<char16_t> units) : m_units(std::move(units))
    {
        if (!m_units.empty() && m_units[0] == 0xFEFF)
            m_pos = 1;
    }

    bool AtEnd() const { return m_units[m_pos] == 0; }

    // Moves past leading blanks and tabs, then past lines holding nothing else.
    void SkipBlankLines()
    {
        for (;;)
        {
            size_t p = m_pos;
            while (m_units[p] == u' ' || m_units[p] == u'\t')
                ++p;
            if (m_units[p] == u'\r' || m_units[p] == u'\n')
            {
                m_pos = p;
                NextLine();
                continue;
            }
            m_pos = p;
            return;
        }
    }

    char16_t Peek() const { return m_units[m_pos]; }
    bool StartsWith(const char16_t* text) const
    {
        for (size_t i = 0; text[i] != 0; ++i)
            if (m_units[m_pos + i] != text[i])
                return false;
        return true;
    }

    // The rest of the current line, which is then left behind.
    std::u16string TakeLine()
    {
        std::u16string line;
        while (m_units[m_pos] != 0 && m_units[m_pos] != u'\r' && m_units[m_pos] != u'\n')
            line += m_units[m_pos++];
        NextLine();
        return line;
    }

private:
    void NextLine()
    {
        while (m_units[m_pos] != 0 && m_units[m_pos] != u'\r' && m_units[m_pos] != u'\n')
            ++m_pos;
        if (m_units[m_pos] == u'\r')
            ++m_pos;
        if (m_units[m_pos] == u'\n')
            ++m_pos;
    }

    std::vector<char16_t> m_units;
    size_t m_pos = 0;
};

// Whatever follows the first '=' of a line; the whole line when it has none.
std::u16string AfterEquals(const std::u16string& line)
{
    const size_t equals = line.find(u'=');
    return equals == std::u16string::npos ? line : line.substr(equals + 1);
}

std::u16string FirstWord(const std::u16string& text)
{
    size_t start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    size_t end = start;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\t')
        ++end;
    return text.substr(start, end - start);
}

// Reads a whole file as UTF-16 little-endian units and ends them with a terminator of our
// own, so the parser can never run past the data. An odd last byte is dropped.
bool ReadUnits(const char* path, std::vector<char16_t>& outUnits)
{
    if (path == nullptr)
        return false;
    CFilePtr file(std::fopen(path, "rb"));
    if (!file)
        return false;
    std::string bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
    {
        bytes.append(chunk, got);
        if (static_cast<long>(bytes.size()) > kMaxTextFileBytes)
            return false;
    }
    if (std::ferror(file.get()))
        return false;
    outUnits.clear();
    outUnits.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        outUnits.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
    outUnits.push_back(0);
    return true;
}

// The header's three lines: the entry count, then the two language names (their first
// words). Blank lines and "//" lines between them are skipped.
bool ParseHeader(CTranslationParser& parser, uint32_t& outCount, std::u16string& outFirst, std::u16string& outSecond)
{
    if (parser.Peek() < u'0' || parser.Peek() > u'9')
        return false;
    const std::u16string countLine = parser.TakeLine();
    uint64_t count = 0;
    for (size_t i = 0; i < countLine.size() && countLine[i] >= u'0' && countLine[i] <= u'9'; ++i)
        count = std::min<uint64_t>(count * 10 + (countLine[i] - u'0'), 0xFFFFFFFFu);

    std::u16string names[2];
    for (std::u16string& name : names)
    {
        for (;;)
        {
            parser.SkipBlankLines();
            if (parser.AtEnd())
                return false;
            if (!parser.StartsWith(u"//"))
                break;
            parser.TakeLine();
        }
        name = FirstWord(parser.TakeLine());
    }
    outCount = static_cast<uint32_t>(count);
    outFirst = names[0];
    outSecond = names[1];
    return true;
}

struct CExportItem
{
    std::u16string id;
    StringHandle handle;
};

void CollectHandle(const CStringTableEntry&, StringHandle handle, void* userData)
{
    static_cast<std::vector<StringHandle>*>(userData)->push_back(handle);
}

// Entries in ascending order of their ids, compared as unsigned UTF-16 units.
std::vector<CExportItem> SortById(const CStringTable& table, const std::vector<StringHandle>& handles)
{
    std::vector<CExportItem> items;
    for (StringHandle handle : handles)
    {
        const CStringTableEntry* entry = table.GetEntry(handle);
        if (entry != nullptr)
            items.push_back({ToU16(entry->stringId), handle});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const CExportItem& a, const CExportItem& b) { return a.id < b.id; });
    return items;
}
} // namespace

bool CStringTableSet::ExportEntries(const char* path, int32_t firstLanguage, int32_t secondLanguage,
                                    const std::vector<StringHandle>& handles) const
{
    const CStringTable* first = GetTable(firstLanguage);
    const CStringTable* second = GetTable(secondLanguage);
    if (path == nullptr || first == nullptr || second == nullptr)
        return false;

    CUtf16Output out;
    out.Put(u"\xFEFF");
    out.Line(ToU16(CWideString(std::to_string(handles.size()).c_str())));
    out.Line(ToU16(first->GetName()));
    out.Line(ToU16(second->GetName()));
    const std::u16string firstPrefix = LinePrefix(first->GetName());
    const std::u16string secondPrefix = LinePrefix(second->GetName());
    const CWideString empty;
    for (const CExportItem& item : SortById(*first, handles))
    {
        const CStringTableEntry* a = first->GetEntry(item.handle);
        // A second language that lacks the place exports empty texts there.
        const CStringTableEntry* b = second->GetEntry(item.handle);
        out.Line(u"#" + WriteLineBreaks(a->stringAdditional));
        out.Line(u"ID=" + item.id);
        out.Line(firstPrefix + u"=" + WriteLineBreaks(a->string));
        out.Line(secondPrefix + u"=" + WriteLineBreaks(b != nullptr ? b->string : empty));
        out.Line(u"SPCH=" + WriteLineBreaks(b != nullptr ? b->audioFile : empty));
    }
    return out.Save(path);
}

bool CStringTableSet::ExportTranslation(const char* path, int32_t firstLanguage, int32_t secondLanguage) const
{
    const CStringTable* first = GetTable(firstLanguage);
    if (first == nullptr)
        return false;
    std::vector<StringHandle> handles;
    first->ForEach(CollectHandle, &handles);
    return ExportEntries(path, firstLanguage, secondLanguage, handles);
}

bool CStringTableSet::ExportTranslationSubset(const char* path, int32_t firstLanguage, int32_t secondLanguage,
                                              const CLinkedList<StringHandle>& handles) const
{
    std::vector<StringHandle> list;
    for (int32_t i = 0; i < handles.GetCount(); ++i)
    {
        StringHandle handle = 0;
        if (handles.GetAt(i, handle))
            list.push_back(handle);
    }
    return ExportEntries(path, firstLanguage, secondLanguage, list);
}

bool CStringTableSet::ExportTexts(const char* path, int32_t language) const
{
    const CStringTable* table = GetTable(language);
    if (path == nullptr || table == nullptr)
        return false;
    std::vector<StringHandle> handles;
    table->ForEach(CollectHandle, &handles);
    CUtf16Output out;
    out.Put(u"\xFEFF");
    for (const CExportItem& item : SortById(*table, handles))
        out.Line(WriteLineBreaks(table->GetEntry(item.handle)->string));
    return out.Save(path);
}

bool CStringTableSet::ExportDefinitionsHeader(const char* path) const
{
    if (path == nullptr)
        return false;
    CFilePtr file(std::fopen(path, "wb"));
    if (!file)
        return false;
    bool ok = std::fputs("#ifndef _STRINGTABLE_DEFINITIONS_H\n#define _STRINGTABLE_DEFINITIONS_H\n\n", file.get()) >= 0;
    std::vector<StringHandle> handles;
    if (!m_tables.empty())
        m_tables[0]->ForEach(CollectHandle, &handles);
    for (StringHandle handle : handles)
    {
        // Narrowed as every 8-bit copy of a text is: units of 128 and above become blanks.
        char id[kMaxHeaderId + 1] = {};
        const CWideString& stringId = m_tables[0]->GetEntry(handle)->stringId;
        if (stringId.GetLength() > 0)
            WideToAscii(stringId.GetBuffer(), id, kMaxHeaderId);
        ok = std::fprintf(file.get(), "#define %s (0x%x)\n", id, static_cast<unsigned>(handle)) > 0 && ok;
    }
    ok = std::fputs("\n#endif\n", file.get()) >= 0 && ok;
    ok = std::fclose(file.release()) == 0 && ok;
    return ok && !m_tables.empty();
}

bool CStringTableSet::ReadTranslationHeader(const char* path, uint32_t& outCount, CWideString& outFirstName,
                                            CWideString& outSecondName)
{
    std::vector<char16_t> units;
    if (!ReadUnits(path, units))
        return false;
    CTranslationParser parser(std::move(units));
    uint32_t count = 0;
    std::u16string first, second;
    if (!ParseHeader(parser, count, first, second))
        return false;
    outCount = count;
    outFirstName = FromU16(first);
    outSecondName = FromU16(second);
    return true;
}

bool CStringTableSet::ImportTranslation(const char* path)
{
    return Import(path, false);
}

bool CStringTableSet::ImportTranslationLocal(const char* path)
{
    return Import(path, true);
}

bool CStringTableSet::Import(const char* path, bool local)
{
    std::vector<char16_t> units;
    if (!ReadUnits(path, units))
        return false;
    CTranslationParser parser(std::move(units));
    uint32_t count = 0;
    std::u16string firstName, targetName;
    if (!ParseHeader(parser, count, firstName, targetName))
        return false;

    int32_t target = -1;
    const CWideString wantedName = FromU16(targetName);
    for (size_t i = 0; i < m_tables.size() && target < 0; ++i)
        if (m_tables[i]->GetName() == wantedName)
            target = static_cast<int32_t>(i);
    if (target < 0)
        return false;
    CStringTable& table = *m_tables[target];

    for (uint32_t entryIndex = 0; entryIndex < count; ++entryIndex)
    {
        parser.SkipBlankLines();
        if (parser.AtEnd())
            return true;
        if (parser.Peek() != u'#')
            return false;
        const std::u16string remark = ReadLineBreaks(parser.TakeLine().substr(1));

        // The id, the first language's text (not used) and the target language's text. A
        // line starting with '#' begins the next entry: this one is dropped unfinished.
        std::u16string lines[3];
        bool complete = true;
        for (std::u16string& line : lines)
        {
            parser.SkipBlankLines();
            if (parser.AtEnd())
                return true;
            if (parser.Peek() == u'#')
            {
                complete = false;
                break;
            }
            line = parser.TakeLine();
        }
        if (!complete)
            continue;

        // The speech line may be missing; the next entry's '#' is then left alone.
        std::u16string speech;
        parser.SkipBlankLines();
        if (!parser.AtEnd() && parser.Peek() != u'#')
            speech = ReadLineBreaks(AfterEquals(parser.TakeLine()));

        const CWideString id = FromU16(FirstWord(AfterEquals(lines[0])));
        const CWideString text = FromU16(ReadLineBreaks(AfterEquals(lines[2])));
        const CWideString audio = FromU16(speech);
        const CWideString additional = FromU16(remark);

        StringHandle handle = 0;
        if (local)
        {
            if (!table.FindString(id, handle) && !table.AddEntry(id, handle))
                return false;
        }
        else if (!FindString(id, handle) && !AddStringId(id, handle))
        {
            return false;
        }
        CStringTableEntry* entry = table.GetEntry(handle);
        if (entry == nullptr)
            return false;
        entry->string = text;
        entry->audioFile = audio;
        entry->stringAdditional = additional;
    }
    return true;
}
