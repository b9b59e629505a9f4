// The renderer's table of 512 texture slots, kept alike by both renderers. A texture loaded
// from a Targa file is shared by its path with a reference count and is reloaded into the
// same slot after a video restart, so its handle stays valid; a texture created from pixels
// ("Reserved") belongs to one owner, who creates it again from a restart callback. The
// renderer's device side makes and releases what a slot holds on the device.
#pragma once

#include "graphicsdevice.h"
#include "pixelformat.h"
#include "renderer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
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
    int32_t m_kind = 0;
    int32_t m_wrapS = 0;  // the device's wrap values
    int32_t m_wrapT = 0;
    bool m_noCompress = false;
    bool m_linearFilter = false;
    int32_t m_width = 0;
    int32_t m_height = 0;

    // What the renderer keeps on its device: the OpenGL texture name (-1 when none), or the
    // Direct3D device texture and the format it is stored in.
    int64_t m_apiTexture = -1;
    std::unique_ptr<CDeviceTexture> m_deviceTexture;
    SurfaceFormat m_storageFormat = SURFACEFORMAT_UNKNOWN;
};

// How a texture is to be made, as the caller asked.
struct CTextureParams
{
    bool noCompress = false;
    int32_t wrapS = 0;  // device values
    int32_t wrapT = 0;
    TextureKind kind = TEXTUREKIND_OPAQUE;
    bool linearFilter = false;
};

// The pixels a texture is made from.
struct CTextureImage
{
    int32_t width = 0;
    int32_t height = 0;
    PixelFormat format = PIXELFORMAT_A8R8G8B8;
    const void* pixels = nullptr;
    const uint32_t* palette = nullptr;
};

// The device side of a texture table: one per renderer.
class CTextureStore
{
public:
    virtual ~CTextureStore() = default;
    // Makes the slot's device texture from the image, by the slot's kind, wraps, filter and
    // no-compress values; false leaves the slot without one.
    virtual bool MakeSlotTexture(CTextureSlot& slot, const CTextureImage& image) = 0;
    // Releases what the slot holds on the device; nothing when it holds nothing.
    virtual void FreeSlotTexture(CTextureSlot& slot) = 0;
};

class CTextureTable
{
public:
    // usage: the renderer's texture-memory estimate, which the table resets where a restart
    // or a stop begins it anew.
    CTextureTable(CTextureStore& store, uint32_t& usage);
    CTextureTable(const CTextureTable&) = delete;
    CTextureTable& operator=(const CTextureTable&) = delete;

    // Empties every slot; each starts with the device's clamp value for both wraps.
    void Start(int32_t clampWrap);
    // Releases every device texture and every name.
    void Stop();
    // Before the device goes: releases every device texture; created textures free their
    // slots (their owners make them again), file textures keep theirs for the reload.
    void ReleaseForRestart();
    // After the new device exists: loads every file texture again into its slot, keeping its
    // reference count; false at the first that fails. The estimate then starts from 0.
    bool Reload();
    // Releases every texture and clears every name; the reference counts are left.
    void ReleaseAll();

    // Shares a loaded path (ignoring case) or loads the Targa file into the lowest free slot. A
    // file that is there but cannot be read as an image is said once on the console, naming it
    // and what is wrong: whatever would show it is not shown, and the log is the only trace. (A
    // missing file is the caller's to report: font pages are looked for by number.)
    bool Load(const char* path, const CTextureParams& params, TextureHandle& texture, int32_t* width,
              int32_t* height);
    // Makes a texture of its own from pixels in the lowest free slot.
    bool Create(const CTextureParams& params, const CTextureImage& image, TextureHandle& texture);
    // Drops one reference; the last frees the slot. -1 and free slots are ignored.
    void Release(TextureHandle texture);

    bool IsInUse(TextureHandle texture) const;
    // The slot of a handle in use; null otherwise.
    CTextureSlot* Find(TextureHandle texture);
    // Any slot by index, 0 to 511.
    const CTextureSlot& GetSlot(TextureHandle texture) const { return m_slots[texture]; }

private:
    int32_t FindFreeSlot() const;
    bool LoadFile(CTextureSlot& slot, const char* path);
    void Free(CTextureSlot& slot);

    CTextureStore& m_store;
    uint32_t& m_usage;
    std::array<CTextureSlot, kTextureSlots> m_slots;
    // The damaged files already reported, lowered with '/' separators.
    std::set<std::string> m_reportedFiles;
};
