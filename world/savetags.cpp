#include "savetags.h"

#include <cstdint>
#include <cstring>

#include "file.h"

namespace
{
constexpr uint32_t kTagLength = 4;
} // namespace

bool WriteTag(CFileBase& file, const char* letters)
{
    return file.WriteString(letters);
}

bool ReadOptionalTag(CFileBase& file, const char* letters)
{
    const uint32_t start = file.GetPosition();
    uint32_t length = 0;
    char tag[kTagLength] = {};
    uint32_t read = 0;
    if (file.ReadUInt(length) && length == kTagLength && file.Read(tag, kTagLength, &read) && read == kTagLength &&
        std::memcmp(tag, letters, 3) == 0)
        return true;
    // Back to where the tag would have begun, however much of it was read.
    file.Seek(static_cast<int32_t>(start) - static_cast<int32_t>(file.GetPosition()));
    return false;
}
