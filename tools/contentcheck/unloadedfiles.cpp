#include "unloadedfiles.h"

#include "contentcheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// The extensions of the files the game reads from its data folder.
const char* const kDataExtensions[] = {".txt", ".spr", ".tga", ".wav", ".ogg", ".cas", ".skin", ".tbl"};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file lies directly in one of the folders the code composes names in.
bool InNamedFolder(const std::string& file, const std::set<std::string>& folders)
{
    const size_t slash = file.rfind('/');
    return slash != std::string::npos && folders.count(file.substr(0, slash + 1)) != 0;
}

// The file's path ends, on a folder boundary, in a name the code gives relative to the data folder.
bool EndsInNamedTail(const std::string& file, const std::set<std::string>& tails)
{
    return std::any_of(tails.begin(), tails.end(), [&file](const std::string& tail) {
        const size_t separators = static_cast<size_t>(std::count(tail.begin(), tail.end(), '/'));
        // The same number of trailing components as the tail has.
        size_t start = file.size();
        for (size_t i = 0; i <= separators; ++i)
        {
            const size_t slash = start == 0 ? std::string::npos : file.rfind('/', start - 1);
            if (slash == std::string::npos)
                return false;
            start = slash;
        }
        return MatchesNumberedName(tail, file.substr(start + 1));
    });
}
} // namespace

std::vector<std::string> CheckUnloadedFiles(const std::string& baseFolder,
                                            const std::set<std::string>& fromData,
                                            const CCodeDataNames& fromCode)
{
    std::vector<std::string> files;
    std::error_code error;
    const fs::path data = fs::path(baseFolder) / "data";
    for (fs::recursive_directory_iterator it(data, error), end; it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(baseFolder).generic_string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> problems;
    for (const std::string& file : files)
    {
        const std::string lower = Lower(file);
        if (std::none_of(std::begin(kDataExtensions), std::end(kDataExtensions),
                         [&lower](const char* extension) { return EndsWith(lower, extension); }))
            continue;
        if (fromData.count(lower) != 0 || fromCode.m_files.count(lower) != 0 ||
            InNamedFolder(lower, fromCode.m_folders) || EndsInNamedTail(lower, fromCode.m_tails))
            continue;
        problems.push_back(file +
                           ": no data file and no name of the game's code refers to it, so nothing loads it");
    }
    return problems;
}

std::vector<std::string> CheckDataAndCode(const std::string& baseFolder, const std::string& sourceFolder)
{
    std::set<std::string> fromData;
    std::vector<std::string> problems = CheckContent(baseFolder, &fromData);
    CCodeDataNames fromCode;
    const std::vector<std::string> code = CheckCodeReferences(sourceFolder, baseFolder, &fromCode);
    problems.insert(problems.end(), code.begin(), code.end());
    // Sources that name nothing of the data are no sources of the game's (the code check says so):
    // every file would seem unloaded.
    if (fromCode.m_files.empty() && fromCode.m_folders.empty() && fromCode.m_tails.empty())
        return problems;
    const std::vector<std::string> unloaded = CheckUnloadedFiles(baseFolder, fromData, fromCode);
    problems.insert(problems.end(), unloaded.begin(), unloaded.end());
    return problems;
}
