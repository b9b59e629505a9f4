/*
 * Keeps the 512-slot texture table. Load shares a slot by path or reads a Targa file into a new
 * one, Create fills a slot from the caller's pixels, and Release counts references down until Free
 * hands the device texture back to the CTextureStore and clears the name. The table owns names,
 * counts and the creation values that the store reads from the slot. Around a video restart,
 * ReleaseForRestart runs before the device goes and Reload runs after the new one exists; between
 * the two, file slots keep their name and count, so their handles keep their index.
 */
#include "texturetable.h"

#include "console.h"
#include "file.h"
#include "tgaloader.h"

#include <cctype>

const char* const kReservedTextureName = "Reserved";

namespace
{
// Compares whole strings. The loop stops at the first terminator, and the last test is true only
// when both strings ended together, so "a" does not match "ab".
bool EqualNoCase(const char* a, const char* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Copies only the caller's creation values, and the callers run it before MakeSlotTexture, which
// reads them from the slot. Size, name and count are set afterwards, and only on success.
void SetParams(CTextureSlot& slot, const CTextureParams& params)
{
    slot.m_noCompress = params.noCompress;
    slot.m_wrapS = params.wrapS;
    slot.m_wrapT = params.wrapT;
    slot.m_kind = params.kind;
    slot.m_linearFilter = params.linearFilter;
}
} // namespace

CTextureTable::CTextureTable(CTextureStore& store, uint32_t& usage) : m_store(store), m_usage(usage) {}

// Slots are overwritten with defaults without calling the store, so nothing on the device is
// released here. Both wraps start at the clamp value instead of 0.
void CTextureTable::Start(int32_t clampWrap)
{
    m_usage = 0;
    for (CTextureSlot& slot : m_slots)
    {
        slot = CTextureSlot();
        slot.m_wrapS = clampWrap;
        slot.m_wrapT = clampWrap;
    }
}

// The reference count and size are left as they were; the next Load or Create that takes the slot
// sets them again.
void CTextureTable::Free(CTextureSlot& slot)
{
    m_store.FreeSlotTexture(slot);
    slot.m_hasName = false;
    slot.m_reserved = false;
    slot.m_path.clear();
}

void CTextureTable::Stop()
{
    for (CTextureSlot& slot : m_slots)
        Free(slot);
    m_usage = 0;
}

// Each named slot's device texture goes back to the store. Only the name flags of created slots
// are cleared, so file slots stay named with their path and count for Reload.
void CTextureTable::ReleaseForRestart()
{
    for (CTextureSlot& slot : m_slots)
    {
        if (!slot.HasName())
            continue;
        m_store.FreeSlotTexture(slot);
        // Created textures are made again by their owners' restart callbacks.
        if (slot.m_reserved)
        {
            slot.m_hasName = false;
            slot.m_reserved = false;
        }
    }
    m_usage = 0;
}

bool CTextureTable::Reload()
{
    for (CTextureSlot& slot : m_slots)
    {
        // Free slots are skipped, and so are created ones; ReleaseForRestart has already unnamed
        // those.
        if (!slot.HasName() || slot.m_reserved)
            continue;
        const std::string path = slot.m_path;
        // Stops at the first failure, so file slots after it stay named but have no device
        // texture.
        if (!LoadFile(slot, path.c_str()))
            return false;
    }
    // From here on the estimate counts only what is created or loaded after the restart.
    m_usage = 0;
    return true;
}

void CTextureTable::ReleaseAll()
{
    for (CTextureSlot& slot : m_slots)
        if (slot.HasName())
            Free(slot);
    m_usage = 0;
}

bool CTextureTable::IsInUse(TextureHandle texture) const
{
    // The range test comes first, so -1 or 512 never indexes the array.
    return texture >= 0 && texture < kTextureSlots && m_slots[texture].HasName();
}

CTextureSlot* CTextureTable::Find(TextureHandle texture)
{
    return IsInUse(texture) ? &m_slots[texture] : nullptr;
}

int32_t CTextureTable::FindFreeSlot() const
{
    // Returns the lowest free index, or -1 when all 512 slots are named.
    for (int32_t i = 0; i < kTextureSlots; ++i)
        if (!m_slots[i].HasName())
            return i;
    return -1;
}

bool CTextureTable::LoadFile(CTextureSlot& slot, const char* path)
{
    CTextureImage image;
    std::unique_ptr<uint32_t[]> pixels;
    std::string problem;
    // The pixel buffer is freed when this returns, so MakeSlotTexture has to finish with it before
    // then.
    if (!LoadTGA(path, image.width, image.height, pixels, &problem))
    {
        // A "missing" problem stays silent here. Any other failure is printed once per file, keyed
        // by the lowered path with backslashes turned to slashes, so "Art\A.TGA" and "art/a.tga"
        // are reported once between them.
        if (problem != "missing" && g_pConsole != nullptr)
        {
            std::string lowered;
            for (const char* c = path; *c != 0; ++c)
                lowered += *c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            if (m_reportedFiles.insert(lowered).second)
                g_pConsole->Print("%s: cannot be read as a Targa image (%s); it is not shown", path, problem.c_str());
        }
        return false;
    }
    image.format = PIXELFORMAT_A8R8G8B8;
    image.pixels = pixels.get();
    if (!m_store.MakeSlotTexture(slot, image))
        return false;
    // The size is stored only when the store made the device texture.
    slot.m_width = image.width;
    slot.m_height = image.height;
    return true;
}

bool CTextureTable::Load(const char* path, const CTextureParams& params, TextureHandle& texture, int32_t* width,
                         int32_t* height)
{
    if (path == nullptr)
        return false;
    int32_t found = -1;
    // Searches every named slot, created ones included, and stops at the first match.
    for (int32_t i = 0; i < kTextureSlots && found < 0; ++i)
        if (m_slots[i].HasName() && EqualNoCase(m_slots[i].GetName(), path))
            found = i;
    if (found >= 0)
        ++m_slots[found].m_refCount;  // the other arguments are those of the first load
    else
    {
        found = FindFreeSlot();
        if (found < 0)
            return false;
        CTextureSlot& slot = m_slots[found];
        SetParams(slot, params);
        if (!LoadFile(slot, path))
            return false;
        // Name and count are set only after LoadFile succeeds, so a failed load leaves the slot
        // free.
        slot.m_path = path;
        slot.m_hasName = true;
        slot.m_reserved = false;
        slot.m_refCount = 1;
    }
    texture = found;
    if (width != nullptr)
        *width = m_slots[found].m_width;
    if (height != nullptr)
        *height = m_slots[found].m_height;
    return true;
}

bool CTextureTable::Create(const CTextureParams& params, const CTextureImage& image, TextureHandle& texture)
{
    const int32_t free = FindFreeSlot();
    if (free < 0)
        return false;
    CTextureSlot& slot = m_slots[free];
    SetParams(slot, params);
    if (!m_store.MakeSlotTexture(slot, image))
        return false;
    slot.m_width = image.width;
    slot.m_height = image.height;
    slot.m_path.clear();
    // A created slot is named kReservedTextureName with a count of 1, so a single Release frees
    // it.
    slot.m_hasName = true;
    slot.m_reserved = true;
    slot.m_refCount = 1;
    texture = free;
    return true;
}

void CTextureTable::Release(TextureHandle texture)
{
    CTextureSlot* slot = Find(texture);
    // The count is decremented before the test: 2 becomes 1 and the call returns; 1 becomes 0 and
    // the slot is freed.
    if (slot == nullptr || --slot->m_refCount > 0)
        return;
    Free(*slot);
}
