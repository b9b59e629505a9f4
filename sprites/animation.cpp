/*
 * Loads, saves and plays a cinematic made of sprite, text and sound items, and binds those items
 * to the sprite manager and to sound loading. The file holds a header of four unsigned values (a
 * time stamp and the three item counts), then every sprite, every text and every sound in that
 * order, each read and written by the item itself. Playback state is a current, start and end
 * frame plus a loop flag; Play, PlayRange and Seek push it down to every item, and Step advances
 * it, with the frame count taken from the longest item. Unbind, which also runs on destruction and
 * before a new load takes effect, releases the sprites, the groups made through CreateGroup and
 * the sounds.
 */
#include "animation.h"

#include "bytereader.h"
#include "dataerror.h"
#include "file.h"
#include "textparse.h"
#include "spritegroup.h"
#include "spritemanager.h"

#include <new>

namespace
{
// The least each item can take in a file: empty texts and one key in every track. The item
// counts of the header are checked against them before anything is made.
constexpr uint64_t kMinSpriteBytes = 12 + (4 + CAnimPosKey::kBytes) + (4 + CAnimAngleKey::kBytes) +
                                     (4 + CAnimScaleKey::kBytes) + (4 + CAnimColourKey::kBytes) +
                                     2 * (4 + CAnimUIntKey::kBytes);
// Texts take 12 bytes plus a position track and a colour track, and sounds 9 bytes plus two float
// tracks and one unsigned track; each track is counted as 4 bytes plus one key.
constexpr uint64_t kMinTextBytes = 12 + (4 + CAnimPosKey::kBytes) + (4 + CAnimColourKey::kBytes);
constexpr uint64_t kMinSoundBytes = 9 + 2 * (4 + CAnimFloatKey::kBytes) + (4 + CAnimUIntKey::kBytes);

template <class Item>
bool ReadItems(CByteReader& reader, uint32_t count, std::vector<std::unique_ptr<Item>>& items)
{
    // The counts have already been checked against the bytes left, so this reserve is bounded by
    // the file size.
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        // An allocation failure or a failed Read stops at once, and the items read so far are
        // freed with the vector.
        std::unique_ptr<Item> item(new (std::nothrow) Item());
        if (!item || !item->Read(reader))
            return false;
        items.push_back(std::move(item));
    }
    return true;
}

template <class Item> uint32_t LongestItem(const std::vector<std::unique_ptr<Item>>& items)
{
    uint32_t longest = 0;
    for (const auto& item : items)
        longest = item->GetFrameCount() > longest ? item->GetFrameCount() : longest;
    return longest;
}
} // namespace

CAnimation::~CAnimation()
{
    Unbind();
}

bool CAnimation::ReadCas(CFileBase& file)
{
    const uint32_t size = file.GetSize();
    const uint32_t position = file.GetPosition();
    // A position past the end, or more bytes left than kMaxFileBytes, fails before any allocation.
    if (position > size || size - position > kMaxFileBytes)
        return false;
    const uint32_t length = size - position;
    // One byte is allocated when nothing is left, so the array never has size 0; the read of 0
    // bytes still goes through.
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length == 0 ? 1 : length]);
    uint32_t got = 0;
    if (!bytes || !file.Read(bytes.get(), length, &got) || got != length)
        return false;
    return ReadCasFromMemory(bytes.get(), length);
}

bool CAnimation::ReadCasFromMemory(const uint8_t* data, size_t size)
{
    CByteReader reader(data, size);
    uint32_t timeStamp = 0;
    uint32_t spriteCount = 0;
    uint32_t textCount = 0;
    uint32_t soundCount = 0;
    if (!reader.ReadUInt(timeStamp) || !reader.ReadUInt(spriteCount) || !reader.ReadUInt(textCount) ||
        !reader.ReadUInt(soundCount))
        return false;
    // The counts widen to 64 bits before multiplying, so even the largest counts cannot overflow.
    // For example, a header asking for 1000 texts is refused unless at least 1000 times
    // kMinTextBytes bytes follow it.
    const uint64_t least =
        spriteCount * kMinSpriteBytes + textCount * kMinTextBytes + soundCount * kMinSoundBytes;
    if (least > reader.Remaining())
        return false;
    // Read whole before anything is kept, so a damaged file leaves the cinematic as it was.
    std::vector<std::unique_ptr<CAnimSprite>> sprites;
    std::vector<std::unique_ptr<CAnimText>> texts;
    std::vector<std::unique_ptr<CAnimSound>> sounds;
    if (!ReadItems(reader, spriteCount, sprites) || !ReadItems(reader, textCount, texts) ||
        !ReadItems(reader, soundCount, sounds))
        return false;
    // The old items are unbound before being replaced; the new ones arrive unbound, so Bind must
    // run for them.
    Unbind();
    m_sprites = std::move(sprites);
    m_texts = std::move(texts);
    m_sounds = std::move(sounds);
    // The frame count restarts from 0 and rises to the longest item of the three lists; playback
    // returns to frame 0 without touching start, end or loop.
    m_frameCount = 0;
    RaiseFrameCount(LongestItem(m_sprites));
    RaiseFrameCount(LongestItem(m_texts));
    RaiseFrameCount(LongestItem(m_sounds));
    m_currentFrame = 0;
    return true;
}

bool CAnimation::WriteCas(const char* path, uint32_t timeStamp) const
{
    CFile file;
    // On a failed write, AbortWrite runs before Close and false is returned; otherwise the result
    // of Close decides.
    if (path == nullptr || !file.Open("", path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    if (!WriteCas(file, timeStamp))
    {
        file.AbortWrite();
        file.Close();
        return false;
    }
    return file.Close();
}

bool CAnimation::WriteCas(CFileBase& file, uint32_t timeStamp) const
{
    // This is the same layout ReadCasFromMemory reads: the four values, then sprites, texts and
    // sounds.
    if (!file.WriteUInt(timeStamp) || !file.WriteUInt(static_cast<uint32_t>(m_sprites.size())) ||
        !file.WriteUInt(static_cast<uint32_t>(m_texts.size())) ||
        !file.WriteUInt(static_cast<uint32_t>(m_sounds.size())))
        return false;
    for (const auto& sprite : m_sprites)
        if (!sprite->Write(file))
            return false;
    for (const auto& text : m_texts)
        if (!text->Write(file))
            return false;
    for (const auto& sound : m_sounds)
        if (!sound->Write(file))
            return false;
    return true;
}

void CAnimation::Play(bool loop)
{
    m_currentFrame = 0;
    m_startFrame = 0;
    // Play covers every frame from 0 up to m_frameCount.
    m_endFrame = m_frameCount;
    m_loop = loop;
    for (const auto& sprite : m_sprites)
        sprite->Play(loop);
    for (const auto& text : m_texts)
        text->Play(loop);
    for (const auto& sound : m_sounds)
        sound->Play(loop);
}

void CAnimation::PlayRange(uint32_t start, uint32_t end, bool loop)
{
    m_currentFrame = start;
    m_startFrame = start;
    // The range is not checked against m_frameCount, and every item is given the same range.
    m_endFrame = end;
    m_loop = loop;
    for (const auto& sprite : m_sprites)
        sprite->PlayRange(start, end, loop);
    for (const auto& text : m_texts)
        text->PlayRange(start, end, loop);
    for (const auto& sound : m_sounds)
        sound->PlayRange(start, end, loop);
}

void CAnimation::Seek(uint32_t frame)
{
    m_currentFrame = frame;
    for (const auto& sprite : m_sprites)
        sprite->Seek(frame);
    for (const auto& text : m_texts)
        text->Seek(frame);
    for (const auto& sound : m_sounds)
        sound->Seek(frame);
}

void CAnimation::Step()
{
    for (const auto& sprite : m_sprites)
        sprite->Step();
    for (const auto& text : m_texts)
        text->Step();
    // A silent cinematic does not step its sounds, while its sprites and texts still advance.
    if (!m_silent)
        for (const auto& sound : m_sounds)
            sound->Step();
    ++m_currentFrame;
    // Without loop the frame keeps counting past the end. With loop, reaching the end frame wraps
    // to the start: in a range of 10 to 20, the step from 19 gives 20, which becomes 10.
    if (m_loop && m_currentFrame >= m_endFrame)
        m_currentFrame = m_startFrame;
}

namespace
{
// An item's file name as 7-bit text, for a log line.
std::string NarrowName(const CWideString& name)
{
    std::string text;
    // Stops at the first 0 unit; a name with no buffer gives an empty text.
    for (uint32_t i = 0; name.GetBuffer() != nullptr && name.GetBuffer()[i] != 0; ++i)
        text += NarrowUnit(name.GetBuffer()[i]);
    return text;
}
} // namespace

bool CAnimation::Bind()
{
    // Each attempt starts with no failure text; on false, the text names the first item that
    // failed.
    m_bindFailure.clear();
    CSpriteManager* sprites = g_pSpriteManager;
    if (!m_sprites.empty())
    {
        if (sprites == nullptr)
        {
            m_bindFailure = "no sprite manager for its sprites";
            return false;
        }
        // The manager is recorded before binding, so that Unbind can find it even after a partial
        // bind; items bound before a failure stay bound.
        m_pBoundManager = sprites;
        for (const auto& sprite : m_sprites)
        {
            // The cinematic names its sheets and sounds: one outside the game's data is not read.
            const std::string foreign = DescribeForeignFileName(NarrowName(sprite->GetName()).c_str());
            // A name of one unit or none is exempt from the test for files outside the game's
            // data.
            if (!foreign.empty() && sprite->GetName().GetLength() > 1)
            {
                m_bindFailure = "its sprite " + foreign;
                return false;
            }
            if (!sprite->Bind(*this, *sprites))
            {
                m_bindFailure = "its sprite \"" + NarrowName(sprite->GetName()) + "\" cannot be made";
                return false;
            }
        }
    }
    // Sounds are bound whether or not there are sprites, and they need no sprite manager.
    for (const auto& sound : m_sounds)
    {
        const std::string foreign = DescribeForeignFileName(NarrowName(sound->GetName()).c_str());
        if (!foreign.empty() && sound->GetName().GetLength() > 1)
        {
            m_bindFailure = "its sound " + foreign;
            return false;
        }
        if (!sound->Bind())
        {
            m_bindFailure = "its sound \"" + NarrowName(sound->GetName()) + "\" cannot be loaded";
            return false;
        }
    }
    return true;
}

void CAnimation::Unbind()
{
    // Sprites and groups of a manager that has gone went with it.
    CSpriteManager* sprites = m_pBoundManager == g_pSpriteManager ? m_pBoundManager : nullptr;
    // When the global manager is no longer the one that was bound, the sprites are unbound with
    // null and the groups are only forgotten, not deleted.
    for (const auto& sprite : m_sprites)
        sprite->Unbind(sprites);
    if (sprites != nullptr)
        for (CSpriteGroup* group : m_groups)
            sprites->DeleteGroup(group);
    m_groups.clear();
    m_pBoundManager = nullptr;
    for (const auto& sound : m_sounds)
        sound->Unbind();
}

void CAnimation::DrawTexts() const
{
    for (const auto& text : m_texts)
        text->Draw();
}

void CAnimation::CentreTexts()
{
    for (const auto& text : m_texts)
        text->SetCentred(true);
}

void CAnimation::OffsetSpriteLayers(int32_t layers)
{
    // Adds the layer count to the z of every position key of every sprite, so a negative count
    // moves them the other way.
    for (const auto& sprite : m_sprites)
        for (CAnimPosKey& key : sprite->GetPositions().GetKeys())
            key.m_z += static_cast<float>(layers);
}

CSpriteGroup* CAnimation::FindGroup(int32_t number) const
{
    // The first group carrying that number is returned.
    for (CSpriteGroup* group : m_groups)
        if (group->m_userValue == number)
            return group;
    return nullptr;
}

bool CAnimation::CreateGroup(CSpriteManager& sprites, int32_t number, int32_t layer, CSpriteGroup*& group)
{
    CSpriteGroup* made = nullptr;
    if (!sprites.CreateGroup(layer, made))
        return false;
    // The number is kept in m_userValue for FindGroup, and the group is listed so that Unbind
    // deletes it.
    made->m_userValue = number;
    m_groups.push_back(made);
    group = made;
    return true;
}

void CAnimation::AddSprite(std::unique_ptr<CAnimSprite> sprite)
{
    // Adding an item can only lengthen the cinematic, since m_frameCount never shrinks here.
    RaiseFrameCount(sprite->GetFrameCount());
    m_sprites.push_back(std::move(sprite));
}

void CAnimation::AddText(std::unique_ptr<CAnimText> text)
{
    RaiseFrameCount(text->GetFrameCount());
    m_texts.push_back(std::move(text));
}

void CAnimation::AddSound(std::unique_ptr<CAnimSound> sound)
{
    RaiseFrameCount(sound->GetFrameCount());
    m_sounds.push_back(std::move(sound));
}

void CAnimation::RaiseFrameCount(uint32_t count)
{
    // Keeps the larger of the two counts.
    if (count > m_frameCount)
        m_frameCount = count;
}
