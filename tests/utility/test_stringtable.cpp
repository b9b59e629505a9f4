// String tables: handles, the three file forms, writing, the text import and export, and the
// game's own built table.
#include <gtest/gtest.h>

#include "platformdoubles.h"
#include "tempfolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debugoutput.h"
#include "file.h"
#include "stringtable.h"

namespace fs = std::filesystem;

namespace
{
// Wraps a null-terminated UTF-16 literal in a CWideString through Assign, so ids and texts can be
// passed to the set's methods.
CWideString W(const char16_t* text)
{
    CWideString out;
    out.Assign(text);
    return out;
}

// Copies units until GetLength is reached or the first zero unit appears, whichever comes first. A
// null buffer gives an empty string, so an empty CWideString compares equal to u"".
std::u16string U(const CWideString& text)
{
    std::u16string out;
    for (uint32_t i = 0; text.GetBuffer() != nullptr && i < text.GetLength() && text.GetBuffer()[i] != 0; ++i)
        out += text.GetBuffer()[i];
    return out;
}

// Joins text, speech and remark with '|' so that one EXPECT checks a whole entry; a version 2
// entry with speech reads, for example, "Hello|hello.ogg|". A failed lookup gives "<missing>",
// which no stored entry in these tests produces.
std::u16string Text(const CStringTableSet& set, int32_t language, StringHandle handle)
{
    const CWideString* text = nullptr;
    const CWideString* audio = nullptr;
    const CWideString* additional = nullptr;
    if (!set.GetAllInLanguage(language, handle, text, audio, additional))
        return u"<missing>";
    return U(*text) + u"|" + U(*audio) + u"|" + U(*additional);
}

// Builds string-table files byte by byte, little-endian.
struct CBytes
{
    // The file image being built; tests hand its data and size to ReadMemory.
    std::vector<uint8_t> bytes;
    // Writes the low byte first, so 0x00000102 becomes 02 01 00 00.
    CBytes& UInt(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // A stored text: the unit count with the terminator, then the units.
    CBytes& Str(const std::u16string& text)
    {
        // The count includes the terminator: u"ab" writes 3, then four unit bytes, then two zero
        // bytes, ten bytes in all.
        UInt(static_cast<uint32_t>(text.size() + 1));
        for (char16_t unit : text)
        {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        return *this;
    }
};

// Lets tests compute an id's bucket from a std::u16string through CStringTable::GetBucket.
uint8_t BucketOf(const std::u16string& id)
{
    return CStringTable::GetBucket(W(id.c_str()));
}

// Ids that share one bucket, so tests can see the order inside a bucket.
std::vector<std::u16string> IdsInOneBucket(size_t count)
{
    // Tries "id0", "id1" and so on, filing each id under its bucket, and returns the first bucket
    // list that reaches count. The bucket is a uint8_t, so at most 256 values exist and the loop
    // ends after at most 256 * (count - 1) + 1 ids.
    std::map<uint8_t, std::vector<std::u16string>> byBucket;
    for (int i = 0;; ++i)
    {
        std::string narrow = "id" + std::to_string(i);
        std::u16string id(narrow.begin(), narrow.end());
        auto& ids = byBucket[BucketOf(id)];
        ids.push_back(id);
        if (ids.size() == count)
            return ids;
    }
}

// A table of one or more languages, each given as (id, text, speech, remark) rows in bucket
// order of the first language's ids.
struct CRow
{
    // One entry as stored: id plus the three texts of one language.
    std::u16string id, text, audio, additional;
};

// Emits the header, then for each language its name and 256 groups. Group b holds, in vector
// order, the rows whose id falls in bucket b, each preceded by that group's row count.
CBytes TableFile(uint32_t version, const std::vector<std::pair<std::u16string, std::vector<CRow>>>& languages)
{
    CBytes file;
    // The leading 0xFFFFFFFF word sets this form apart from the old form, which starts directly
    // with the table count. The version word and the language count follow it.
    file.UInt(0xFFFFFFFFu).UInt(version).UInt(static_cast<uint32_t>(languages.size()));
    for (const auto& language : languages)
    {
        file.Str(language.first);
        // One group for every possible bucket value, empty groups included, because the reader
        // expects all 256 counts.
        for (uint32_t bucket = 0; bucket < 256; ++bucket)
        {
            std::vector<const CRow*> rows;
            for (const CRow& row : language.second)
                if (BucketOf(row.id) == bucket)
                    rows.push_back(&row);
            file.UInt(static_cast<uint32_t>(rows.size()));
            for (const CRow* row : rows)
            {
                file.Str(row->id).Str(row->text).Str(row->audio);
                // Only version 3 stores the remark; version 2 rows end after the speech field.
                if (version == 3)
                    file.Str(row->additional);
            }
        }
    }
    return file;
}

// Writes a translation text as UTF-16 little-endian, the way translators' tools save it.
void WriteUtf16(const std::string& path, const std::u16string& text, bool oddByte = false)
{
    // No byte-order mark is added; cases that want one put u"\xFEFF" at the start of the text.
    // oddByte appends one stray byte so the file length is odd.
    std::ofstream out(path, std::ios::binary);
    for (char16_t unit : text)
    {
        out.put(static_cast<char>(unit & 0xFF));
        out.put(static_cast<char>(unit >> 8));
    }
    if (oddByte)
        out.put('x');
}

std::u16string ReadUtf16(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string out;
    // Pairs bytes low first; a trailing odd byte is dropped by the i + 1 < size bound.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    return out;
}

// A set of two languages with the same ids: "Base" and "Second".
void MakeTwoLanguages(CStringTableSet& set, const std::vector<CRow>& first, const std::vector<CRow>& second)
{
    // Language 0 is "Base" and language 1 is "Second", the indexes the tests use.
    set.AddLanguage(W(u"Base"));
    set.AddLanguage(W(u"Second"));
    for (size_t i = 0; i < first.size(); ++i)
    {
        StringHandle handle = 0;
        // ASSERT_TRUE here only returns from this helper, so a failure leaves the set partly
        // filled.
        ASSERT_TRUE(set.AddStringId(W(first[i].id.c_str()), handle));
        // Rows of second are matched to first by index, so second must be at least as long as
        // first.
        set.SetAllInLanguage(0, handle, W(first[i].text.c_str()), W(first[i].audio.c_str()),
                             W(first[i].additional.c_str()));
        set.SetAllInLanguage(1, handle, W(second[i].text.c_str()), W(second[i].audio.c_str()),
                             W(second[i].additional.c_str()));
    }
}
} // namespace

TEST(StringTable, HandleIsBucketAndPlace)
{
    EXPECT_EQ(BucketOf(u"abc"), 0xA0);
    // Empty ids are legal and get bucket 0; one is stored and reloaded in the save test.
    EXPECT_EQ(CStringTable::GetBucket(CWideString()), 0) << "an empty id lies in bucket 0";

    CStringTableSet set;
    set.AddLanguage(W(u"Base"));
    StringHandle handle = 0;
    ASSERT_TRUE(set.AddStringId(W(u"abc"), handle));
    // The first id in a bucket takes place 0, so the expected handle is the bucket in the top byte
    // and zero below it.
    EXPECT_EQ(handle, 0xA0000000u);
    StringHandle found = 0;
    EXPECT_TRUE(set.FindString(u"abc", found));
    EXPECT_EQ(found, 0xA0000000u);
    // Ids compare without case, but the bucket comes from the exact units.
    EXPECT_FALSE(set.FindString(u"ABC", found));

    // Ids added to one bucket take places 0, 1, 2 in the order they are added.
    const std::vector<std::u16string> ids = IdsInOneBucket(3);
    for (uint32_t i = 0; i < ids.size(); ++i)
    {
        ASSERT_TRUE(set.AddStringId(W(ids[i].c_str()), handle));
        EXPECT_EQ(handle, CStringTable::MakeHandle(BucketOf(ids[0]), i));
    }
}

TEST(StringTable, LookupsByHandleAndByIdFailWithoutTouchingOutputs)
{
    CStringTableSet set;
    const std::vector<std::u16string> ids = IdsInOneBucket(2);
    const uint32_t bucket = BucketOf(ids[0]);
    StringHandle handle = 0;

    // Every output points at the sentinel first, so a failed lookup that wrote anything would show
    // up as a changed text.
    const CWideString sentinel = W(u"untouched");
    const CWideString* text = &sentinel;
    const CWideString* audio = &sentinel;
    // No table at all, then tables but no language selected: a lookup by handle must not
    // reach for a current table that is not there.
    EXPECT_FALSE(set.GetString(CStringTable::MakeHandle(bucket, 0), text));
    set.AddLanguage(W(u"Base"));
    set.AddStringId(W(ids[0].c_str()), handle);
    // A language exists but none is selected; GetLanguage reports -1 below.
    EXPECT_FALSE(set.GetString(handle, text));
    EXPECT_FALSE(set.GetStringAndSpeech(handle, text, audio));
    EXPECT_FALSE(set.GetString(W(ids[0].c_str()), text));
    EXPECT_FALSE(set.SetString(handle, W(u"x")));
    CWideString name;
    EXPECT_FALSE(set.GetCurrentLanguageName(name));
    EXPECT_EQ(set.GetLanguage(), -1);

    set.SetLanguage(5); // out of range: nothing changes
    EXPECT_EQ(set.GetLanguage(), -1);
    set.SetLanguage(0);
    ASSERT_EQ(set.GetLanguage(), 0);
    // With language 0 selected, the first id of the bucket gets a text and a speech file.
    ASSERT_TRUE(set.SetStringAndSpeech(handle, W(u"Hello"), W(u"hello.ogg")));

    // Only place 0 of this bucket holds an entry, so every other handle must fail.
    struct
    {
        StringHandle handle;
        bool found;
    } cases[] = {
        {CStringTable::MakeHandle(bucket, 0), true},
        {CStringTable::MakeHandle(bucket, 1), false},              // place equal to the count
        {CStringTable::MakeHandle((bucket + 1) & 0xFF, 0), false}, // place 0 of an empty bucket
        {CStringTable::MakeHandle(bucket, 0x00FFFFFF), false},
    };
    for (const auto& c : cases)
    {
        text = &sentinel;
        audio = &sentinel;
        // The handle is printed in hex on failure, making bucket and place readable.
        EXPECT_EQ(set.GetStringAndSpeech(c.handle, text, audio), c.found) << std::hex << c.handle;
        EXPECT_EQ(U(*text), c.found ? u"Hello" : u"untouched");
        EXPECT_EQ(U(*audio), c.found ? u"hello.ogg" : u"untouched");
    }
    text = &sentinel;
    EXPECT_TRUE(set.GetString(W(ids[0].c_str()), text));
    EXPECT_EQ(U(*text), u"Hello");
    // ids[1] was never added, so a lookup by id fails even in a selected language.
    EXPECT_FALSE(set.GetString(W(ids[1].c_str()), text));
    EXPECT_TRUE(set.GetCurrentLanguageName(name));
    EXPECT_EQ(U(name), u"Base");
    // Only one language exists, so index 1 is out of range.
    EXPECT_FALSE(set.GetLanguageName(1, name));
}

TEST(StringTable, EditingKeepsLanguagesInStep)
{
    CStringTableSet set;
    const std::vector<std::u16string> ids = IdsInOneBucket(3);
    set.AddLanguage(W(u"Base"));
    StringHandle handles[3];
    // All three ids share one bucket, so the handles differ only in place: 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        set.AddStringId(W(ids[i].c_str()), handles[i]);
    // A language added later holds every id in the same place.
    set.AddLanguage(W(u"Second"));
    // Language 1 becomes current, so SetAll and GetString below act on "Second".
    set.SetLanguage(1);
    for (int i = 0; i < 3; ++i)
    {
        StringHandle found = 0;
        ASSERT_TRUE(set.FindString(W(ids[i].c_str()), found)) << "ids are found in the first language";
        EXPECT_EQ(found, handles[i]);
        // The id itself is stored as the text, so later reads show which entry now sits at a
        // handle.
        EXPECT_TRUE(set.SetAll(found, W(ids[i].c_str()), W(u""), W(u"")));
    }
    // Both languages hold the same ids at the same places.
    EXPECT_TRUE(set.CheckLanguagesMatch());

    // Removing an entry moves the later ones of its bucket up by one.
    set.RemoveString(handles[0]);
    const CWideString* text = nullptr;
    // Place 0 now holds the former second entry, whose text is its own id, ids[1].
    ASSERT_TRUE(set.GetString(handles[0], text));
    EXPECT_EQ(U(*text), ids[1]);
    StringHandle found = 0;
    ASSERT_TRUE(set.FindString(W(ids[2].c_str()), found));
    EXPECT_EQ(found, handles[1]);
    // Place 2 now equals the bucket's count of 2, so it is empty.
    EXPECT_FALSE(set.GetString(handles[2], text));
    // Three entries minus the one removed.
    EXPECT_EQ(set.GetNumStrings(), 2u);
}

TEST(StringTable, WrittenTableReloadsWithEveryHandle)
{
    CStringTableSet set;
    std::vector<CRow> first, second;
    // Four ids in one bucket test the order within a bucket. The others add a known bucket, an
    // upper-case id, the empty id and one with non-ASCII units.
    const std::vector<std::u16string> shared = IdsInOneBucket(4);
    std::vector<std::u16string> ids = shared;
    for (const char16_t* id : {u"abc", u"MENU_START", u"", u"\u00e9t\u00e9"})
        ids.push_back(id);
    for (const std::u16string& id : ids)
    {
        first.push_back({id, u"text of " + id, u"voice/" + id + u".ogg", u"remark " + id});
        // The second language leaves speech and remark empty, so empty fields must survive too.
        second.push_back({id, u"zweiter " + id, u"", u""});
    }
    MakeTwoLanguages(set, first, second);

    CTempFolder folder;
    const std::string path = folder.File("strings.tbl");
    // The UTF-16 forms of the path are narrowed and reach the same file.
    const std::u16string widePath(path.begin(), path.end());
    ASSERT_TRUE(set.Save(widePath.c_str()));
    CStringTableSet wideLoaded;
    ASSERT_TRUE(wideLoaded.Load(widePath.c_str()));
    EXPECT_EQ(wideLoaded.GetNumStrings(), set.GetNumStrings());

    CStringTableSet loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    ASSERT_EQ(loaded.GetNumLanguages(), 2);
    EXPECT_EQ(loaded.GetNumStrings(), set.GetNumStrings());
    // The same handle before and after proves that the places within each bucket survive the round
    // trip, not just the ids.
    for (const std::u16string& id : ids)
    {
        StringHandle before = 0, after = 0;
        ASSERT_TRUE(set.FindString(W(id.c_str()), before));
        ASSERT_TRUE(loaded.FindString(W(id.c_str()), after));
        EXPECT_EQ(before, after);
        for (int32_t language = 0; language < 2; ++language)
            EXPECT_EQ(Text(loaded, language, after), Text(set, language, before));
    }

    // Only the listed languages, in list order.
    CLinkedList<int32_t> languages;
    languages.AddTail(1);
    languages.AddTail(0);
    const std::string partPath = folder.File("part.tbl");
    {
        // The file object is opened with FILE_WRITE and closed inside this block, before the file
        // is read back.
        std::unique_ptr<CFile> file = CreateFileObject();
        ASSERT_TRUE(file && file->Open("", partPath.c_str(), FILE_WRITE));
        EXPECT_TRUE(set.WriteLanguages(*file, languages));
        file->Close();
    }
    CStringTableSet part;
    ASSERT_TRUE(part.Load(partPath.c_str()));
    ASSERT_EQ(part.GetNumLanguages(), 2);
    CWideString name;
    ASSERT_TRUE(part.GetLanguageName(0, name));
    EXPECT_EQ(U(name), u"Second");

    // A missing file makes Load return false.
    EXPECT_FALSE(loaded.Load((folder.File("missing.tbl")).c_str()));
}

TEST(StringTable, OlderFormsLoadWithMissingFieldsEmpty)
{
    // "abc" has every field filled, so each form shows exactly which fields it keeps.
    const std::vector<CRow> rows = {{u"abc", u"Hello", u"hello.ogg", u"note"}, {u"QUIT", u"Quit", u"", u""}};
    struct
    {
        const char* name;
        CBytes file;
        std::u16string abc;
    } cases[] = {
        {"version 3", TableFile(3, {{u"Russian", rows}}), u"Hello|hello.ogg|note"},
        {"version 2", TableFile(2, {{u"Russian", rows}}), u"Hello|hello.ogg|"},
        {"old form", {}, u"Hello||"},
    };
    // The old form: the table count first, then name and groups of id and text only.
    CBytes& old = cases[2].file;
    // The old form: one table named "Russian", then 256 groups of id and text with no speech or
    // remark.
    old.UInt(1).Str(u"Russian");
    for (uint32_t bucket = 0; bucket < 256; ++bucket)
    {
        if (bucket == BucketOf(u"abc"))
            old.UInt(1).Str(u"abc").Str(u"Hello");
        else if (bucket == BucketOf(u"QUIT"))
            old.UInt(1).Str(u"QUIT").Str(u"Quit");
        else
            old.UInt(0);
    }
    for (auto& c : cases)
    {
        CStringTableSet set;
        ASSERT_TRUE(set.ReadMemory(c.file.bytes.data(), c.file.bytes.size())) << c.name;
        ASSERT_EQ(set.GetNumLanguages(), 1) << c.name;
        CWideString name;
        ASSERT_TRUE(set.GetLanguageName(0, name));
        EXPECT_EQ(U(name), u"Russian");
        // 0xA0000000 is the handle of "abc", as HandleIsBucketAndPlace expects.
        EXPECT_EQ(Text(set, 0, 0xA0000000u), c.abc) << c.name;
        StringHandle quit = 0;
        ASSERT_TRUE(set.FindString(u"QUIT", quit)) << c.name;
        // Only the text and its separator are compared.
        EXPECT_EQ(Text(set, 0, quit).substr(0, 5), u"Quit|") << c.name;
    }
}

TEST(StringTable, EntryInAForeignGroupGoesToItsOwnBucket)
{
    const std::vector<std::u16string> ids = IdsInOneBucket(2);
    const uint32_t bucket = BucketOf(ids[0]);
    // Adding 7 and masking with 0xFF keeps the group in range and distinct from the real bucket.
    const uint32_t foreign = (bucket + 7) & 0xFF;
    CBytes file;
    // Version 2 header with one language; rows hold id, text and speech.
    file.UInt(0xFFFFFFFFu).UInt(2).UInt(1).Str(u"Russian");
    for (uint32_t group = 0; group < 256; ++group)
    {
        // ids[1] stands in a lower group than its own, yet comes after ids[0] in the file
        // whenever its own group comes first; put it in a group read after the id's own.
        if (group == std::max(bucket, foreign))
            file.UInt(1).Str(ids[1]).Str(u"second").Str(u"");
        else if (group == std::min(bucket, foreign))
            file.UInt(1).Str(ids[0]).Str(u"first").Str(u"");
        else
            file.UInt(0);
    }
    CStringTableSet set;
    ASSERT_TRUE(set.ReadMemory(file.bytes.data(), file.bytes.size()));
    // Both ids land in their real bucket in the order they were read, ids[0] at place 0 and ids[1]
    // at place 1, whichever group held them.
    EXPECT_EQ(Text(set, 0, CStringTable::MakeHandle(bucket, 0)), u"first||");
    EXPECT_EQ(Text(set, 0, CStringTable::MakeHandle(bucket, 1)), u"second||");
    // The group an entry was written under gets nothing itself.
    EXPECT_EQ(Text(set, 0, CStringTable::MakeHandle(foreign, 0)), u"<missing>");
}

TEST(StringTable, DamagedFilesFailCleanly)
{
    // Two languages, so a cut partway through can leave exactly one language read in full.
    const CBytes good = TableFile(3, {{u"Russian", {{u"abc", u"Hello", u"a.ogg", u""}}},
                                      {u"Second", {{u"abc", u"Hallo", u"", u""}}}});
    // Every cut of a good file fails, keeping only the languages read in full before it.
    for (size_t length = 0; length < good.bytes.size(); ++length)
    {
        CStringTableSet set;
        EXPECT_FALSE(set.ReadMemory(good.bytes.data(), length)) << length;
        // A cut inside the second language may keep the first; a cut earlier keeps none.
        EXPECT_LE(set.GetNumLanguages(), 1);
    }
    CStringTableSet whole;
    ASSERT_TRUE(whole.ReadMemory(good.bytes.data(), good.bytes.size()));
    EXPECT_EQ(whole.GetNumLanguages(), 2);

    // Counts beyond what the file holds fail before anything is made for them; the zero
    // padding shows that the bound is what is left in the file, not a short read.
    struct
    {
        const char* name;
        CBytes file;
        size_t padding;
        bool result;
    } cases[] = {
        {"no languages", CBytes().UInt(0xFFFFFFFFu).UInt(3).UInt(0), 0, true},
        {"old form, no tables", CBytes().UInt(0), 0, true},
        {"version 4", CBytes().UInt(0xFFFFFFFFu).UInt(4).UInt(1).Str(u"x"), 2048, false},
        {"huge language count", CBytes().UInt(0xFFFFFFFFu).UInt(3).UInt(0x7FFFFFFF), 0, false},
        {"huge old table count", CBytes().UInt(0x7FFFFFFF).Str(u"x"), 0, false},
        {"huge name", CBytes().UInt(0xFFFFFFFFu).UInt(3).UInt(1).UInt(0xFFFFFFFFu), 2048, false},
        {"huge entry count", CBytes().UInt(0xFFFFFFFFu).UInt(3).UInt(1).Str(u"x").UInt(0xFFFFFFF0u), 2048, false},
    };
    for (auto& c : cases)
    {
        // Zero padding is added after the named bytes so the counts are compared against real
        // remaining data.
        c.file.bytes.resize(c.file.bytes.size() + c.padding, 0);
        CStringTableSet set;
        EXPECT_EQ(set.ReadMemory(c.file.bytes.data(), c.file.bytes.size()), c.result) << c.name;
        // No language is kept in any case, including the two that succeed with zero.
        EXPECT_EQ(set.GetNumLanguages(), 0) << c.name;
    }

    // A stored text whose last unit is not a terminator is cut there and terminated.
    CBytes unterminated;
    // Version 2, one language, and a name count of 2 whose two units both sit in a single word
    // with no terminator.
    unterminated.UInt(0xFFFFFFFFu).UInt(2).UInt(1).UInt(2).UInt(0x00620061u);
    // 256 empty groups complete a valid language.
    for (int group = 0; group < 256; ++group)
        unterminated.UInt(0);
    CStringTableSet set;
    ASSERT_TRUE(set.ReadMemory(unterminated.bytes.data(), unterminated.bytes.size()));
    CWideString name;
    ASSERT_TRUE(set.GetLanguageName(0, name));
    // The reader overwrites the second stored unit with the terminator, so the length stays 2 but
    // the text ends after the first unit.
    EXPECT_EQ(name.GetLength(), 2u);
    EXPECT_EQ(U(name), u"a");
}

TEST(StringTable, LanguagesOutOfStepAreReportedAtLoad)
{
    const std::vector<std::u16string> ids = IdsInOneBucket(2);
    // "Other" holds the same ids in swapped order, which differs at 2 places; "Short" lacks
    // ids[1], which differs at 1.
    const CBytes file = TableFile(3, {{u"Russian", {{ids[0], u"one", u"", u""}, {ids[1], u"two", u"", u""}}},
                                      {u"Other", {{ids[1], u"zwei", u"", u""}, {ids[0], u"eins", u"", u""}}},
                                      {u"Short", {{ids[0], u"un", u"", u""}}}});
    CRecordingDebugOutput output;
    // Messages go to the recorder only while the file loads. The sink is reset before the recorder
    // leaves scope.
    SetDebugOutputSink(&output);
    CStringTableSet set;
    const bool loaded = set.ReadMemory(file.bytes.data(), file.bytes.size());
    SetDebugOutputSink(nullptr);

    EXPECT_TRUE(loaded) << "a mismatch is reported, the texts still load";
    EXPECT_FALSE(set.CheckLanguagesMatch());
    const std::string log = output.GetText();
    // The log names each language by index and counts its differing places.
    EXPECT_NE(log.find("language 1 differs from the first in 2 places"), std::string::npos) << log;
    EXPECT_NE(log.find("language 2 differs from the first in 1 places"), std::string::npos) << log;

    CStringTableSet same;
    const CBytes matching = TableFile(3, {{u"Russian", {{ids[0], u"one", u"", u""}}},
                                          {u"Other", {{ids[0], u"eins", u"", u""}}}});
    ASSERT_TRUE(same.ReadMemory(matching.bytes.data(), matching.bytes.size()));
    // One shared id at the same place in both languages gives a match.
    EXPECT_TRUE(same.CheckLanguagesMatch());
}

// ---------------------------------------------------------------------------------------
// Text import and export.

TEST(StringTableText, ExportThenImportLeavesALanguageUnchanged)
{
    const std::vector<std::u16string> shared = IdsInOneBucket(3);
    std::vector<CRow> first, second;
    // Six texts cover an embedded newline, typed backslashes, the empty text, a trailing blank,
    // non-ASCII units and a CR LF pair.
    const std::u16string texts[] = {u"Two\nlines", u"back\\slash and \\n as typed", u"", u"Trailing blank ",
                                    u"Caf\u00e9 = 3 \u20ac", u"carriage\r\nreturn"};
    std::vector<std::u16string> ids = shared;
    ids.push_back(u"Zulu");
    ids.push_back(u"alpha");
    ids.push_back(u"MENU_QUIT");
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Remarks go only on odd rows, and they contain a line break.
        first.push_back({ids[i], u"first " + ids[i], u"", i % 2 ? u"remark\nwith break" : u""});
        // Speech is set when i is not a multiple of 3, and it contains a backslash.
        second.push_back({ids[i], texts[i % 6], i % 3 ? u"speech\\line" + ids[i] + u".ogg" : u"", u""});
    }
    CStringTableSet set;
    MakeTwoLanguages(set, first, second);

    CTempFolder folder;
    const std::string path = folder.File("second.txt");
    // Language 0 is the reference and language 1 is exported.
    ASSERT_TRUE(set.ExportTranslation(path.c_str(), 0, 1));
    // Every field stays on its own line: 3 header lines and 5 per entry.
    const std::u16string file = ReadUtf16(path);
    size_t lines = 0;
    for (char16_t unit : file)
        lines += unit == u'\n';
    // Six ids give 3 + 5 * 6 = 33 line feeds, so no newline inside a field leaked into the file.
    EXPECT_EQ(lines, 3 + 5 * ids.size());
    // The export starts with the byte-order mark.
    EXPECT_EQ(file.substr(0, 1), u"\xFEFF");

    // Into a set with the same ids and empty texts.
    CStringTableSet target;
    // The same ids with every field of the second language empty.
    std::vector<CRow> blank = first;
    for (CRow& row : blank)
        row = {row.id, u"", u"", u""};
    MakeTwoLanguages(target, first, blank);
    // The import writes into "Second", matched by the language name in the file.
    ASSERT_TRUE(target.ImportTranslation(path.c_str()));
    for (const std::u16string& id : ids)
    {
        StringHandle handle = 0;
        ASSERT_TRUE(set.FindString(W(id.c_str()), handle));
        const CWideString *text = nullptr, *audio = nullptr, *additional = nullptr;
        ASSERT_TRUE(target.GetAllInLanguage(1, handle, text, audio, additional));
        const CWideString *wantText = nullptr, *wantAudio = nullptr;
        ASSERT_TRUE(set.GetStringAndSpeechInLanguage(1, handle, wantText, wantAudio));
        const CWideString *firstText = nullptr, *firstAudio = nullptr, *firstAdditional = nullptr;
        ASSERT_TRUE(set.GetAllInLanguage(0, handle, firstText, firstAudio, firstAdditional));
        EXPECT_EQ(U(*text), U(*wantText));
        EXPECT_EQ(U(*audio), U(*wantAudio));
        // The second language takes over the first one's remarks.
        EXPECT_EQ(U(*additional), U(*firstAdditional));
        // The first language is left alone.
        EXPECT_EQ(Text(target, 0, handle), Text(set, 0, handle));
    }
}

TEST(StringTableText, ReaderTakesTextAfterTheFirstEquals)
{
    // A two-letter language name gives the prefix "EN=", which must not end up in the text.
    CStringTableSet set;
    set.AddLanguage(W(u"Base"));
    set.AddLanguage(W(u"En"));
    StringHandle handle = 0;
    set.AddStringId(W(u"GREETING"), handle);
    // The text itself holds " = ", so the reader must split at the first '=' only.
    set.SetStringInLanguage(1, handle, W(u"a = b"));
    CTempFolder folder;
    const std::string path = folder.File("en.txt");
    ASSERT_TRUE(set.ExportTranslation(path.c_str(), 0, 1));
    // The line carries the upper-cased name as prefix followed directly by the text.
    EXPECT_NE(ReadUtf16(path).find(u"\r\nEN=a = b\r\n"), std::u16string::npos);
    // The text is cleared so that the import has to restore it.
    set.SetStringInLanguage(1, handle, W(u""));
    ASSERT_TRUE(set.ImportTranslation(path.c_str()));
    // Speech and remark stay empty.
    EXPECT_EQ(Text(set, 1, handle), u"a = b||");
}

TEST(StringTableText, ReaderCases)
{
    struct
    {
        const char* name;
        std::u16string file;
        bool oddByte;
        bool result;
        // Texts of the target language "Second" by id after the import; "-" means absent.
        std::vector<std::pair<std::u16string, std::u16string>> expect;
    } cases[] = {
        {"missing speech line does not swallow the next entry",
         u"\xFEFF" u"2\r\nBase\r\nSecond\r\n#\r\nID=ONE\r\nBAS=x\r\nSEC=one\r\n#note\r\nID=TWO\r\nBAS=y\r\nSEC=two\r\n"
         u"SPCH=two.ogg\r\n",
         false, true, {{u"ONE", u"one||"}, {u"TWO", u"two|two.ogg|note"}}},
        {"unfinished entry is dropped, the next still read",
         u"2\r\nBase\r\nSecond\r\n#\r\nID=ONE\r\n#\r\nID=TWO\r\nBAS=\r\nSEC=two\r\nSPCH=\r\n", false, true,
         {{u"ONE", u"-"}, {u"TWO", u"two||"}}},
        {"no terminator, no last line end, odd last byte",
         u"1\nBase\nSecond\n#\nID=ONE\nBAS=x\nSEC=last", true, true, {{u"ONE", u"last||"}}},
        {"blank and comment lines between header lines, leading blanks",
         u"1\r\n// made by hand\r\nBase\r\n\r\n  Second  extra\r\n\t#r\r\n  ID=ONE  trailing\r\n BAS=x\r\n SEC=y\r\n "
         u"SPCH=s\r\n",
         false, true, {{u"ONE", u"y|s|r"}}},
        {"count stops early", u"1\r\nBase\r\nSecond\r\n#\r\nID=ONE\r\nBAS=\r\nSEC=1\r\nSPCH=\r\n#\r\nID=TWO\r\nBAS=\r\nSEC=2\r\n",
         false, true, {{u"ONE", u"1||"}, {u"TWO", u"-"}}},
        {"entry not starting with #", u"1\r\nBase\r\nSecond\r\nID=ONE\r\n", false, false, {{u"ONE", u"-"}}},
        {"header without digits", u"many\r\nBase\r\nSecond\r\n#\r\nID=ONE\r\nBAS=\r\nSEC=1\r\n", false, false,
         {{u"ONE", u"-"}}},
        {"unknown language", u"1\r\nBase\r\nKlingon\r\n#\r\nID=ONE\r\nBAS=\r\nSEC=1\r\n", false, false,
         {{u"ONE", u"-"}}},
        {"empty file", u"", false, false, {}},
    };
    // One folder for all cases; the same file name is rewritten for each.
    CTempFolder folder;
    for (const auto& c : cases)
    {
        const std::string path = folder.File("case.txt");
        WriteUtf16(path, c.file, c.oddByte);
        CStringTableSet set;
        // Each case starts from a set with no ids, so every imported id is new.
        set.AddLanguage(W(u"Base"));
        set.AddLanguage(W(u"Second"));
        EXPECT_EQ(set.ImportTranslation(path.c_str()), c.result) << c.name;
        for (const auto& want : c.expect)
        {
            StringHandle handle = 0;
            const bool found = set.FindString(W(want.first.c_str()), handle);
            EXPECT_EQ(found ? Text(set, 1, handle) : u"-", want.second) << c.name;
            // An id no language held is added to every language, filled in the target only.
            if (found)
            {
                // The reference language gets the new id with all fields empty.
                EXPECT_EQ(Text(set, 0, handle), u"||") << c.name;
            }
        }
        // Languages stay in step after every case, failed imports included.
        EXPECT_TRUE(set.CheckLanguagesMatch()) << c.name;
    }
    CStringTableSet set;
    // A missing text file fails the import.
    EXPECT_FALSE(set.ImportTranslation(folder.File("missing.txt").c_str()));
}

TEST(StringTableText, LocalImportAddsToTheTargetOnly)
{
    CTempFolder folder;
    const std::string path = folder.File("local.txt");
    WriteUtf16(path, u"1\r\nBase\r\nSecond\r\n#\r\nID=NEW\r\nBAS=\r\nSEC=new\r\nSPCH=\r\n");
    CStringTableSet set;
    set.AddLanguage(W(u"Base"));
    set.AddLanguage(W(u"Second"));
    // The local import fills language 1 only.
    ASSERT_TRUE(set.ImportTranslationLocal(path.c_str()));
    StringHandle handle = 0;
    // FindString searches the first language, which did not receive the id.
    EXPECT_FALSE(set.FindString(u"NEW", handle)) << "the first language did not get the id";
    // Language 1 must be current for the lookup by id to search it.
    set.SetLanguage(1);
    const CWideString* text = nullptr;
    ASSERT_TRUE(set.GetString(W(u"NEW"), text));
    EXPECT_EQ(U(*text), u"new");
}

TEST(StringTableText, TextListAndDefinitionsHeader)
{
    CStringTableSet set;
    CTempFolder folder;
    const std::string header = folder.File("defs.h");
    // With no table the call fails, yet it still writes a header holding only the include guard.
    EXPECT_FALSE(set.ExportDefinitionsHeader(header.c_str())) << "no table";
    {
        std::ifstream in(header);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "#ifndef _STRINGTABLE_DEFINITIONS_H\n#define _STRINGTABLE_DEFINITIONS_H\n\n\n#endif\n");
    }

    set.AddLanguage(W(u"Base"));
    StringHandle handle = 0;
    set.AddStringId(W(u"b_id"), handle);
    set.AddStringId(W(u"abc"), handle);
    // An id with a unit above 127, used to test narrowing and sort order.
    set.AddStringId(W(u"\u00e9x"), handle);
    set.SetLanguage(0);
    // Language 0 is current, so SetString by id writes the Base texts.
    set.SetString(W(u"abc"), W(u"one\ntwo"));
    set.SetString(W(u"b_id"), W(u"bee"));
    ASSERT_TRUE(set.ExportDefinitionsHeader(header.c_str()));
    std::ifstream in(header);
    std::stringstream text;
    text << in.rdbuf();
    // The handle is written in lower-case hex inside parentheses.
    EXPECT_NE(text.str().find("#define abc (0xa0000000)\n"), std::string::npos) << text.str();
    // Units of 128 and above become blanks in the narrowed id.
    EXPECT_NE(text.str().find("#define  x (0x"), std::string::npos) << text.str();

    const std::string list = folder.File("texts.txt");
    // Texts of language 0 are written one per line, with a newline inside a text escaped as
    // backslash-n.
    ASSERT_TRUE(set.ExportTexts(list.c_str(), 0));
    // The id with a non-ASCII unit sorts last; its empty text gives an empty line.
    EXPECT_EQ(ReadUtf16(list), u"\xFEFF" u"one\\ntwo\r\nbee\r\n\r\n");
    // Language 1 does not exist, so the export fails.
    EXPECT_FALSE(set.ExportTexts(list.c_str(), 1));
}

// ---------------------------------------------------------------------------------------
// The game's own table, as the build made it.

TEST(GameStrings, EveryFixedHandleResolvesToItsText)
{
    // The handle table lives with the text source, two folders above this file.
    const fs::path source = fs::path(__FILE__).parent_path().parent_path().parent_path();
    // Lines hold a hex handle, an id and a quoted text; blank lines and lines starting with '#'
    // are skipped.
    std::ifstream handles(source / "content" / "strings" / "handles.txt");
    ASSERT_TRUE(handles) << "content/strings/handles.txt not found from " << source;

    CStringTableSet set;
    // The path is relative, so the test needs the bin folder as working directory.
    ASSERT_TRUE(set.Load("data/Orbitfall_Strings.tbl")) << "run from the bin folder";
    set.SetLanguage(0);
    CWideString name;
    ASSERT_TRUE(set.GetLanguageName(0, name));
    EXPECT_EQ(U(name), u"Russian") << "start-up checks this name";
    // All languages of the built table hold the same ids at the same places.
    EXPECT_TRUE(set.CheckLanguagesMatch());

    std::string line;
    int checked = 0;
    while (std::getline(handles, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream in(line);
        std::string handleText, id;
        in >> handleText >> id;
        // The handle column is parsed as base-16 text.
        const StringHandle handle = static_cast<StringHandle>(std::stoul(handleText, nullptr, 16));
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        // Equal positions mean fewer than two quotes on the line, both npos when there are none.
        ASSERT_NE(open, close) << line;
        const std::string want = line.substr(open + 1, close - open - 1);

        const CWideString* text = nullptr;
        ASSERT_TRUE(set.GetString(handle, text)) << line;
        // Each byte of the expected text becomes one unit.
        EXPECT_EQ(U(*text), std::u16string(want.begin(), want.end())) << line;
        StringHandle found = 0;
        std::u16string wideId(id.begin(), id.end());
        EXPECT_TRUE(set.FindString(wideId.c_str(), found)) << line;
        EXPECT_EQ(found, handle) << line;
        ++checked;
    }
    // Guards against a handle file that is nearly empty passing trivially.
    EXPECT_GE(checked, 100);
}
