// One conversation: a framed text box with an optional portrait above it, read from a chat
// file. Its pages appear one character per frame while the page's recorded speech plays; the
// player completes a page, then turns it, with the select keys or a mouse button, at most once
// per half second. Tags inside the lines are never drawn: "[N]" switches the portrait to
// picture N of the file ("[-1]" takes it away) and "[p_name]" types out the pilot's name.
//
// Everything a conversation needs (its wrapped lines, speech names and picture textures) is
// made when it is loaded, so playing it allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "widestring.h"

class CBlock;
class CConversationManager;
class CFont;

// Called once when a conversation has shown its last page, with its user data and slot.
using ConversationEndCallback = void (*)(void* userData, int32_t slot);

class CConversation
{
public:
    // Turning a page waits this long (UI clock) after the last accepted press.
    static constexpr uint32_t kInputGuardMs = 500;
    // Speech names go to the voice stream as 8-bit text of at most this many characters.
    static constexpr size_t kMaxSpeechName = 259;
    static constexpr int32_t kDefaultFont = 1;

    // One picture of the file's "PrecacheImages": its number, texture and size.
    struct CImage
    {
        int32_t m_id = -1;
        int32_t m_texture = -1; // the renderer's texture handle, -1 none
        int32_t m_width = 0;
        int32_t m_height = 0;
        bool m_alignLeft = true;
    };

    CConversation(CConversationManager& manager, int32_t slot);
    // Releases the pictures' textures.
    ~CConversation();
    CConversation(const CConversation&) = delete;
    CConversation& operator=(const CConversation&) = delete;

    // Reads the conversation block in a language (0, "English", is the only one). False for a
    // missing language block or a picture whose texture cannot be loaded.
    bool Read(const CBlock& block, int32_t language, const char* fileName);
    // Plays from the first page.
    void Start(ConversationEndCallback onEnd, void* userData);
    // Once per frame while playing.
    void Update();
    // Ends at once, its speech silenced, without the end callback: the game is being left.
    void Stop();
    // While playing, at the sprite layer's depth.
    void Draw(float depth);

    bool IsPlaying() const { return m_playing; }
    int32_t GetSlot() const { return m_slot; }
    int32_t GetPage() const { return m_page; }
    int32_t GetLine() const { return m_line; }
    int32_t GetColumn() const { return m_column; }
    bool IsPageDone() const { return m_pageDone; }
    int32_t GetPageCount() const { return static_cast<int32_t>(m_pages.size()); }
    const std::vector<CWideString>& GetPageLines(int32_t page) const { return m_pages[static_cast<size_t>(page)]; }
    const std::string& GetSpeech(int32_t page) const { return m_speech[static_cast<size_t>(page)]; }
    uint32_t GetPageHandle(int32_t page) const { return m_pageHandles[static_cast<size_t>(page)]; }
    int32_t GetImageId() const { return m_imageId; }
    int32_t GetLinesPerPage() const { return m_linesPerPage; }
    bool IsTypingName() const { return m_typingName; }
    uint32_t GetNameTyped() const { return m_nameTyped; }
    const std::vector<CImage>& GetImages() const { return m_images; }

    // Layout, in the virtual 640 x 480 screen.
    int32_t m_fontIdx = kDefaultFont; // -1 the system font
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_imageAreaHeight = 0; // the portrait's room above the frame
    int32_t m_textHeight = 0;

private:
    bool ReadImages(const CBlock& images, const char* fileName);
    bool ReadPages(const CBlock& language, const char* fileName);
    // A page from the string table: its text wrapped into lines, its speech and handle.
    void AddStringPage(uint32_t handle, const char* fileName);
    void AddPage(std::vector<CWideString> lines, const char16_t* speech, uint32_t handle, const char* fileName);
    CFont* GetFont() const;
    void SelectPage(int32_t page);
    // Picture id: -1 none; a number no picture carries leaves the picture as it is.
    void SetPicture(int32_t id);
    // The tag at the start of the text (its '[' there) up to its ']': a picture number, the
    // pilot-name tag, or neither. Answers the units up to and with the ']', or the rest of the
    // line for a tag that never closes.
    enum class Tag
    {
        Picture,
        PilotName,
        Unknown,
    };
    static Tag ReadTag(const char16_t* text, uint32_t remaining, int32_t& picture, uint32_t& length);
    bool IsAdvanceInput() const;
    // The page shown at once: every line, the picture of its last picture tag.
    void CompletePage(uint32_t now);
    void RevealStep();
    void DrawPicture(float depth) const;
    void DrawText(float depth) const;
    void DrawContinueMarker(float depth) const;

    CConversationManager& m_manager;
    int32_t m_slot;
    int32_t m_page = 0;
    int32_t m_line = 0;
    uint32_t m_column = 0;
    bool m_pageDone = false;
    bool m_playing = false;
    std::vector<std::vector<CWideString>> m_pages;
    std::vector<std::string> m_speech;
    std::vector<uint32_t> m_pageHandles;
    // The picture shown.
    int32_t m_imageId = -1;
    int32_t m_imageTexture = -1;
    int32_t m_imageWidth = 0;
    int32_t m_imageHeight = 0;
    bool m_imageAlignLeft = true;
    ConversationEndCallback m_onEnd = nullptr;
    void* m_userData = nullptr;
    std::vector<CImage> m_images;
    int32_t m_linesPerPage = 0;
    uint32_t m_nameTyped = 0;
    bool m_typingName = false;
};
