/*
 * Reads one conversation from a block (the pictures to preload, the box's layout and font, and the
 * pages of one language) and then plays it in the user interface. Start resets it. Each Update
 * reveals one more character of the page and starts the page's speech; on a click or key it
 * instead completes the page or moves to the next. Draw shows the frame, the lines so far, the
 * picture and, for a finished page, a continue marker. Lines may hold "[N]" tags that switch the
 * picture as typing reaches them, and a tag that types the manager's pilot name. The manager also
 * holds the last accepted input time; Read must come before Start, and Start before Update and
 * Draw.
 */
#include "conversation.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "audiointerface.h"
#include "blocktree.h"
#include "console.h"
#include "conversationmanager.h"
#include "dataerror.h"
#include "debugoutput.h"
#include "font.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "renderer.h"
#include "stringtable.h"
#include "textparse.h"
#include "uiframe.h"
#include "uimanager.h"
#include "uiquads.h"
#include "uitextwrap.h"

namespace
{
// The languages a conversation file may hold, by index; the game has one.
const char* const kLanguageBlocks[] = {"English"};
// Marks a page with no string-table text. AddStringPage reports a missing text only for other
// handles, since this one was reported where the lookup failed.
constexpr uint32_t kNoTextHandle = 0xFFFFFFFFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The conversation pieces of the skin, in the skin's order.
enum ConversationPiece : int32_t
{
    PIECE_TL_CORNER = 0,
    PIECE_TR_CORNER,
    PIECE_BL_CORNER,
    PIECE_BR_CORNER,
    PIECE_TOP,
    PIECE_LEFT,
    PIECE_RIGHT,
    PIECE_BOTTOM,
    PIECE_BACKGROUND,
    PIECE_FLASHY_THING,
};

// Nothing is printed without a console. A null file name prints as "conversation", and an empty
// detail is left off.
void Report(const char* fileName, const char* what, const char* detail)
{
    if (g_pConsole == nullptr)
        return;
    if (detail == nullptr || detail[0] == '\0')
        g_pConsole->Print("%s: %s", fileName != nullptr ? fileName : "conversation", what);
    else
        g_pConsole->Print("%s: %s %s", fileName != nullptr ? fileName : "conversation", what, detail);
}

// Null before the UI manager exists; callers then take a border of 0 or draw nothing.
const CUISkinMetrics* Metrics()
{
    return g_pUIManager != nullptr ? &g_pUIManager->GetMetrics() : nullptr;
}

// A page's numeric string handle: decimal, or hexadecimal after "0x".
bool ParseHandle(const char* text, uint32_t& handle)
{
    if (text == nullptr || *text == 0)
        return false;
    char* end = nullptr;
    // Base 0 reads "0x" as hexadecimal and a leading 0 as octal. The upper bound matters where
    // unsigned long is wider than 32 bits.
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || value > 0xFFFFFFFFul)
        return false;
    handle = static_cast<uint32_t>(value);
    return true;
}
} // namespace

CConversation::CConversation(CConversationManager& manager, int32_t slot) : m_manager(manager), m_slot(slot) {}

// Releases each preloaded picture's texture. Entries holding -1 are skipped.
CConversation::~CConversation()
{
    if (g_pRenderer == nullptr)
        return;
    for (const CImage& image : m_images)
    {
        if (image.m_texture != -1)
            g_pRenderer->ReleaseTexture(image.m_texture);
    }
}

CFont* CConversation::GetFont() const
{
    return FindControlFont(m_fontIdx);
}

// Each value child whose name is a whole decimal number is a picture: its value is the file, and
// "alignleft<N>" beside it picks its side. The first picture that is refused or fails to load
// makes the result false, which makes Read fail.
bool CConversation::ReadImages(const CBlock& images, const char* fileName)
{
    bool ok = true;
    images.ForEachChild([&](const CBlockNode& node) {
        if (node.GetType() != BLOCK_NODE_VALUE)
            return true;
        char name[CBlockNode::kNameAsciiSize] = {};
        node.GetNameAscii(name);
        int32_t id = 0;
        char* end = nullptr;
        const long number = std::strtol(name, &end, 10);
        // Names such as "alignleft3" fail here because characters follow the digits, so the
        // alignment keys are never read as pictures.
        if (end == name || *end != 0 || number < INT32_MIN || number > INT32_MAX)
            return true;
        id = static_cast<int32_t>(number);
        const auto& value = static_cast<const CBlockValue&>(node);
        char path[CBlockValue::kMaxValue + 1] = {};
        ParseString(path, value.GetValue());
        // The renderer takes at most 259 characters of a file name.
        path[std::min<size_t>(kMaxSpeechName, sizeof(path) - 1)] = 0;
        CImage image;
        image.m_id = id;
        char key[32];
        std::snprintf(key, sizeof(key), "alignleft%d", static_cast<int>(id));
        bool alignLeft = false;
        // Without the key the picture is right-aligned.
        images.GetBool(key, alignLeft);
        image.m_alignLeft = alignLeft;
        int32_t width = 0;
        int32_t height = 0;
        TextureHandle texture = -1;
        const std::string foreign = DescribeForeignFileName(path);
        if (!foreign.empty())
        {
            Report(fileName, ("picture " + std::to_string(id) + " " + foreign + "; it is not read").c_str(), nullptr);
            ok = false;
            return false;
        }
        if (g_pRenderer == nullptr ||
            !g_pRenderer->LoadTexture(path, true, 0, 0, TEXTUREKIND_ALPHA, true, texture, &width, &height))
        {
            Report(fileName, "cannot load the picture", path);
            ok = false;
            return false;
        }
        image.m_texture = texture;
        image.m_width = width;
        image.m_height = height;
        m_images.push_back(image);
        return true;
    });
    return ok;
}

// Each page pushes exactly one entry onto each of m_pages, m_speech and m_pageHandles, so a page
// index is valid in all three.
void CConversation::AddPage(std::vector<CWideString> lines, const char16_t* speech, uint32_t handle,
                            const char* fileName)
{
    std::string name;
    if (speech != nullptr)
    {
        for (const char16_t* unit = speech; *unit != 0; ++unit)
            name += NarrowUnit(*unit);
        // The voice stream takes 8-bit names of at most 259 characters: a longer one would play
        // another file, so the page stays silent.
        if (name.size() > kMaxSpeechName)
        {
            Report(fileName, "leaves out a speech file name longer than 259 characters on page",
                   std::to_string(m_pages.size()).c_str());
            name.clear();
        }
        // The string table names the speech: a name outside the game's data leaves the page silent.
        const std::string foreign = name.empty() ? std::string() : DescribeForeignFileName(name.c_str());
        if (!foreign.empty())
        {
            Report(fileName, ("page " + std::to_string(m_pages.size()) + ": the string table's speech " + foreign +
                              "; the page is silent")
                                 .c_str(),
                   nullptr);
            name.clear();
        }
    }
    m_pages.push_back(std::move(lines));
    m_speech.push_back(std::move(name));
    m_pageHandles.push_back(handle);
}

// The text is wrapped with font m_fontIdx to the box's inner width, which is m_width less a border
// on each side: a box 400 wide with 12-pixel borders wraps at 376. Read must therefore set both
// before pages are read. A handle with no text still gives a page, wrapped from an empty string
// and with no speech.
void CConversation::AddStringPage(uint32_t handle, const char* fileName)
{
    const CWideString* text = nullptr;
    const CWideString* speech = nullptr;
    if (g_pStringTable == nullptr || !g_pStringTable->GetStringAndSpeech(handle, text, speech) || text == nullptr)
    {
        // A page whose id was not found has been reported already; it stays empty.
        if (handle != kNoTextHandle)
        {
            char number[16];
            std::snprintf(number, sizeof(number), "0x%08X", static_cast<unsigned>(handle));
            Report(fileName, "names a text the string table does not have:", number);
        }
        text = nullptr;
        speech = nullptr;
    }
    int32_t borderWidth = 0;
    if (const CUISkinMetrics* metrics = Metrics())
        borderWidth = metrics->conversationBorderWidth;
    std::vector<CWideString> lines;
    WrapTextLines(text != nullptr ? text->GetBuffer() : u"", m_fontIdx, m_width - 2 * borderWidth, lines);
    AddPage(std::move(lines), speech != nullptr ? speech->GetBuffer() : nullptr, handle, fileName);
}

// Pages are read as page0, page1 and onwards until the first missing number, so a gap ends the
// list. A page takes its text from "textidstring" first, then from a numeric "textid", and only
// without both from its own line0, line1 and onwards, which are kept unwrapped and silent.
bool CConversation::ReadPages(const CBlock& language, const char* fileName)
{
    for (int32_t pageIndex = 0;; ++pageIndex)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "page%d", static_cast<int>(pageIndex));
        const CBlock* page = nullptr;
        if (!language.FindBlock(key, page))
            break;
        CWideString id;
        char handleText[CBlockValue::kMaxValue + 1] = {};
        if (page->GetString("textidstring", id))
        {
            StringHandle handle = kNoTextHandle;
            if (g_pStringTable == nullptr || !g_pStringTable->FindString(id, handle))
            {
                std::string narrow;
                // The stored length counts the terminator, which is left out of the reported name.
                for (uint32_t i = 0; i + 1 < id.GetLength(); ++i)
                    narrow += NarrowUnit(id.GetBuffer()[i]);
                Report(fileName, "names a string id the string table does not have:", narrow.c_str());
                handle = kNoTextHandle;
            }
            AddStringPage(handle, fileName);
        }
        else if (page->GetString("textid", handleText, sizeof(handleText)))
        {
            uint32_t handle = kNoTextHandle;
            // An unparsable handle leaves the handle at kNoTextHandle, and the page is still
            // added, empty.
            if (!ParseHandle(handleText, handle))
                Report(fileName, "holds a text handle that is not a number:", handleText);
            AddStringPage(handle, fileName);
        }
        else
        {
            std::vector<CWideString> lines;
            for (int32_t lineIndex = 0;; ++lineIndex)
            {
                std::snprintf(key, sizeof(key), "line%d", static_cast<int>(lineIndex));
                CWideString line;
                if (!page->GetString(key, line))
                    break;
                lines.push_back(std::move(line));
            }
            AddPage(std::move(lines), nullptr, kNoTextHandle, fileName);
        }
    }
    // Missing pages are not an error: a language block with none gives an empty conversation,
    // which ends on its first Update.
    return true;
}

bool CConversation::Read(const CBlock& block, int32_t language, const char* fileName)
{
    const CBlock* images = nullptr;
    // Pictures are read first, and a failure among them stops the whole read.
    if (block.FindBlock("PrecacheImages", images) && !ReadImages(*images, fileName))
        return false;

    block.GetInt("fontidx", m_fontIdx);
    block.GetInt("x", m_x);
    block.GetInt("y", m_y);
    block.GetInt("width", m_width);
    block.GetInt("imageheight", m_imageAreaHeight);
    block.GetInt("textheight", m_textHeight);
    // A font whose letters have no height keeps no completed lines in view rather than dividing
    // by 0.
    m_linesPerPage = 0;
    if (CFont* font = GetFont())
    {
        // One line's height is the letter W plus the font's spacing fixup, and one line is kept
        // for the line being typed. A 100-pixel text area with 18-pixel lines keeps 100 / 18 - 1 =
        // 4 completed lines above it.
        const int32_t lineHeight = font->GetCharHeight(u'W') + font->GetVerticalSpaceFixup();
        if (lineHeight > 0)
            m_linesPerPage = std::max(0, m_textHeight / lineHeight - 1);
    }

    const CBlock* languageBlock = nullptr;
    // Only index 0 names a language. Any other index, or a file without that block, fails.
    if (language < 0 || language >= static_cast<int32_t>(sizeof(kLanguageBlocks) / sizeof(kLanguageBlocks[0])) ||
        !block.FindBlock(kLanguageBlocks[language], languageBlock))
    {
        Report(fileName, "has no language block", language == 0 ? kLanguageBlocks[0] : "");
        return false;
    }
    return ReadPages(*languageBlock, fileName);
}

// The picture in view is not reset here, so a restarted conversation opens with whatever picture
// it last showed.
void CConversation::Start(ConversationEndCallback onEnd, void* userData)
{
    m_onEnd = onEnd;
    m_userData = userData;
    m_pageDone = false;
    m_playing = true;
    m_typingName = false;
    m_nameTyped = 0;
    SelectPage(0);
}

void CConversation::SelectPage(int32_t page)
{
    m_page = page;
    m_line = 0;
    m_column = 0;
}

void CConversation::SetPicture(int32_t id)
{
    // -1 clears the picture and resets the alignment to left. An id with no preloaded picture
    // leaves the current one in place.
    if (id == -1)
    {
        m_imageId = -1;
        m_imageTexture = -1;
        m_imageWidth = 0;
        m_imageHeight = 0;
        m_imageAlignLeft = true;
        return;
    }
    // The file's later entry of a number is the one that counts.
    for (auto image = m_images.rbegin(); image != m_images.rend(); ++image)
    {
        if (image->m_id != id)
            continue;
        m_imageId = id;
        m_imageTexture = image->m_texture;
        m_imageWidth = image->m_width;
        m_imageHeight = image->m_height;
        m_imageAlignLeft = image->m_alignLeft;
        return;
    }
}

// text points at the '[', and remaining counts units from there. length becomes the tag's size
// with both brackets, or all of remaining when there is no ']'. "[12]" gives close 3, length 4 and
// picture 12; "[-3]" gives -3; "[]" and "[-]" are Unknown.
CConversation::Tag CConversation::ReadTag(const char16_t* text, uint32_t remaining, int32_t& picture,
                                          uint32_t& length)
{
    uint32_t close = 1;
    while (close < remaining && text[close] != u']')
        ++close;
    if (close >= remaining)
    {
        length = remaining;
        return Tag::Unknown;
    }
    length = close + 1;
    // The pilot-name tag is checked before the digits, so it is never read as a picture number.
    if (IsPilotNameTag(text, remaining))
        return Tag::PilotName;
    // "[N]" or "[-N]": digits only, with an optional minus.
    uint32_t i = 1;
    const bool negative = text[i] == u'-';
    if (negative)
        ++i;
    if (i == close)
        return Tag::Unknown;
    int64_t value = 0;
    for (; i < close; ++i)
    {
        // Stopping once the value passes INT32_MAX keeps the 64-bit value from overflowing on a
        // long run of digits.
        if (text[i] < u'0' || text[i] > u'9' || value > INT32_MAX)
            return Tag::Unknown;
        value = value * 10 + (text[i] - u'0');
    }
    if (value > INT32_MAX)
        return Tag::Unknown;
    picture = static_cast<int32_t>(negative ? -value : value);
    return Tag::Picture;
}

bool CConversation::IsAdvanceInput() const
{
    // Any one of these inputs is enough. Update adds the guard time that stops one press from
    // advancing twice.
    if (g_pUIManager != nullptr && (g_pUIManager->IsLeftMouseHeld() || g_pUIManager->IsRightMouseDown()))
        return true;
    CGameControls* controls = GetGameContext().GetControls();
    if (controls == nullptr)
        return false;
    // A key held past the hold time still counts as down.
    for (int32_t action : {GAME_ACTION_FIRE1, GAME_ACTION_SELECT})
    {
        const CActionState* state = controls->GetAction(action);
        if (state != nullptr && (state->IsDown() || state->IsHeld()))
            return true;
    }
    return false;
}

void CConversation::CompletePage(uint32_t now)
{
    // Completing a page counts as the accepted input, so the same press cannot also move to the
    // next page before the guard time has passed.
    m_manager.m_lastInputTime = now;
    m_column = 0;
    const std::vector<CWideString>& lines = m_pages[static_cast<size_t>(m_page)];
    // Putting m_line past the last line makes DrawText draw every line as completed.
    m_line = static_cast<int32_t>(lines.size());
    m_pageDone = true;
    m_typingName = false;
    // The picture the page would have ended on.
    int32_t picture = 0;
    bool found = false;
    // Every tag of every line is parsed so that the page's last picture tag wins, as if typing had
    // run to the end.
    for (const CWideString& line : lines)
    {
        const char16_t* text = line.GetBuffer();
        const uint32_t units = TextUnits(line);
        for (uint32_t i = 0; i < units; ++i)
        {
            if (text[i] != u'[')
                continue;
            int32_t id = 0;
            uint32_t length = 0;
            if (ReadTag(text + i, units - i, id, length) == Tag::Picture)
            {
                picture = id;
                found = true;
            }
            // length is at least 1, so this together with the loop's step lands just past the tag.
            i += length - 1;
        }
    }
    if (found)
        SetPicture(picture);
}

// Each call reveals one unit of the current line. A tag at the column is acted on and skipped in
// the same call, and the character after it is revealed too: at column 2, "[2]" sets picture 2 and
// moves the column to 5, and the step below takes it to 6.
void CConversation::RevealStep()
{
    const std::vector<CWideString>& lines = m_pages[static_cast<size_t>(m_page)];
    if (m_line >= static_cast<int32_t>(lines.size()))
    {
        m_pageDone = true;
        return;
    }
    const CWideString& line = lines[static_cast<size_t>(m_line)];
    const char16_t* text = line.GetBuffer();
    const uint32_t units = TextUnits(line);
    if (m_column < units && text[m_column] == u'[')
    {
        int32_t picture = 0;
        uint32_t length = 0;
        switch (ReadTag(text + m_column, units - m_column, picture, length))
        {
        case Tag::Picture:
            SetPicture(picture);
            break;
        case Tag::PilotName:
            m_nameTyped = 0;
            m_typingName = true;
            break;
        case Tag::Unknown:
            OutputDebugText("Failed to parse image tag in conversation!!\n");
            break;
        }
        // A tag that never closes ends the line where it begins.
        m_column += length;
    }
    // While the pilot name is typed the column stays put. A name whose stored length is 4 takes
    // four calls to type and a fifth to end the typing.
    if (m_typingName)
    {
        // The name's stored length counts its terminator: one frame per character and one more.
        if (m_nameTyped < m_manager.GetPilotNameString().GetLength())
            ++m_nameTyped;
        else
            m_typingName = false;
        return;
    }
    ++m_column;
    // The line is done once the column passes its last character (its terminator counted).
    if (m_column >= units + 1)
    {
        ++m_line;
        m_column = 0;
        if (m_line >= static_cast<int32_t>(lines.size()))
            m_pageDone = true;
    }
}

// Stopping does not call the end callback. A stopped conversation neither updates nor draws until
// it is started again.
void CConversation::Stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    GetAudioInterface().StopVoice();
}

void CConversation::Update()
{
    if (!m_playing || m_pages.empty())
    {
        if (m_playing && m_pages.empty())
        {
            // Nothing to show: the conversation ends as it starts.
            m_playing = false;
            if (m_onEnd != nullptr)
                m_onEnd(m_userData, m_slot);
        }
        return;
    }
    // Without a UI manager the time reads 0.
    const uint32_t now = g_pUIManager != nullptr ? g_pUIManager->GetFrameTime() : 0;
    // The last accepted input time lives in the manager, so a press taken by one of its
    // conversations also holds off the others for kInputGuardMs. Unsigned subtraction keeps this
    // right as the frame time wraps.
    const bool advance = IsAdvanceInput() && now - m_manager.m_lastInputTime > kInputGuardMs;
    const bool lastPage = m_page + 1 >= static_cast<int32_t>(m_pages.size());
    if (m_pageDone)
    {
        if (!advance)
            return;
        // Only the last page stops the voice here. On other pages the voice goes on until the next
        // page with speech stops it to start its own.
        if (lastPage)
            GetAudioInterface().StopVoice();
        m_manager.m_lastInputTime = now;
        m_pageDone = false;
        if (lastPage)
        {
            // m_playing is cleared before the callback, so the callback may start this
            // conversation again.
            m_playing = false;
            if (m_onEnd != nullptr)
                m_onEnd(m_userData, m_slot);
            return;
        }
        SelectPage(m_page + 1);
        return;
    }
    // The page's speech starts with its first character.
    if (m_line == 0 && m_column == 0)
    {
        const std::string& speech = m_speech[static_cast<size_t>(m_page)];
        if (!speech.empty())
        {
            CAudioInterface& audio = GetAudioInterface();
            audio.StopVoice();
            audio.PlayVoice(speech.c_str());
        }
    }
    // An advance while the page is still typing shows the whole page at once. The next accepted
    // advance, after the guard time, moves on.
    if (advance)
    {
        CompletePage(now);
        return;
    }
    RevealStep();
}

void CConversation::DrawPicture(float depth) const
{
    if (m_imageId == -1 || m_imageTexture == -1 || g_pRenderer == nullptr)
        return;
    const CUISkinMetrics* metrics = Metrics();
    const int32_t borderWidth = metrics != nullptr ? metrics->conversationBorderWidth : 0;
    // A right-aligned picture ends at the box's inner right edge: x 100, width 400, picture 128
    // and border 12 give 100 + 400 - 128 - 24 = 348.
    const int32_t left = m_imageAlignLeft ? m_x : m_x + m_width - m_imageWidth - 2 * borderWidth;
    const TextureHandle texture = m_imageTexture;
    RenderVertex* vertices = nullptr;
    // If the batch cannot start or six vertices cannot be reserved, the picture is skipped this
    // frame.
    if (!g_pRenderer->BeginBatch(&texture, true, false, false) || !g_pRenderer->ReserveBatchVertices(6, vertices))
        return;
    const CUIUVRect whole{0.0f, 0.0f, 1.0f, 1.0f};
    BuildUIQuad(static_cast<float>(left), static_cast<float>(m_y), depth, static_cast<float>(m_imageWidth),
                static_cast<float>(m_imageHeight), whole, kWhite, vertices);
    g_pRenderer->FlushBatch(false);
}

void CConversation::DrawText(float depth) const
{
    CFont* font = GetFont();
    const CUISkinMetrics* metrics = Metrics();
    if (font == nullptr || !font->IsLoaded() || metrics == nullptr)
        return;
    const std::vector<CWideString>& lines = m_pages[static_cast<size_t>(m_page)];
    const int32_t x = m_x + metrics->conversationBorderWidth;
    // The text starts below the picture area and the frame's top border.
    int32_t y = m_y + m_imageAreaHeight + metrics->conversationBorderHeight;
    const int32_t step = font->GetCharHeight(u'W') + font->GetVerticalSpaceFixup();
    const char16_t* name = m_manager.GetPilotName();
    // The completed lines that fit above the line being typed.
    const int32_t first = std::max(0, m_line - m_linesPerPage);
    const int32_t count = static_cast<int32_t>(lines.size());
    for (int32_t i = first; i < m_line && i < count; ++i)
    {
        DrawTaggedLine(*font, x, y, depth, lines[static_cast<size_t>(i)], UINT32_MAX, name, false, 0);
        y += step;
    }
    if (m_line < count)
        DrawTaggedLine(*font, x, y, depth, lines[static_cast<size_t>(m_line)], m_column, name, m_typingName,
                       m_nameTyped);
}

void CConversation::DrawContinueMarker(float depth) const
{
    // Called only from Draw, which has already checked the UI manager and the renderer.
    const CUIManager& ui = *g_pUIManager;
    const CUISkinMetrics& metrics = ui.GetMetrics();
    RenderVertex* vertices = nullptr;
    if (!g_pRenderer->BeginBatch(ui.GetSkinTexture(), true, false, false) ||
        !g_pRenderer->ReserveBatchVertices(6, vertices))
        return;
    const int32_t fw = metrics.conversationFlashyThingWidth;
    const int32_t fh = metrics.conversationFlashyThingHeight;
    // The marker is centred across the box and sits on the bottom edge of the text area.
    AddUIQuad(vertices, m_x + m_width / 2 - fw / 2, m_y + m_imageAreaHeight + m_textHeight - fh, depth, fw, fh,
              ui.GetUV(UV_CONVERSATION + PIECE_FLASHY_THING), ui.GetHighlightColour());
    g_pRenderer->FlushBatch(false);
}

void CConversation::Draw(float depth)
{
    // Nothing is drawn once the conversation has ended or been stopped, or when it has no pages.
    if (!m_playing || m_pages.empty() || g_pUIManager == nullptr || g_pRenderer == nullptr)
        return;
    const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
    // The frame around the text area, its background first.
    CUIFrameStyle style;
    style.m_firstUV = UV_CONVERSATION;
    style.m_topLeft = PIECE_TL_CORNER;
    style.m_topRight = PIECE_TR_CORNER;
    style.m_bottomLeft = PIECE_BL_CORNER;
    style.m_bottomRight = PIECE_BR_CORNER;
    style.m_top = PIECE_TOP;
    style.m_left = PIECE_LEFT;
    style.m_right = PIECE_RIGHT;
    style.m_bottom = PIECE_BOTTOM;
    style.m_background = PIECE_BACKGROUND;
    style.m_borderWidth = metrics.conversationBorderWidth;
    style.m_borderHeight = metrics.conversationBorderHeight;
    style.m_centreHeight = m_textHeight;
    style.m_cornerWidth = style.m_borderWidth;
    style.m_cornerHeight = style.m_borderHeight;
    // The frame starts below the picture area, so the picture drawn at m_y sits above it. Its size
    // adds a border on each side of the width and of the text height.
    const CUIRect frame{m_x, m_y + m_imageAreaHeight, m_width + 2 * style.m_borderWidth,
                        m_textHeight + 2 * style.m_borderHeight};
    DrawUIFrame(frame, style, kWhite, depth);
    DrawText(depth);
    // The picture is drawn after the frame and the text, so it lies on top where they overlap.
    DrawPicture(depth);
    if (m_pageDone)
        DrawContinueMarker(depth);
}
