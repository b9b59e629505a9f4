#include "userfiles.h"

#include <cstdio>

#include "diskfile.h"
#include "file.h"
#include "paths.h"
#include "userfolder.h"

namespace
{
constexpr uint32_t kPathCapacity = 260;
} // namespace

bool GetUserDocumentsFolder(std::string& out)
{
    char buffer[kPathCapacity] = {};
    if (!GetMyDocumentsFolder(buffer, kPathCapacity))
        return false;
    out = buffer;
    return true;
}

void CreateUserFolders()
{
    std::string documents;
    if (!GetUserDocumentsFolder(documents) || !CreateFolderWithParents(documents))
        return;
    static const char* const kFolders[] = {"/Orbitfall", "/orbitfall/screengrabs", "/orbitfall/data",
                                           "/orbitfall/data/saves"};
    for (const char* folder : kFolders)
    {
        // Resolved without case, so "Orbitfall" and "orbitfall" are one folder.
        const std::string wanted = documents + folder;
        std::string path;
        if (!ResolvedPathExists(wanted.c_str()) && ResolvePath(wanted.c_str(), path))
            MakeFolder(path.c_str(), 0755);
    }
}

bool FindFreeScreenshotPath(std::string& out)
{
    std::string documents;
    if (!GetUserDocumentsFolder(documents))
        return false;
    for (uint32_t n = 0;; ++n)
    {
        char name[kPathCapacity];
        snprintf(name, sizeof(name), "%s/orbitfall/screengrabs/Orbitfall_%05u.tga", documents.c_str(), n);
        if (!ResolvedPathExists(name))
            return ResolvePath(name, out);
        if (n == 0xFFFFFFFFu)
            return false;
    }
}
