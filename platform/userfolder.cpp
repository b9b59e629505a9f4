#include "userfolder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace
{
// Drops trailing '/' so callers can append "/orbitfall" without doubling it; "/" stays.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool GetDocumentsFolder(std::string& out)
{
    // A relative XDG_DATA_HOME is invalid by the base-directory convention and is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
    {
        out = WithoutTrailingSlash(dataHome);
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
    {
        std::string base = WithoutTrailingSlash(home);
        if (base == "/")
            base.clear();
        out = base + "/.local/share";
        return true;
    }
    return false;
}

bool CreateFolderWithParents(const std::string& path)
{
    if (path.empty())
        return false;
    // Each component in turn, from the root down; one that exists already is left as it is.
    struct stat info;
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        const std::string part = path.substr(0, end);
        const bool isFolder = stat(part.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!isFolder && mkdir(part.c_str(), 0700) != 0)
            return false;
        if (end == std::string::npos)
            break;
    }
    return true;
}
