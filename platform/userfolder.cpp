#include "userfolder.h"

#include <cstdlib>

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
