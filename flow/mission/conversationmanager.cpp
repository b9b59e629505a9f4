/*
 * Holds at most kNumSlots conversations as unique pointers, one per slot, and passes the shell's
 * per-frame update and sprite-layer draw on to the ones playing. Both Load overloads build
 * conversations through LoadInto. The block file is freed whether or not the read succeeds, and
 * only a conversation that read fully is stored in its slot. The constructor publishes the
 * instance through g_pConversationManager, which the draw callback checks before each use.
 */
#include "conversationmanager.h"

#include <new>

#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "runningservices.h"
#include "textparse.h"

CConversationManager* g_pConversationManager = nullptr;

namespace
{
// The sprite layer's call: every playing conversation, drawn at the layer's depth.
void DrawConversations(int32_t, float depth)
{
    // The sprite layer can still call after the manager is gone, because the destructor clears
    // this pointer; the check skips drawing in that case.
    if (g_pConversationManager != nullptr)
        g_pConversationManager->DrawAll(depth);
}
} // namespace

CConversationManager::CConversationManager()
{
    g_pConversationManager = this;
}

CConversationManager::~CConversationManager()
{
    FreeAll();
    // Clears the global only if it still points here, so a newer manager's registration is left in
    // place.
    if (g_pConversationManager == this)
        g_pConversationManager = nullptr;
}

void CConversationManager::RegisterDrawCallback()
{
    if (CShellSpriteManager* sprites = GetSpriteManager())
        sprites->SetLayerCallback(DrawConversations, 0, kDrawLayer);
}

bool CConversationManager::IsValidSlot(int32_t slot) const
{
    return slot >= 0 && slot < kNumSlots && m_conversations[slot] != nullptr;
}

bool CConversationManager::Load(const char* path, int32_t language, int32_t& slot)
{
    slot = -1;
    for (int32_t i = 0; i < kNumSlots; ++i)
    {
        if (m_conversations[i] == nullptr)
        {
            // A failed load ends the search instead of trying the next free slot, so slot stays
            // -1.
            if (!LoadInto(path, language, i))
                return false;
            slot = i;
            return true;
        }
    }
    return false;
}

bool CConversationManager::LoadInto(const char* path, int32_t language, int32_t slot)
{
    if (slot < 0 || slot >= kNumSlots || m_conversations[slot] != nullptr)
    {
        m_error = ERROR_BAD_SLOT;
        return false;
    }
    CBlock* block = nullptr;
    if (path == nullptr || !LoadBlockFile(path, block, kBlockFileMaxNestLevel) || block == nullptr)
    {
        m_error = ERROR_UNREADABLE;
        if (g_pConsole != nullptr)
            g_pConsole->Print("Cannot read the conversation %s", path != nullptr ? path : "(none)");
        return false;
    }
    // The nothrow allocation turns running out of memory into a plain false, which the next line
    // treats like a failed read.
    std::unique_ptr<CConversation> conversation(new (std::nothrow) CConversation(*this, slot));
    const bool read = conversation != nullptr && conversation->Read(*block, language, path);
    // The block is needed only during Read. It is freed before the result is checked so that both
    // paths release it, and a conversation that failed to read is destroyed by its unique_ptr.
    FreeBlock(block);
    if (!read)
        return false;
    m_conversations[slot] = std::move(conversation);
    return true;
}

bool CConversationManager::Start(int32_t slot, ConversationEndCallback onEnd, void* userData)
{
    if (!IsValidSlot(slot))
    {
        m_error = ERROR_BAD_SLOT;
        return false;
    }
    CConversation& conversation = *m_conversations[slot];
    // A conversation that is already playing keeps running, and the call still succeeds.
    if (!conversation.IsPlaying())
        conversation.Start(onEnd, userData);
    return true;
}

bool CConversationManager::IsPlaying(int32_t slot)
{
    if (!IsValidSlot(slot))
    {
        m_error = ERROR_BAD_SLOT;
        return false;
    }
    return m_conversations[slot]->IsPlaying();
}

bool CConversationManager::IsAnyPlaying()
{
    for (const std::unique_ptr<CConversation>& conversation : m_conversations)
    {
        if (conversation != nullptr && conversation->IsPlaying())
            return true;
    }
    return false;
}

void CConversationManager::StopAll()
{
    for (std::unique_ptr<CConversation>& conversation : m_conversations)
        if (conversation != nullptr)
            conversation->Stop();
}

void CConversationManager::UpdateAll()
{
    for (std::unique_ptr<CConversation>& conversation : m_conversations)
    {
        if (conversation != nullptr && conversation->IsPlaying())
            conversation->Update();
    }
}

void CConversationManager::DrawAll(float depth)
{
    for (std::unique_ptr<CConversation>& conversation : m_conversations)
    {
        if (conversation != nullptr && conversation->IsPlaying())
            conversation->Draw(depth);
    }
}

void CConversationManager::FreeAll()
{
    for (std::unique_ptr<CConversation>& conversation : m_conversations)
        conversation.reset();
}

void CConversationManager::SetPilotName(const char16_t* name)
{
    // Pilot names are at most 8 characters, however long the text handed over.
    if (name == nullptr || *name == 0)
    {
        m_pilotName.Clear();
        return;
    }
    const uint32_t length = static_cast<uint32_t>(WideStrLen(name));
    const uint32_t kept = static_cast<uint32_t>(kPilotNameLength);
    // Example: a 10-character name keeps its first 8 characters when kPilotNameLength is 8.
    m_pilotName.Assign(name, length < kept ? length : kept);
}

void CConversationManager::SetPilotName(const char* name)
{
    char16_t wide[kPilotNameLength + 1] = {};
    // Each byte is widened as unsigned char, so 0xE9 becomes U+00E9 rather than a negative value.
    // The zeroed array terminates the copy, and a null name yields an empty string, which clears
    // the name.
    for (int32_t i = 0; name != nullptr && i < kPilotNameLength && name[i] != 0; ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
    SetPilotName(wide);
}

bool CConversationManager::Load(int32_t slot, const char* path)
{
    return LoadInto(path, 0, slot);
}

const char16_t* CConversationManager::GetPilotName()
{
    const char16_t* name = m_pilotName.GetBuffer();
    // Callers always get a terminated string, which is empty when no name was set.
    return name != nullptr ? name : u"";
}

CConversation* CConversationManager::GetConversation(int32_t slot)
{
    // An empty slot also yields nullptr through get().
    return slot >= 0 && slot < kNumSlots ? m_conversations[slot].get() : nullptr;
}
