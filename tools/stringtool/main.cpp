// stringtool: builds the game's string table from its text source and turns tables back into
// text for translators.
//
//   stringtool import <text file> <table file> [<existing table>]
//       Reads a translation text into the language its third line names (made when missing)
//       and writes the table. With an existing table the texts go into it, keeping its
//       handles; without one the table starts empty and entries land in file order.
//   stringtool export <table file> <text file> [<first language> [<second language>]]
//   stringtool texts <table file> <text file> [<language>]
//   stringtool header <table file> <header file>
//   stringtool place <handle table> <text file> [<language name>]
//       Chooses ids for the texts that code reaches by fixed handle: each id gets a suffix
//       that puts it in its handle's bucket, spare entries fill the places in between, and
//       the entries are written bucket by bucket in place order, so that importing the text
//       into an empty table puts every text at its handle. The handle table is rewritten
//       with the chosen ids.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crc.h"
#include "stringtable.h"

namespace
{
int Usage()
{
    std::fputs("usage: stringtool import <text> <table> [<existing table>]\n"
               "       stringtool export <table> <text> [<first language> [<second language>]]\n"
               "       stringtool texts <table> <text> [<language>]\n"
               "       stringtool header <table> <header>\n"
               "       stringtool place <handle table> <text> [<language name>]\n",
               stderr);
    return 2;
}

int Fail(const char* what, const char* path)
{
    // Paths are printed as data, never used as a format.
    std::fprintf(stderr, "stringtool: %s: %s\n", what, path);
    return 1;
}

bool ParseLanguage(const char* text, int32_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 0 || value > 1000)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool LoadTable(CStringTableSet& set, const char* path)
{
    if (!set.Load(path))
        return false;
    if (set.GetNumLanguages() > 0)
        set.SetLanguage(0);
    return true;
}

int Import(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return Usage();
    const char* textPath = argv[2];
    const char* tablePath = argv[3];
    CStringTableSet set;
    if (argc == 5 && !LoadTable(set, argv[4]))
        return Fail("cannot read the table", argv[4]);

    uint32_t count = 0;
    CWideString firstName, targetName;
    if (!CStringTableSet::ReadTranslationHeader(textPath, count, firstName, targetName))
        return Fail("not a translation text (count and two language names expected)", textPath);
    bool present = false;
    for (int32_t i = 0; i < set.GetNumLanguages() && !present; ++i)
    {
        CWideString name;
        present = set.GetLanguageName(i, name) && name == targetName;
    }
    if (!present)
        set.AddLanguage(targetName);
    if (!set.ImportTranslation(textPath))
        return Fail("cannot import", textPath);
    if (!set.Save(tablePath))
        return Fail("cannot write", tablePath);
    return 0;
}

int Export(int argc, char** argv)
{
    if (argc < 4 || argc > 6)
        return Usage();
    CStringTableSet set;
    if (!LoadTable(set, argv[2]))
        return Fail("cannot read the table", argv[2]);
    int32_t first = 0;
    int32_t second = 0;
    if (argc >= 5 && !ParseLanguage(argv[4], first))
        return Usage();
    second = first;
    if (argc == 6 && !ParseLanguage(argv[5], second))
        return Usage();
    if (!set.ExportTranslation(argv[3], first, second))
        return Fail("cannot export (is the language there?)", argv[3]);
    return 0;
}

int Texts(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return Usage();
    CStringTableSet set;
    if (!LoadTable(set, argv[2]))
        return Fail("cannot read the table", argv[2]);
    int32_t language = 0;
    if (argc == 5 && !ParseLanguage(argv[4], language))
        return Usage();
    if (!set.ExportTexts(argv[3], language))
        return Fail("cannot export (is the language there?)", argv[3]);
    return 0;
}

int Header(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    CStringTableSet set;
    if (!LoadTable(set, argv[2]))
        return Fail("cannot read the table", argv[2]);
    if (!set.ExportDefinitionsHeader(argv[3]))
        return Fail("cannot write the header (is the table empty?)", argv[3]);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Placing fixed handles.

struct CPlacedText
{
    uint32_t handle = 0;
    std::string id;
    std::string text;
    bool spare = false;
};

uint8_t BucketOf(const std::string& id)
{
    CWideString wide;
    wide.Assign(id.c_str());
    return CStringTable::GetBucket(wide);
}

// The id itself when it already lies in the bucket, else the first "<id>_<n>" that does.
std::string IdForBucket(const std::string& base, uint8_t bucket, const std::map<std::string, bool>& taken)
{
    if (BucketOf(base) == bucket && taken.count(base) == 0)
        return base;
    for (int n = 0;; ++n)
    {
        const std::string id = base + "_" + std::to_string(n);
        if (BucketOf(id) == bucket && taken.count(id) == 0)
            return id;
    }
}

// A handle table line: handle, id, and the text in double quotes (kept exactly, trailing
// blanks included). '#' starts a comment line.
bool ParseHandleLine(const std::string& line, CPlacedText& out)
{
    std::istringstream in(line);
    std::string handle;
    if (!(in >> handle >> out.id))
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(handle.c_str(), &end, 16);
    if (end == handle.c_str() || *end != 0 || value > 0xFFFFFFFFul)
        return false;
    out.handle = static_cast<uint32_t>(value);
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open == std::string::npos || close == open)
        return false;
    out.text = line.substr(open + 1, close - open - 1);
    // The text goes into the import file as it stands; a quote inside it would end it early.
    return out.text.find('"') == std::string::npos;
}

int Place(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return Usage();
    const char* handlesPath = argv[2];
    const char* textPath = argv[3];
    const std::string language = argc == 5 ? argv[4] : "Russian";

    std::ifstream in(handlesPath);
    if (!in)
        return Fail("cannot read", handlesPath);
    std::vector<std::string> comments;
    std::map<uint32_t, CPlacedText> wanted;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line))
    {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
        {
            if (wanted.empty())
                comments.push_back(line);
            continue;
        }
        CPlacedText placed;
        if (!ParseHandleLine(line, placed))
        {
            std::fprintf(stderr, "stringtool: %s:%d: expected <handle> <id> \"<text>\"\n", handlesPath, lineNumber);
            return 1;
        }
        if (wanted.count(placed.handle) != 0 && wanted[placed.handle].text != placed.text)
        {
            std::fprintf(stderr, "stringtool: %s:%d: handle 0x%08X given twice with different texts\n", handlesPath,
                         lineNumber, placed.handle);
            return 1;
        }
        wanted[placed.handle] = placed;
    }

    // Every bucket that holds a fixed handle is filled from place 0 up to its last handle.
    std::map<std::string, bool> taken;
    std::vector<CPlacedText> entries;
    std::map<uint32_t, uint32_t> lastInBucket;
    for (const auto& item : wanted)
        lastInBucket[item.first >> 24] = item.first & 0x00FFFFFFu;
    for (const auto& bucket : lastInBucket)
    {
        for (uint32_t position = 0; position <= bucket.second; ++position)
        {
            const uint32_t handle = bucket.first << 24 | position;
            CPlacedText placed;
            auto found = wanted.find(handle);
            if (found != wanted.end())
            {
                placed = found->second;
                // Ids keep their base name; a previous suffix is searched anew.
                placed.id = IdForBucket(placed.id, static_cast<uint8_t>(bucket.first), taken);
                found->second.id = placed.id;
            }
            else
            {
                char base[32];
                std::snprintf(base, sizeof(base), "SPARE_%02X_%u", bucket.first, position);
                placed.handle = handle;
                placed.id = IdForBucket(base, static_cast<uint8_t>(bucket.first), taken);
                placed.spare = true;
            }
            taken[placed.id] = true;
            entries.push_back(placed);
        }
    }

    std::string prefix = language.substr(0, 3);
    for (char& c : prefix)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    std::u16string out = u"\xFEFF";
    auto put = [&out](const std::string& text) {
        for (char c : text)
            out += static_cast<char16_t>(static_cast<unsigned char>(c));
        out += u"\r\n";
    };
    put(std::to_string(entries.size()));
    put(language);
    put(language);
    for (const CPlacedText& entry : entries)
    {
        char remark[64];
        std::snprintf(remark, sizeof(remark), entry.spare ? "#spare place 0x%08X" : "#fixed handle 0x%08X",
                      entry.handle);
        put(remark);
        put("ID=" + entry.id);
        put(prefix + "=" + entry.text);
        put(prefix + "=" + entry.text);
        put("SPCH=");
    }
    std::FILE* file = std::fopen(textPath, "wb");
    if (file == nullptr)
        return Fail("cannot write", textPath);
    std::string bytes;
    for (char16_t unit : out)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        return Fail("cannot write", textPath);

    // The handle table again, now naming the ids that were chosen.
    std::ofstream table(handlesPath, std::ios::trunc);
    for (const std::string& comment : comments)
        table << comment << '\n';
    for (const auto& item : wanted)
    {
        char head[64];
        std::snprintf(head, sizeof(head), "0x%08X  ", item.first);
        std::string id = item.second.id;
        id.resize(std::max<size_t>(id.size(), 32), ' ');
        table << head << id << " \"" << item.second.text << "\"\n";
    }
    if (!table)
        return Fail("cannot write", handlesPath);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "import")
        return Import(argc, argv);
    if (command == "export")
        return Export(argc, argv);
    if (command == "texts")
        return Texts(argc, argv);
    if (command == "header")
        return Header(argc, argv);
    if (command == "place")
        return Place(argc, argv);
    return Usage();
}
