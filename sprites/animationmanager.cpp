/*
 * Owns the loaded cinematics in a fixed array of slots, and keeps apart from them a play list of
 * plain pointers into those slots, which UpdateAll and DrawTexts walk. A cinematic enters a slot
 * only after its file has been read whole, and every later call finds it by slot number.
 * UnbindAnimation, Stop and the destructor take it off the play list before it unbinds or goes.
 */
#include "animationmanager.h"

#include "animation.h"
#include "audiointerface.h"
#include "file.h"

#include <algorithm>
#include <new>

CAnimationManager::CAnimationManager() = default;

// Emptied before any slot is reset, so the list holds no pointer to a deleted cinematic while the
// slots go.
CAnimationManager::~CAnimationManager()
{
    // Each cinematic unbinds itself as it is deleted.
    m_playing.clear();
    for (std::unique_ptr<CAnimation>& slot : m_slots)
        slot.reset();
}

CAnimation* CAnimationManager::GetAnimation(uint32_t slot) const
{
    return slot < kNumSlots ? m_slots[slot].get() : nullptr;
}

int32_t CAnimationManager::FindAnimation(const char* name) const
{
    if (name == nullptr)
        return -1;
    // The name compared is the path LoadAnimation stored, so a slot is found by the exact path it
    // was loaded from.
    for (uint32_t i = 0; i < kNumSlots; ++i)
        if (m_slots[i] != nullptr && m_slots[i]->GetName().Equals(name))
            return static_cast<int32_t>(i);
    return -1;
}

bool CAnimationManager::LoadAnimation(const char* path, uint32_t& slot)
{
    if (path == nullptr)
        return false;
    // A path already loaded is answered before free slots are sought, so it succeeds even with all
    // 128 slots taken.
    const int32_t loaded = FindAnimation(path);
    if (loaded != -1)
    {
        slot = static_cast<uint32_t>(loaded);
        return true;
    }
    uint32_t free = 0;
    while (free < kNumSlots && m_slots[free] != nullptr)
        ++free;
    if (free == kNumSlots)
        return false;
    // The file closes with its object on every path; the cinematic enters its slot only once
    // it has been read whole.
    std::unique_ptr<CFile> file = CreateFileObject();
    std::unique_ptr<CAnimation> animation(new (std::nothrow) CAnimation());
    // On any failure slot is left unwritten, and the unique pointers drop the half-made cinematic.
    if (!file || !animation || !file->Open("", path, FILE_READ) || !animation->ReadCas(*file))
        return false;
    file->Close();
    animation->SetName(path);
    m_slots[free] = std::move(animation);
    slot = free;
    return true;
}

bool CAnimationManager::BindAnimation(uint32_t slot)
{
    CAnimation* animation = GetAnimation(slot);
    return animation != nullptr && animation->Bind();
}

bool CAnimationManager::UnbindAnimation(uint32_t slot)
{
    CAnimation* animation = GetAnimation(slot);
    if (animation == nullptr)
        return false;
    // Off the list first, so that UpdateAll and DrawTexts stop reaching it before it lets go of
    // its sprites and samples.
    RemoveFromPlayList(animation);
    animation->Unbind();
    return true;
}

bool CAnimationManager::Start(uint32_t slot, bool silent, bool range, uint32_t start, uint32_t end, bool loop)
{
    CAnimation* animation = GetAnimation(slot);
    if (animation == nullptr)
        return false;
    // A cinematic already on the list keeps its place; only a new one goes to the front, which
    // keeps the list newest first.
    if (std::find(m_playing.begin(), m_playing.end(), animation) == m_playing.end())
        m_playing.insert(m_playing.begin(), animation);
    animation->SetSilent(silent);
    if (range)
        animation->PlayRange(start, end, loop);
    else
        animation->Play(loop);
    return true;
}

bool CAnimationManager::Play(uint32_t slot, bool loop)
{
    return Start(slot, false, false, 0, 0, loop);
}

bool CAnimationManager::PlayRange(uint32_t slot, uint32_t start, uint32_t end, bool loop)
{
    return Start(slot, false, true, start, end, loop);
}

bool CAnimationManager::PlaySilent(uint32_t slot, bool loop)
{
    return Start(slot, true, false, 0, 0, loop);
}

bool CAnimationManager::PlayRangeSilent(uint32_t slot, uint32_t start, uint32_t end, bool loop)
{
    return Start(slot, true, true, start, end, loop);
}

void CAnimationManager::Stop(uint32_t slot)
{
    const CAnimation* animation = GetAnimation(slot);
    if (animation == nullptr || std::find(m_playing.begin(), m_playing.end(), animation) == m_playing.end())
        return;
    // StopVoice names no cinematic; it runs only when this one is on the list.
    GetAudioInterface().StopVoice();
    RemoveFromPlayList(animation);
}

void CAnimationManager::RemoveFromPlayList(const CAnimation* animation)
{
    m_playing.erase(std::remove(m_playing.begin(), m_playing.end(), animation), m_playing.end());
}

void CAnimationManager::UpdateAll()
{
    // Walked by range-for, so no Step may add to or remove from the play list.
    for (CAnimation* animation : m_playing)
        animation->Step();
}

void CAnimationManager::DrawTexts() const
{
    for (const CAnimation* animation : m_playing)
        animation->DrawTexts();
}

void CAnimationManager::Seek(uint32_t slot, uint32_t frame)
{
    if (CAnimation* animation = GetAnimation(slot))
        animation->Seek(frame);
}

uint32_t CAnimationManager::GetCurrentFrame(uint32_t slot) const
{
    const CAnimation* animation = GetAnimation(slot);
    // An empty slot answers 0, as a cinematic at its first frame does.
    return animation != nullptr ? animation->GetCurrentFrame() : 0;
}

uint32_t CAnimationManager::GetFrameCount(uint32_t slot) const
{
    const CAnimation* animation = GetAnimation(slot);
    return animation != nullptr ? animation->GetFrameCount() : 0;
}

void CAnimationManager::CentreTexts(uint32_t slot)
{
    if (CAnimation* animation = GetAnimation(slot))
        animation->CentreTexts();
}
