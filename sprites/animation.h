// One cinematic: a timeline of numbered frames played one frame per game frame, made of sprite,
// text and sound items whose keys hold their values from frame to frame. It is stored compiled
// in a ".cas" file (a time stamp, the three item counts and the items, little-endian), bound to
// its sheets and samples before it plays, and stepped by the cinematic player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animsound.h"
#include "animsprite.h"
#include "animtext.h"
#include "widestring.h"

class CFileBase;
class CSpriteGroup;
class CSpriteManager;

class CAnimation
{
public:
    // No cinematic comes near this; a larger file is refused before it is read.
    static constexpr uint32_t kMaxFileBytes = 64u << 20;
    // Header: time stamp and three item counts.
    static constexpr size_t kHeaderBytes = 16;

    CAnimation() = default;
    // Unbinds first: the sound channels' callbacks and the render sprites point at the items.
    ~CAnimation();
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // Reads the rest of an open file. False for a short, damaged or malformed file (an item
    // count the bytes cannot hold, an empty track, keys out of frame order); the cinematic is
    // then left as it was.
    bool ReadCas(CFileBase& file);
    bool ReadCasFromMemory(const uint8_t* data, size_t size);
    // timeStamp: seconds since 1970 (UTC), which the compiler's up-to-date test reads back. The
    // file is written beside the target and renamed over it once complete.
    bool WriteCas(const char* path, uint32_t timeStamp) const;
    bool WriteCas(CFileBase& file, uint32_t timeStamp) const;

    // Every item plays over its own frame count; the cinematic counts to its longest.
    void Play(bool loop);
    // Every item plays the range [start, end).
    void PlayRange(uint32_t start, uint32_t end, bool loop);
    void Seek(uint32_t frame);
    // Sprites, then texts, then sounds (unless silent) step; then the frame counts on, back to
    // the start at the end of a looped range.
    void Step();
    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetCurrentFrame() const { return m_currentFrame; }

    // Loads the sheets and makes the render sprites, then loads the samples. The first sprite
    // that cannot be made fails the bind; Unbind then lets go of what was made. The item that
    // failed is named by GetBindFailure.
    bool Bind();
    const std::string& GetBindFailure() const { return m_bindFailure; }
    void Unbind();
    void DrawTexts() const;
    void CentreTexts();
    // Moves every sprite item the given number of layers up (a scene drawn above another).
    void OffsetSpriteLayers(int32_t layers);

    // The sprite groups the cinematic made while binding, found by their number.
    CSpriteGroup* FindGroup(int32_t number) const;
    bool CreateGroup(CSpriteManager& sprites, int32_t number, int32_t layer, CSpriteGroup*& group);

    // Items added by a builder (the authoring compiler); the frame count grows to fit them.
    void AddSprite(std::unique_ptr<CAnimSprite> sprite);
    void AddText(std::unique_ptr<CAnimText> text);
    void AddSound(std::unique_ptr<CAnimSound> sound);
    const std::vector<std::unique_ptr<CAnimSprite>>& GetSprites() const { return m_sprites; }
    const std::vector<std::unique_ptr<CAnimText>>& GetTexts() const { return m_texts; }
    const std::vector<std::unique_ptr<CAnimSound>>& GetSounds() const { return m_sounds; }

    const CWideString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    void SetSilent(bool silent) { m_silent = silent; }

private:
    void RaiseFrameCount(uint32_t count);

    std::vector<std::unique_ptr<CAnimSprite>> m_sprites;
    std::vector<std::unique_ptr<CAnimText>> m_texts;
    std::vector<std::unique_ptr<CAnimSound>> m_sounds;
    uint32_t m_currentFrame = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_startFrame = 0;
    uint32_t m_endFrame = 0;
    bool m_loop = false;
    // The groups made while binding and the sprite manager they belong to; a manager that has
    // gone took them along.
    std::vector<CSpriteGroup*> m_groups;
    CSpriteManager* m_pBoundManager = nullptr;
    CWideString m_name;
    bool m_silent = false;
    std::string m_bindFailure;
};
