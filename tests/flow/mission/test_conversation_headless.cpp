// A chat of the game's own data played in a running level, headless with the real services: its
// framed text box appears under the speaker's portrait and types out its page with the pilot's
// name, the game clock stands still while it plays, and the select key takes it to its end.
#include <algorithm>
#include <functional>

#include "conversationmanager.h"
#include "playfixture.h"

namespace
{
int32_t Tally(const uint32_t* pixels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
              const std::function<bool(int32_t, int32_t, int32_t)>& test)
{
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (test(static_cast<int32_t>((p >> 16) & 0xFF), static_cast<int32_t>((p >> 8) & 0xFF),
                     static_cast<int32_t>(p & 0xFF)))
                ++count;
        }
    return count;
}

using ConversationHeadlessTest = CPlayTest;
} // namespace

TEST_F(ConversationHeadlessTest, AChatIsDrawnUnderItsPortraitWhileTheGameWaits)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_NE(g_pConversationManager, nullptr);
    // Behind the chat only the ship in empty space: the field's brown rocks and quick action's
    // station, with its lit windows, share the face's warm colours, so they go first.
    CObjectManager& objects = *GetGame()->GetObjectManager();
    bool wrapped = false;
    for (CGameObject* object = objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects.GetNextObject(wrapped))
        if (object->GetId() != *GetGame()->GetPlayerShipId())
            objects.QueueDelete(object->GetId());
    Frames(1);
    CConversationManager& chats = *g_pConversationManager;
    chats.SetPilotName(u"Nova");
    // The tutorial's first chat, which start-up loaded into its slot: the station's commander
    // speaks, from the right.
    // Every chat the mission controller loads is there: the tutorial's in slots 0 to 11, the
    // story's in 12 to 55.
    for (int32_t i = 0; i < 56; ++i)
        EXPECT_NE(chats.GetConversation(i), nullptr) << "slot " << i;
    const int32_t slot = 0;
    ASSERT_NE(chats.GetConversation(slot), nullptr);
    CConversation& chat = *chats.GetConversation(slot);
    ASSERT_EQ(2, chat.GetPageCount());
    ASSERT_TRUE(chats.Start(slot, nullptr, nullptr));

    const uint32_t before = GetGame()->GetGameTime();
    Frames(90);
    EXPECT_EQ(before, GetGame()->GetGameTime()) << "the game clock stands still";
    EXPECT_EQ(1, chat.GetImageId()) << "the commander's portrait";

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> shot = FullShot("chat.tga", width, height);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(800, width);
    const float scale = static_cast<float>(width) / 640.0f;
    const auto px = [scale](int32_t virtualPixels) { return static_cast<int32_t>(static_cast<float>(virtualPixels) * scale); };
    // The text area: the frame's inside, below the portrait's room.
    const int32_t textLeft = px(chat.m_x + 12);
    const int32_t textTop = px(chat.m_y + chat.m_imageAreaHeight + 12);
    const int32_t textRight = px(chat.m_x + chat.m_width);
    const int32_t textBottom = px(chat.m_y + chat.m_imageAreaHeight + chat.m_textHeight);
    const int32_t area = (textRight - textLeft) * (textBottom - textTop);
    const int32_t letters = Tally(shot.get(), width, textLeft, textTop, textRight, textBottom,
                                  [](int32_t r, int32_t g, int32_t b) { return r > 200 && g > 200 && b > 200; });
    const int32_t panel = Tally(shot.get(), width, textLeft, textTop, textRight, textBottom,
                                [](int32_t r, int32_t g, int32_t b) { return b > r + 15 && b < 0x70 && g < 0x50; });
    EXPECT_GT(letters, 150) << "typed-out text";
    EXPECT_GT(panel, area / 2) << "on the dark blue panel";
    // The commander's portrait, right-aligned above the panel: a face among the uniform's blues.
    const int32_t portraitRight = px(chat.m_x + chat.m_width - 16);
    const int32_t portraitLeft = portraitRight - px(128);
    const int32_t portraitTop = px(chat.m_y);
    const int32_t portraitBottom = px(chat.m_y + 128);
    EXPECT_GT(Tally(shot.get(), width, portraitLeft, portraitTop, portraitRight, portraitBottom,
                    [](int32_t r, int32_t g, int32_t b) { return r > 190 && g > 140 && b > 100 && r > b + 40; }),
              300)
        << "the commander's face";
    // Left of the portrait, above the panel, the empty play field shows through.
    EXPECT_LT(Tally(shot.get(), width, px(chat.m_x), portraitTop, portraitLeft - px(8), portraitBottom,
                    [](int32_t r, int32_t g, int32_t b) { return r > 190 && g > 140 && b > 100 && r > b + 40; }),
              20);

    // The select key (Q) completes the pages and ends the chat; the clock runs again.
    PushKey(SDL_SCANCODE_Q, true);
    for (int32_t i = 0; i < 100 && chats.IsAnyPlaying(); ++i)
        Frames(1);
    PushKey(SDL_SCANCODE_Q, false);
    EXPECT_FALSE(chats.IsAnyPlaying());
    Frames(2);
    EXPECT_GT(GetGame()->GetGameTime(), before);
    AppShutdown();
}
