#include "imagefiles.h"

#include "tgaloader.h"

#include <cstdio>
#include <new>
#include <string>

#include <unistd.h>

namespace
{
// No image the game reads comes near this; a larger file is refused before it is read.
constexpr long kMaxImageFileBytes = 256L * 1024 * 1024;

std::string NormalisePath(const char* path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

// Closes the stream on every path out.
struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFileHandle = std::unique_ptr<std::FILE, CFileCloser>;
} // namespace

bool LoadTargaFile(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels)
{
    if (path == nullptr)
        return false;
    CFileHandle file(std::fopen(NormalisePath(path).c_str(), "rb"));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > kMaxImageFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!bytes || std::fread(bytes.get(), 1, static_cast<size_t>(size), file.get()) != static_cast<size_t>(size))
        return false;
    return LoadTGAFromMemory(bytes.get(), static_cast<size_t>(size), width, height, pixels);
}

bool WriteFileReplacing(const char* path, const void* data, size_t size)
{
    if (path == nullptr)
        return false;
    const std::string target = NormalisePath(path);
    const std::string temporary = target + ".tmp";
    bool written = false;
    {
        CFileHandle file(std::fopen(temporary.c_str(), "wb"));
        if (!file)
            return false;
        written = std::fwrite(data, 1, size, file.get()) == size && std::fflush(file.get()) == 0 &&
                  fsync(fileno(file.get())) == 0;
        written = (std::fclose(file.release()) == 0) && written;
    }
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
