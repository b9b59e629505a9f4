#include "imagefiles.h"

#include "file.h"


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
