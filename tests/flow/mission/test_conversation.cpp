// Conversations: a chat file read into pages (string-table pages wrapped with their speech,
// literal pages without), played one character per frame with the pilot's name typed in and the
// page's speech started with its first character, completed and turned by the select keys at
// most once per half second, pictures switched by their tags, the last lines kept in view, and
// every file that cannot be read (or a speech name too long to hand on) refused without harm.
#include "uicontrolfixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "conversationmanager.h"
#include "debugoutput.h"
#include "game.h"
#include "gamecontrols.h"

namespace
{
constexpr int32_t kKeyQ = 16;

struct CEnd
{
    int32_t m_calls = 0;
    int32_t m_slot = -1;
};

void OnEnd(void* userData, int32_t slot)
{
    auto* end = static_cast<CEnd*>(userData);
    ++end->m_calls;
    end->m_slot = slot;
}

class ConversationTest : public CUIControlTest
{
protected:
    void SetUp() override
    {
        CUIControlTest::SetUp();
        m_manager = std::make_unique<CConversationManager>();
        m_manager->SetPilotName(u"Ace");
        m_controls = m_pGame->GetControls();
        m_controls->SetKey(GAME_ACTION_FIRE1, kKeyQ);
        // Game time 0 reads as no press at all: start a little later.
        Step(false);
        Step(false);
        m_renderer.AddTexture("data/chat/left.tga", 64, 48);
        m_renderer.AddTexture("data/chat/right.tga", 32, 40);
        SetDebugOutputSink(&m_debug);
    }
    void TearDown() override
    {
        SetDebugOutputSink(nullptr);
        m_manager.reset();
        CUIControlTest::TearDown();
    }

    // One frame of the game: the user interface's clock, the actions with the select key held or
    // not, the conversations.
    void Step(bool select)
    {
        CGameFixtureBase::Frame([&] {
            m_ui->UpdateTime();
            m_input.m_keys[kKeyQ] = select;
            m_controls->Update();
            m_manager->UpdateAll();
        });
    }
    // A conversation file in the working folder: the layout, the pictures 1 (left) and 2 (right),
    // and the pages given (each the inside of a page block).
    std::string WriteChat(const std::string& name, const std::vector<std::string>& pages,
                          int32_t textHeight = 66, const std::string& pictures = "")
    {
        std::string text = "CONVERSATION\n{\n\tPrecacheImages\n\t{\n";
        text += pictures.empty() ? "\t\t1\tdata/chat/left.tga\n\t\talignleft1\ttrue\n\t\t2\tdata/chat/right.tga\n"
                                 : pictures;
        text += "\t\tnotAPicture\tdata/none.tga\n\t}\n\tfontidx\t1\n\tx\t20\n\ty\t30\n\twidth\t300\n"
                "\timageheight\t50\n\ttextheight\t" +
                std::to_string(textHeight) + "\n\tEnglish\n\t{\n";
        for (size_t i = 0; i < pages.size(); ++i)
            text += "\t\tpage" + std::to_string(i) + "\n\t\t{\n" + pages[i] + "\t\t}\n";
        text += "\t}\n}\n";
        const std::string path = "data/chat/" + name;
        std::filesystem::create_directories("data/chat");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += "\t\t\tline" + std::to_string(i) + "\t" + lines[i] + "\n";
        return text;
    }
    void AddSpeechString(const char* id, const char16_t* text, const char16_t* speech)
    {
        StringHandle handle = 0;
        ASSERT_TRUE(m_strings.AddStringId(CWideString(id), handle));
        CWideString wideText;
        wideText.Assign(text);
        CWideString wideSpeech;
        wideSpeech.Assign(speech);
        m_strings.SetStringAndSpeech(handle, wideText, wideSpeech);
    }
    int32_t Load(const std::string& path)
    {
        int32_t slot = -1;
        EXPECT_TRUE(m_manager->Load(path.c_str(), 0, slot)) << path;
        return slot;
    }
    // Frames without input until the page is complete; how many it took.
    int32_t RevealPage(CConversation& conversation)
    {
        int32_t frames = 0;
        while (!conversation.IsPageDone() && frames < 400)
        {
            Step(false);
            ++frames;
        }
        return frames;
    }
    // The glyphs one draw of the playing conversations puts down, as left edge and top.
    std::vector<std::pair<float, float>> DrawGlyphs(TextureHandle skip = -2)
    {
        m_renderer.m_batches.clear();
        m_manager->DrawAll(0.5f);
        std::vector<std::pair<float, float>> glyphs;
        for (const CRecordedBatch& batch : m_renderer.m_batches)
        {
            if (batch.m_texture == *m_ui->GetSkinTexture() || batch.m_texture == skip || IsPicture(batch.m_texture))
                continue;
            for (size_t v = 0; v + 6 <= batch.m_vertices.size(); v += 6)
                glyphs.emplace_back(batch.m_vertices[v].x, batch.m_vertices[v].y);
        }
        return glyphs;
    }
    bool IsPicture(TextureHandle texture) const
    {
        const auto found = m_renderer.m_loaded.find(texture);
        return found != m_renderer.m_loaded.end() && found->second.find("data/chat/") == 0;
    }

    std::unique_ptr<CConversationManager> m_manager;
    CGameControls* m_controls = nullptr;
    CRecordingDebugOutput m_debug;
};
} // namespace

TEST_F(ConversationTest, PlaysToItsEndWithThePilotsNameAndItsSpeech)
{
    AddSpeechString("CHAT_HELLO", u"Hello there.", u"data/speech/hello.ogg");
    const int32_t slot =
        Load(WriteChat("story.txt", {"\t\t\ttextidstring\tCHAT_HELLO\n", Lines({"Hello [p_name].", "Bye"})}));
    CConversation& conversation = *m_manager->GetConversation(slot);
    ASSERT_EQ(2, conversation.GetPageCount());
    EXPECT_EQ("data/speech/hello.ogg", conversation.GetSpeech(0));
    EXPECT_EQ("", conversation.GetSpeech(1)) << "literal lines have no speech";

    CEnd end;
    EXPECT_FALSE(m_manager->IsAnyPlaying());
    ASSERT_TRUE(m_manager->Start(slot, OnEnd, &end));
    EXPECT_TRUE(m_manager->IsAnyPlaying());
    m_audio.m_voices.clear();
    Step(false);
    // The speech starts with the page's first character.
    EXPECT_EQ((std::vector<std::string>{"stop", "data/speech/hello.ogg"}), m_audio.m_voices);
    RevealPage(conversation);
    EXPECT_EQ(0, conversation.GetPage());

    // Select turns the page; the literal page speaks nothing.
    Step(true);
    EXPECT_EQ(1, conversation.GetPage());
    EXPECT_FALSE(conversation.IsPageDone());
    // "Hello " in six frames; the tag is met in the seventh, which types the first letter of
    // "Ace"; two more letters and the name's end take four more; then the full stop and the
    // line's end: 13 frames.
    int32_t frames = 0;
    while (conversation.GetLine() == 0 && frames < 100)
    {
        Step(false);
        ++frames;
    }
    EXPECT_EQ(13, frames);
    EXPECT_EQ(4, RevealPage(conversation)) << "three letters and the line's end";
    const auto completed = DrawGlyphs();
    // "Hello Ace." and "Bye", the tag never drawn.
    EXPECT_EQ(10u + 3u, completed.size());
    // The first glyph stands inside the frame's border, below the picture's room.
    const CUISkinMetrics& metrics = m_ui->GetMetrics();
    ASSERT_FALSE(completed.empty());
    EXPECT_FLOAT_EQ(static_cast<float>(20 + metrics.conversationBorderWidth), completed.front().first);

    // The last page ends the conversation, stops the speech and calls the end once.
    m_audio.m_voices.clear();
    int32_t guard = 0;
    while (m_manager->IsAnyPlaying() && guard++ < 100)
        Step(true);
    EXPECT_FALSE(m_manager->IsPlaying(slot));
    EXPECT_EQ(1, end.m_calls);
    EXPECT_EQ(slot, end.m_slot);
    EXPECT_EQ((std::vector<std::string>{"stop"}), m_audio.m_voices);
    Step(true);
    EXPECT_EQ(1, end.m_calls);
    // It can play again, from the first page.
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    EXPECT_EQ(0, conversation.GetPage());
}

TEST_F(ConversationTest, HoldingSelectCompletesThenTurnsAtMostEveryHalfSecond)
{
    // Pages long enough that typing never completes one before the half second is up.
    const int32_t slot = Load(WriteChat("held.txt", {Lines({"the first page of the conversation"}),
                                                     Lines({"and the second page of the conversation"})}));
    CConversation& conversation = *m_manager->GetConversation(slot);
    CEnd end;
    ASSERT_TRUE(m_manager->Start(slot, OnEnd, &end));
    // The state after each frame with select held from the start: c complete, t turned, e ended.
    std::vector<int32_t> changes;
    int32_t lastPage = 0;
    bool lastDone = false;
    for (int32_t frame = 1; frame <= 60 && end.m_calls == 0; ++frame)
    {
        Step(true);
        if (conversation.IsPageDone() != lastDone || conversation.GetPage() != lastPage || end.m_calls > 0)
            changes.push_back(frame);
        lastDone = conversation.IsPageDone();
        lastPage = conversation.GetPage();
    }
    // 40 ms frames: the first press completes the page at once; each later step waits for more
    // than 500 ms, the 13th frame after.
    EXPECT_EQ((std::vector<int32_t>{1, 14, 27, 40}), changes);
    EXPECT_EQ(1, end.m_calls);
}

TEST_F(ConversationTest, APageOfManyLinesShowsOnlyTheLastOnes)
{
    // 33 pixels of text in lines 11 apart: two completed lines stay in view.
    const int32_t slot = Load(WriteChat("long.txt", {Lines({"aa", "bb", "cc", "dd", "ee"})}, 33));
    CConversation& conversation = *m_manager->GetConversation(slot);
    EXPECT_EQ(2, conversation.GetLinesPerPage());
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    // Line "cc" half typed: "aa" and "bb" above it.
    for (int32_t i = 0; i < 3 + 3 + 1; ++i)
        Step(false);
    ASSERT_EQ(2, conversation.GetLine());
    auto glyphs = DrawGlyphs();
    std::set<float> rows;
    for (const auto& glyph : glyphs)
        rows.insert(glyph.second);
    EXPECT_EQ(5u, glyphs.size());
    EXPECT_EQ(3u, rows.size());
    // Completed at once: only "dd" and "ee".
    Step(true);
    glyphs = DrawGlyphs();
    rows.clear();
    for (const auto& glyph : glyphs)
        rows.insert(glyph.second);
    EXPECT_EQ(4u, glyphs.size());
    EXPECT_EQ(2u, rows.size());
}

TEST_F(ConversationTest, PictureTagsSwitchThePictureAndOtherTagsAreSkipped)
{
    const int32_t slot =
        Load(WriteChat("pictures.txt", {Lines({"[1]a", "[-1]b", "[2]c", "[7]d", "[zz]e", "f[g"}),
                                        Lines({"[1]x", std::string(30, 'y') + "[2]z"})}));
    CConversation& conversation = *m_manager->GetConversation(slot);
    ASSERT_EQ(2u, conversation.GetImages().size()) << "a line that is not numbered is no picture";
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    std::vector<int32_t> pictureAtLineEnd;
    int32_t line = 0;
    while (!conversation.IsPageDone())
    {
        Step(false);
        if (conversation.GetLine() != line)
        {
            pictureAtLineEnd.push_back(conversation.GetImageId());
            line = conversation.GetLine();
        }
    }
    // [7] names no picture: the one shown stays.
    EXPECT_EQ((std::vector<int32_t>{1, -1, 2, 2, 2, 2}), pictureAtLineEnd);
    EXPECT_NE(std::string::npos, m_debug.GetText().find("Failed to parse image tag in conversation!!\n"));
    // The right-aligned picture stands at the right of the conversation, at its top.
    m_renderer.m_batches.clear();
    m_manager->DrawAll(0.5f);
    bool pictureDrawn = false;
    for (const CRecordedBatch& batch : m_renderer.m_batches)
    {
        if (!IsPicture(batch.m_texture))
            continue;
        pictureDrawn = true;
        ASSERT_EQ(6u, batch.m_vertices.size());
        float left = batch.m_vertices[0].x;
        float top = batch.m_vertices[0].y;
        for (const RenderVertex& vertex : batch.m_vertices)
        {
            left = std::min(left, vertex.x);
            top = std::min(top, vertex.y);
        }
        EXPECT_FLOAT_EQ(static_cast<float>(20 + 300 - 32 - 2 * m_ui->GetMetrics().conversationBorderWidth), left);
        EXPECT_FLOAT_EQ(30.0f, top);
    }
    EXPECT_TRUE(pictureDrawn);

    // A page shown at once takes the picture of its last picture tag, which its typing had not
    // reached yet.
    Step(true);
    ASSERT_EQ(1, conversation.GetPage());
    for (int32_t i = 0; i < 14; ++i)
        Step(false);
    EXPECT_EQ(1, conversation.GetImageId());
    Step(true);
    EXPECT_TRUE(conversation.IsPageDone());
    EXPECT_EQ(2, conversation.GetImageId());
}

TEST_F(ConversationTest, AnEmptyPilotNameEndsTheTypingAtItsTagAndALongOneIsCut)
{
    m_manager->SetPilotName(u"");
    const int32_t slot = Load(WriteChat("name.txt", {Lines({"[p_name]x"})}));
    CConversation& conversation = *m_manager->GetConversation(slot);
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    Step(false);
    EXPECT_FALSE(conversation.IsTypingName()) << "ended in the frame that met the tag";
    EXPECT_EQ(8u, conversation.GetColumn());
    EXPECT_EQ(2, RevealPage(conversation));

    m_manager->SetPilotName(u"Commander Long");
    EXPECT_EQ(std::u16string(u"Commande"), std::u16string(m_manager->GetPilotName()));
    EXPECT_EQ(9u, m_manager->GetPilotNameString().GetLength());
}

TEST_F(ConversationTest, FilesThatCannotBeReadLeaveTheirSlotsFree)
{
    int32_t slot = 5;
    EXPECT_FALSE(m_manager->Load("data/chat/none.txt", 0, slot));
    EXPECT_EQ(-1, slot);
    EXPECT_EQ(CConversationManager::ERROR_UNREADABLE, m_manager->GetError());

    // A picture that cannot be loaded, and a file without its language.
    EXPECT_FALSE(m_manager->Load(WriteChat("badpicture.txt", {Lines({"a"})}, 66, "\t\t1\tdata/chat/missing.tga\n").c_str(),
                                 0, slot));
    const std::string noLanguage = "data/chat/nolanguage.txt";
    std::ofstream(noLanguage) << "CONVERSATION\n{\n\tx\t1\n}\n";
    EXPECT_FALSE(m_manager->Load(noLanguage.c_str(), 0, slot));
    EXPECT_FALSE(m_manager->Load(WriteChat("english.txt", {Lines({"a"})}).c_str(), 1, slot)) << "one language only";
    EXPECT_EQ(nullptr, m_manager->GetConversation(0));

    // Fixed slots leave a gap for a missing file; the next plain load takes the first free one.
    EXPECT_TRUE(m_manager->LoadInto(WriteChat("one.txt", {Lines({"a"})}).c_str(), 0, 1));
    EXPECT_FALSE(m_manager->LoadInto("data/chat/none.txt", 0, 2));
    EXPECT_FALSE(m_manager->LoadInto(WriteChat("taken.txt", {Lines({"a"})}).c_str(), 0, 1)) << "slot 1 is taken";
    EXPECT_EQ(CConversationManager::ERROR_BAD_SLOT, m_manager->GetError());
    EXPECT_TRUE(m_manager->Load(WriteChat("two.txt", {Lines({"a"})}).c_str(), 0, slot));
    EXPECT_EQ(0, slot);

    // Slots outside the table or without a conversation.
    for (int32_t bad : {-1, 2, 128})
    {
        EXPECT_FALSE(m_manager->Start(bad, nullptr, nullptr)) << bad;
        EXPECT_FALSE(m_manager->IsPlaying(bad)) << bad;
        EXPECT_EQ(CConversationManager::ERROR_BAD_SLOT, m_manager->GetError());
    }
    m_manager->FreeAll();
    EXPECT_EQ(nullptr, m_manager->GetConversation(1));
    EXPECT_FALSE(m_manager->IsAnyPlaying());
}

TEST_F(ConversationTest, ASpeechNameTooLongToHandOnIsLeftOut)
{
    const std::u16string name = u"data/speech/" + std::u16string(300, u'x') + u".ogg";
    AddSpeechString("CHAT_LONG", u"Words.", name.c_str());
    const int32_t slot = Load(WriteChat("longspeech.txt", {"\t\t\ttextidstring\tCHAT_LONG\n"}));
    EXPECT_TRUE(ConsoleHas("data/chat/longspeech.txt: leaves out a speech file name longer than 259 characters on page 0"));
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    m_audio.m_voices.clear();
    Step(false);
    EXPECT_TRUE(m_audio.m_voices.empty());
}

// The string table names a page's speech and the chat its pictures, as data files name files: a
// name outside the game's data is not followed. The page stays silent; the chat with such a
// picture is refused as one whose picture cannot load. Each says so, naming the chat.
TEST_F(ConversationTest, SpeechAndPicturesOutsideTheDataAreRefused)
{
    AddSpeechString("CHAT_OUT", u"Words.", u"/etc/passwd");
    const int32_t slot = Load(WriteChat("outspeech.txt", {"\t\t\ttextidstring\tCHAT_OUT\n"}));
    EXPECT_TRUE(ConsoleHas("data/chat/outspeech.txt: page 0: the string table's speech names \"/etc/passwd\", "
                           "outside the game's data (only relative paths without \"..\" or a drive are followed); "
                           "the page is silent"));
    ASSERT_TRUE(m_manager->Start(slot, nullptr, nullptr));
    m_audio.m_voices.clear();
    Step(false);
    EXPECT_TRUE(m_audio.m_voices.empty());

    m_renderer.AddTexture("/etc/passwd", 16, 16);
    WriteChat("outpicture.txt", {Lines({"Words."})}, 66, "\t\t1\t/etc/passwd\n");
    int32_t refused = -1;
    EXPECT_FALSE(m_manager->Load("data/chat/outpicture.txt", 0, refused));
    EXPECT_TRUE(ConsoleHas("data/chat/outpicture.txt: picture 1 names \"/etc/passwd\", outside the game's data (only "
                           "relative paths without \"..\" or a drive are followed); it is not read"));
}
