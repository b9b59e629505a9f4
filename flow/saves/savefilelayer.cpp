/*
 * Disk implementation of the save file layer. Writes go through CFile at the path as given.
 * Renames and removals resolve each path first and fall back to the raw path when resolution
 * fails.
 */
#include "savefilelayer.h"

#include "diskfile.h"
#include "file.h"
#include "paths.h"

namespace
{
std::string Resolved(const std::string& path)
{
    std::string out;
    return ResolvePath(path.c_str(), out) ? out : path;
}
} // namespace

bool CDiskSaveFileLayer::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    CFile file;
    if (!file.OpenPath(path.c_str(), FILE_WRITE))
        return false;
    uint32_t written = 0;
    // An empty vector succeeds without a write call; otherwise every byte must be counted as
    // written.
    const bool ok = bytes.empty() || (file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) &&
                                      written == bytes.size());
    return file.Close() && ok;
}

bool CDiskSaveFileLayer::RenameFile(const std::string& from, const std::string& to)
{
    return ::RenameFile(Resolved(from).c_str(), Resolved(to).c_str());
}

void CDiskSaveFileLayer::RemoveFile(const std::string& path)
{
    ::RemoveFile(Resolved(path).c_str());
}
