#include "imagefiles.h"

#include "file.h"
#include "tgaloader.h"

#include <new>

namespace
{
// No image the game reads comes near this; a larger file is refused before it is read.
constexpr uint32_t kMaxImageFileBytes = 256u * 1024 * 1024;
} // namespace

bool LoadTargaFile(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels)
{
    if (path == nullptr)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->OpenPath(path, FILE_READ))
        return false;
    const uint32_t size = file->GetSize();
    bool read = false;
    std::unique_ptr<uint8_t[]> bytes;
    if (size != 0 && size <= kMaxImageFileBytes)
    {
        bytes.reset(new (std::nothrow) uint8_t[size]);
        uint32_t got = 0;
        read = bytes && file->Read(bytes.get(), size, &got) && got == size;
    }
    file->Close();
    return read && LoadTGAFromMemory(bytes.get(), size, width, height, pixels);
}

bool WriteFileReplacing(const char* path, const void* data, size_t size)
{
    if (path == nullptr || size > 0xFFFFFFFFu)
        return false;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->OpenPath(path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    uint32_t written = 0;
    if (!file->Write(data, static_cast<uint32_t>(size), &written) || written != size)
        file->AbortWrite();
    // Close renames the temporary file over the target only after every write succeeded.
    return file->Close() && written == size;
}
