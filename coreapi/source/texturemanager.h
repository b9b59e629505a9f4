// One slot of the OpenGL renderer's texture table. A texture loaded from a Targa file is
// shared by its path with a reference count and is reloaded into the same slot after a
// video restart; a texture created from pixels ("Reserved") belongs to one owner, who
// creates it again from a restart callback.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kTextureSlots = 512;

// The name a created texture's slot carries.
extern const char* const kReservedTextureName;

struct CTextureSlot
{
    // A slot is free exactly when it has no name.
    bool HasName() const { return m_hasName; }
    bool IsReserved() const { return m_hasName && m_reserved; }
    const char* GetName() const { return m_reserved ? kReservedTextureName : m_path.c_str(); }

    bool m_hasName = false;
    bool m_reserved = false;  // the name is the shared "Reserved" text
    std::string m_path;       // owned copy of the file path of a file texture
    int32_t m_refCount = 0;
    int64_t m_apiTexture = -1;  // GL texture name, -1 when none
    int32_t m_wrapS = 0;        // GL wrap values
    int32_t m_wrapT = 0;
    int32_t m_kind = 0;
    bool m_noCompress = false;
    bool m_linearFilter = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
