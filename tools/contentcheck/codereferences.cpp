#include "codereferences.h"

#include "paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The folders of the game's own code: what the program runs. Tools and tests name files of
// their own making.
const char* const kGameFolders[] = {"utility", "app",  "tga_io", "coreapi", "sprites", "ui",
                                    "objects", "ship", "world",  "flow",    "program"};
// The extensions of the files the data folder holds.
const char* const kDataExtensions[] = {".txt", ".spr", ".tga", ".wav", ".ogg", ".cas", ".skin", ".tbl"};
// The player's saves are written by the game into its user folder under this name.
const char* const kPlayerFolders[] = {"data/saves/"};
// Source files larger than this are not the game's code.
constexpr std::uintmax_t kMaxSourceSize = 4u << 20;

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier or number run that ends just before the position.
std::string RunBefore(const std::string& text, size_t at)
{
    size_t start = at;
    while (start > 0 && IsIdentifierChar(text[start - 1]))
        --start;
    return text.substr(start, at - start);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const char* end)
{
    const size_t length = std::char_traits<char>::length(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// A name of the data folder: "data" and a separator first, a data file's extension last.
bool NamesDataFile(const std::string& literal)
{
    const std::string lower = Lower(NormalisePathSeparators(literal.c_str()));
    if (lower.compare(0, 5, "data/") != 0)
        return false;
    for (const char* folder : kPlayerFolders)
        if (lower.compare(0, std::char_traits<char>::length(folder), folder) == 0)
            return false;
    return std::any_of(std::begin(kDataExtensions), std::end(kDataExtensions),
                       [&lower](const char* extension) { return EndsWith(lower, extension); });
}

// Whether a file name matches a name with number conversions ("init%i.txt", "dsec_%02d.cas"):
// each conversion stands for one or more digits, the rest compares without case.
bool MatchesNumbered(const std::string& pattern, size_t p, const std::string& name, size_t n)
{
    while (p < pattern.size())
    {
        if (pattern[p] == '%')
        {
            size_t conversion = p + 1;
            while (conversion < pattern.size() && (std::isdigit(static_cast<unsigned char>(pattern[conversion])) ||
                                                   pattern[conversion] == '-'))
                ++conversion;
            if (conversion >= pattern.size())
                return false;
            if (pattern[conversion] == '%')
            {
                if (n >= name.size() || name[n] != '%')
                    return false;
                p = conversion + 1;
                ++n;
                continue;
            }
            // Digits, as many as the rest of the name leaves.
            size_t digits = n;
            while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
                ++digits;
            for (size_t end = digits; end > n; --end)
                if (MatchesNumbered(pattern, conversion + 1, name, end))
                    return true;
            return false;
        }
        if (n >= name.size() ||
            std::tolower(static_cast<unsigned char>(pattern[p])) != std::tolower(static_cast<unsigned char>(name[n])))
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

// A folder of the data folder whose files the code names by composing them: "data" and a
// separator first, a separator last, below "data" itself and not the player's.
bool NamesDataFolder(const std::string& literal)
{
    const std::string lower = Lower(NormalisePathSeparators(literal.c_str()));
    if (lower.size() <= 5 || lower.compare(0, 5, "data/") != 0 || lower.back() != '/' ||
        lower.find('%') != std::string::npos)
        return false;
    return std::none_of(std::begin(kPlayerFolders), std::end(kPlayerFolders), [&lower](const char* folder) {
        return lower.compare(0, std::char_traits<char>::length(folder), folder) == 0;
    });
}

// A file named relative to the data folder ("music/game1.ogg"): a data file's extension after a
// name of its own, and no "data" folder in front. An extension alone (".tga", which code adds to
// a name it composes) names nothing.
bool NamesRelativeDataFile(const std::string& literal)
{
    const std::string lower = Lower(NormalisePathSeparators(literal.c_str()));
    if (lower.empty() || lower.compare(0, 5, "data/") == 0 || lower.front() == '/' ||
        lower.find_first_of(" :") != std::string::npos)
        return false;
    const size_t slash = lower.rfind('/');
    const std::string name = lower.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.empty() || name.front() == '.')
        return false;
    return std::any_of(std::begin(kDataExtensions), std::end(kDataExtensions),
                       [&lower](const char* extension) { return EndsWith(lower, extension); });
}

// The files below the working folder a name resolves to, in lower case: the file itself, or every
// file of its folder that a numbered name matches. None when nothing matches.
std::vector<std::string> ResolveAll(const std::string& literal)
{
    const std::string path = NormalisePathSeparators(literal.c_str());
    std::string resolved;
    if (path.find('%') == std::string::npos)
    {
        if (!ResolvedPathExists(path.c_str()) || !ResolvePath(path.c_str(), resolved))
            return {};
        return {Lower(resolved)};
    }
    const size_t split = path.rfind('/');
    const std::string folder = path.substr(0, split);
    const std::string pattern = path.substr(split + 1);
    if (folder.find('%') != std::string::npos || !ResolvePath(folder.c_str(), resolved))
        return {};
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(resolved, error), end; it != end; it.increment(error))
        if (MatchesNumbered(pattern, 0, it->path().filename().string(), 0))
            found.push_back(Lower(resolved + "/" + it->path().filename().string()));
    std::sort(found.begin(), found.end());
    return found;
}
} // namespace

bool MatchesNumberedName(const std::string& pattern, const std::string& name)
{
    return MatchesNumbered(pattern, 0, name, 0);
}

std::vector<std::string> ReadStringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    size_t i = 0;
    while (i < source.size())
    {
        const char c = source[i];
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/')
        {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
        }
        else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*')
        {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            i += 2;
        }
        else if (c == '"')
        {
            const std::string prefix = RunBefore(source, i);
            if (!prefix.empty() && prefix.back() == 'R')
            {
                // A raw literal: R"delimiter( ... )delimiter".
                const size_t open = source.find('(', i);
                if (open == std::string::npos)
                    break;
                const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
                const size_t end = source.find(close, open);
                if (end == std::string::npos)
                    break;
                literals.push_back(source.substr(open + 1, end - open - 1));
                i = end + close.size();
                continue;
            }
            std::string literal;
            for (++i; i < source.size() && source[i] != '"' && source[i] != '\n'; ++i)
            {
                if (source[i] == '\\' && i + 1 < source.size())
                {
                    const char escaped = source[++i];
                    if (escaped != '\\' && escaped != '"' && escaped != '\'')
                        literal += '\\';
                    literal += escaped;
                }
                else
                {
                    literal += source[i];
                }
            }
            literals.push_back(literal);
            ++i;
        }
        else if (c == '\'')
        {
            // A character literal, unless the quote separates a number's digits (1'000).
            const std::string prefix = RunBefore(source, i);
            if (!prefix.empty() && prefix != "u" && prefix != "U" && prefix != "L" && prefix != "u8")
            {
                ++i;
                continue;
            }
            for (++i; i < source.size() && source[i] != '\'' && source[i] != '\n'; ++i)
                if (source[i] == '\\')
                    ++i;
            ++i;
        }
        else
        {
            ++i;
        }
    }
    return literals;
}

std::vector<std::string> CheckCodeReferences(const std::string& sourceFolder, const std::string& baseFolder,
                                             CCodeDataNames* names)
{
    std::vector<std::string> problems;
    std::vector<fs::path> sources;
    std::error_code error;
    for (const char* folder : kGameFolders)
        for (fs::recursive_directory_iterator it(fs::path(sourceFolder) / folder, error), end; it != end;
             it.increment(error))
        {
            const std::string extension = it->path().extension().string();
            if ((extension == ".cpp" || extension == ".h") && it->is_regular_file(error) &&
                it->file_size(error) <= kMaxSourceSize)
                sources.push_back(it->path());
        }
    std::sort(sources.begin(), sources.end());
    if (sources.empty())
        return {sourceFolder + ": holds none of the game's sources"};

    const fs::path before = fs::current_path(error);
    fs::current_path(baseFolder, error);
    if (error)
        return {baseFolder + ": cannot be entered"};
    for (const fs::path& path : sources)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string relative = path.lexically_relative(sourceFolder).generic_string();
        for (const std::string& literal : ReadStringLiterals(text.str()))
        {
            if (NamesDataFile(literal))
            {
                const std::vector<std::string> found = ResolveAll(literal);
                if (found.empty())
                    problems.push_back(relative + ": \"" + literal + "\": no such file in the data folder");
                if (names != nullptr)
                    names->m_files.insert(found.begin(), found.end());
            }
            else if (names != nullptr && NamesDataFolder(literal))
            {
                names->m_folders.insert(Lower(NormalisePathSeparators(literal.c_str())));
            }
            else if (names != nullptr && NamesRelativeDataFile(literal))
            {
                names->m_tails.insert(Lower(NormalisePathSeparators(literal.c_str())));
            }
        }
    }
    fs::current_path(before, error);
    return problems;
}
