#include "paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace
{

bool EntryExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The first entry of the folder (in byte order) whose name equals the component without
// regard to ASCII letter case; byte order keeps the choice stable when several match.
bool FindEntryWithoutCase(const std::string& folder, const std::string& component, std::string& match)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return false;
    bool found = false;
    while (const dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, component.c_str()) != 0)
            continue;
        if (!found || std::strcmp(entry->d_name, match.c_str()) < 0)
        {
            match = entry->d_name;
            found = true;
        }
    }
    closedir(dir);
    return found;
}

} // namespace

std::string NormalisePathSeparators(const char* path)
{
    std::string result = path != nullptr ? path : "";
    for (char& c : result)
    {
        if (c == '\\')
            c = '/';
    }
    return result;
}

bool ResolvePath(const char* path, std::string& out)
{
    if (path == nullptr || *path == '\0')
        return false;
    const std::string normalised = NormalisePathSeparators(path);
    if (EntryExists(normalised))
    {
        out = normalised;
        return true;
    }

    // Walk the components, keeping the separators exactly as they stand.
    std::string result;
    size_t pos = 0;
    bool matching = true;
    while (pos < normalised.size())
    {
        const size_t slash = normalised.find('/', pos);
        const size_t end = slash == std::string::npos ? normalised.size() : slash;
        std::string component = normalised.substr(pos, end - pos);
        if (matching && !component.empty() && component != "." && component != "..")
        {
            if (!EntryExists(result + component))
            {
                std::string match;
                if (FindEntryWithoutCase(result, component, match))
                    component = match;
                else
                    matching = false;
            }
        }
        result += component;
        if (slash == std::string::npos)
            break;
        result += '/';
        pos = slash + 1;
    }
    out = result;
    return true;
}

bool IsContainedRelativePath(const char* path)
{
    const std::string normalised = NormalisePathSeparators(path);
    // A colon makes a drive ("C:/x", or "C:x", relative to that drive's current folder) or an
    // alternate stream on the system the data was written for; no file of the game has one.
    if (normalised.empty() || normalised[0] == '/' || normalised.find(':') != std::string::npos)
        return false;
    size_t pos = 0;
    while (pos <= normalised.size())
    {
        size_t slash = normalised.find('/', pos);
        if (slash == std::string::npos)
            slash = normalised.size();
        if (normalised.compare(pos, slash - pos, "..") == 0)
            return false;
        pos = slash + 1;
    }
    return true;
}

bool ResolvedPathExists(const char* path)
{
    std::string resolved;
    struct stat info;
    return ResolvePath(path, resolved) && stat(resolved.c_str(), &info) == 0;
}
