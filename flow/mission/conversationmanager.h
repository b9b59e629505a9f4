// The conversation manager: up to 128 loaded conversations (the tutorial's and the story's
// chats, which the mission controller loads at start-up into fixed slots), the ones playing
// updated each frame and drawn inside sprite layer 17, and the pilot's name that "[p_name]"
// shows in conversations and alert boxes. While any conversation plays the game clock stands
// still, so the world and every timer in game time wait for the player.
//
// It is the shell's conversation service; one exists for the whole run, reached through
// g_pConversationManager.
#pragma once

#include <cstdint>
#include <memory>

#include "appservices.h"
#include "conversation.h"
#include "widestring.h"

class CConversationManager final : public CShellConversations
{
public:
    static constexpr int32_t kNumSlots = 128;
    // Conversations draw after the sprites of this layer.
    static constexpr int32_t kDrawLayer = 17;

    enum Error : int32_t
    {
        ERROR_NONE = 0,
        ERROR_BAD_SLOT = 1,  // a slot outside 0 to 127 or without a conversation
        ERROR_UNREADABLE = 4, // a file that cannot be read
    };

    // No name, no conversations; g_pConversationManager points here while it lives.
    CConversationManager();
    ~CConversationManager() override;
    CConversationManager(const CConversationManager&) = delete;
    CConversationManager& operator=(const CConversationManager&) = delete;

    // CShellConversations.
    // Hooks DrawAll into sprite layer 17.
    void RegisterDrawCallback() override;
    // Once per frame: every playing conversation, in slot order.
    void UpdateAll() override;
    bool IsAnyPlaying() override;
    const char16_t* GetPilotName() override;
    // The name shown for "[p_name]": at most 8 characters of it are kept.
    void SetPilotName(const char* name) override;
    // A conversation file into its fixed slot (a missing file leaves a gap and never moves the
    // others); the file's first language.
    bool Load(int32_t slot, const char* path) override;
    // Deletes every conversation.
    void FreeAll() override;

    // Loads a conversation file into the first free slot. False when none is free (the slot is
    // -1), when the file cannot be read (error 4) or when the conversation's own read fails.
    bool Load(const char* path, int32_t language, int32_t& slot);
    // Loads a conversation file into that slot, which must be free (so a missing file leaves
    // its own slot empty and never moves the others).
    bool LoadInto(const char* path, int32_t language, int32_t slot);
    // Starts the slot's conversation from its first page unless it already plays. False (error
    // 1) for a slot without one.
    bool Start(int32_t slot, ConversationEndCallback onEnd, void* userData);
    bool IsPlaying(int32_t slot);
    // Every playing conversation ends at once (the player leaves the game).
    void StopAll();
    // Every playing conversation, in slot order, at the layer's depth.
    void DrawAll(float depth);

    void SetPilotName(const char16_t* name);
    const CWideString& GetPilotNameString() const { return m_pilotName; }
    int32_t GetError() const { return m_error; }
    CConversation* GetConversation(int32_t slot);

    // The UI clock at which a conversation last took a press; shared by all of them.
    uint32_t m_lastInputTime = 0;

private:
    bool IsValidSlot(int32_t slot) const;

    CWideString m_pilotName;
    int32_t m_error = ERROR_NONE;
    std::unique_ptr<CConversation> m_conversations[kNumSlots];
};

// The one conversation manager while it exists.
extern CConversationManager* g_pConversationManager;
