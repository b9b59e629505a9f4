#include "userfiles.h"

#include <cstdio>

#include "diskfile.h"
#include "file.h"
#include "paths.h"
#include "userfolder.h"

namespace
{
constexpr uint32_t kPathCapacity = 260;
// Screenshots are numbered 00000 to 99999.
constexpr uint32_t kScreenshotNumbers = 100000;
} // namespace

bool GetUserDocumentsFolder(std::string& out)
{
    char buffer[kPathCapacity] = {};
    if (!GetMyDocumentsFolder(buffer, kPathCapacity))
        return false;
    out = buffer;
    return true;
}

bool GetUserFilePath(const char* relative, std::string& out)
{
    std::string documents;
    if (!GetUserDocumentsFolder(documents))
        return false;
    const std::string path = documents + "/orbitfall/" + (relative != nullptr ? relative : "");
    return ResolvePath(path.c_str(), out);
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
    // Built without a fixed buffer, so a long documents folder cannot cut the name short.
    std::string folder;
    if (!GetUserFilePath("screengrabs/", folder))
        return false;
    // Every five-digit number taken: no free name, and the search ends.
    for (uint32_t n = 0; n < kScreenshotNumbers; ++n)
    {
        char name[32];
        snprintf(name, sizeof(name), "Orbitfall_%05u.tga", n);
        const std::string path = folder + name;
        if (!ResolvedPathExists(path.c_str()))
            return ResolvePath(path.c_str(), out);
    }
    return false;
}
