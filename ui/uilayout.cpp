// The layout reader of the UI manager: a block file of windows whose child blocks are the controls
// inside them, as every front-end screen and chat window describes itself.
#include <string>
#include <vector>

#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "file.h"
#include "linkedlist.h"
#include "textparse.h"
#include "uibutton.h"
#include "uieditbox.h"
#include "uiimagebutton.h"
#include "uilistbutton.h"
#include "uimanager.h"
#include "uistaticimage.h"
#include "uialertbox.h"
#include "uistatictext.h"
#include "uitextbox.h"
#include "uitooltip.h"
#include "uiwindow.h"
#include "vector4.h"

namespace
{
// Room for any text value GetString hands out, with its terminator.
constexpr uint32_t kTextCapacity = 257;

// The file being read, for the messages about it.
std::string g_layoutPath;

// A block's keyword, narrowed.
bool IsNamed(const CBlock& block, const char* name)
{
    // The keyword is compared without regard to case, so "Window" and "WINDOW" both match
    // "window".
    char buffer[CBlockNode::kNameAsciiSize];
    block.GetNameAscii(buffer);
    return StrICmp(buffer, name) == 0;
}

// A control without one of its required keys is left out, with a line saying which.
bool ReportMissing(const char* keyword, const char* key)
{
    // With no console nothing is printed, but the result is still false, so the control is still
    // left out.
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(("Layout " + g_layoutPath + ": \"" + keyword + "\" without \"" + key +
                               "\", left out").c_str());
    return false;
}

bool ReadRequiredInt(const CBlock& block, const char* keyword, const char* key, int32_t& value)
{
    // A present key makes this true. A missing key calls ReportMissing, which prints the line and
    // gives false, so the call reads as a plain test.
    return block.GetInt(key, value) || ReportMissing(keyword, key);
}

bool ReadRequiredRect(const CBlock& block, const char* keyword, CUIRect& rect)
{
    // The && stops at the first missing key, so only that key is reported. Fields read before it
    // may already be written.
    return ReadRequiredInt(block, keyword, "x", rect.x) && ReadRequiredInt(block, keyword, "y", rect.y) &&
           ReadRequiredInt(block, keyword, "w", rect.w) && ReadRequiredInt(block, keyword, "h", rect.h);
}

bool ReadBool(const CBlock& block, const char* key, bool fallback)
{
    // The result of GetBool is not checked. Value starts at the fallback, so the fallback comes
    // back whenever GetBool leaves it unchanged.
    bool value = fallback;
    block.GetBool(key, value);
    return value;
}

// A UI font id; -1 becomes the keyword's default.
int32_t ReadFontId(const CBlock& block, int32_t fallback)
{
    int32_t fontId = fallback;
    block.GetInt("fontId", fontId);
    // In ParseButton the fallback is 0: no fontId gives 0, a fontId of -1 gives 0, and a fontId of
    // 3 gives 3.
    return fontId == -1 ? fallback : fontId;
}

// A text value trimmed and narrowed to 7-bit text; empty when missing.
std::string ReadText(const CBlock& block, const char* key)
{
    // The buffer holds 256 characters and a terminator, and it starts zeroed.
    char buffer[kTextCapacity] = {};
    if (!block.GetString(key, buffer, kTextCapacity))
        return std::string();
    return buffer;
}

bool ReadUVs(const CBlock& block, const char* keyword, CUIUVRect& uv)
{
    CVector4 value(0.0f, 0.0f, 0.0f, 0.0f);
    // The four components are read in order as u left, v top, u right and v bottom.
    if (!block.GetVector4("uvs", value))
        return ReportMissing(keyword, "uvs");
    uv.uLeft = value.x;
    uv.vTop = value.y;
    uv.uRight = value.z;
    uv.vBottom = value.w;
    return true;
}

// What the two picture controls require: a position, the picture's file and its texture
// rectangle; a size of 0 (the default) lets the picture decide.
bool ReadPicture(const CBlock& block, const char* keyword, CUIRect& rect, std::string& image, CUIUVRect& uv)
{
    // Only x and y are required. A w or h that is absent keeps the rectangle's own value, and the
    // picture controls read 0 there as the picture's size.
    if (!ReadRequiredInt(block, keyword, "x", rect.x) || !ReadRequiredInt(block, keyword, "y", rect.y))
        return false;
    block.GetInt("w", rect.w);
    block.GetInt("h", rect.h);
    image = ReadText(block, "imagename");
    if (image.empty())
        return ReportMissing(keyword, "imagename");
    // The uvs are read only after the file name has been accepted as lying inside the game's data.
    return AcceptDataFileName(image.c_str()) && ReadUVs(block, keyword, uv);
}

// A picture control whose picture did not load is left out: a missing file says so here (the
// texture table names one it cannot read).
bool ReportPictureNotLoaded(const char* keyword, const std::string& image)
{
    // Only a file that does not exist is reported. A file that exists but fails to load leaves the
    // control out with no message from here.
    if (g_pConsole != nullptr && !FileExists("", image.c_str()))
        g_pConsole->PrintText(
            ("Layout " + g_layoutPath + ": \"" + keyword + "\" picture \"" + image + "\" is missing, left out").c_str());
    return false;
}

// A sound a control names, when it lies inside the game's data; none otherwise.
std::string ReadSoundName(const CBlock& block, const char* key)
{
    const std::string name = ReadText(block, key);
    // An empty name and a name that is refused both come back empty, so OrNull later gives null
    // and the control gets no sound for that key.
    return name.empty() || AcceptDataFileName(name.c_str()) ? name : std::string();
}

// The first of the three text forms present: a string id (its handle when the table knows it), a
// string handle, then the text itself, which the control gets in every case.
struct CLayoutText
{
    StringHandle handle = kNoStringHandle;
    CWideString text;
};

CLayoutText ReadLayoutText(const CBlock& block, const char* idKey, const char* handleKey, const char* textKey)
{
    CLayoutText result;
    CWideString id;
    // When the id is found in the table, the handle form below is skipped, because result.handle
    // is no longer kNoStringHandle.
    if (block.GetString(idKey, id) && g_pStringTable != nullptr)
        g_pStringTable->FindString(id, result.handle);
    uint32_t handle = 0;
    if (result.handle == kNoStringHandle && block.GetUInt(handleKey, handle))
        result.handle = handle;
    // ParseTextBox passes null here because it builds the text itself from numbered keys.
    if (textKey != nullptr)
        result.text.Assign(ReadText(block, textKey).c_str());
    return result;
}

// A wide text value as the block reader stored it, not trimmed (a trailing blank is part of it).
bool ReadWideText(const CBlock& block, const char* key, CWideString& text)
{
    const CBlockValue* value = nullptr;
    // The raw stored value is taken, unlike ReadText, so blanks at either end survive when parts
    // are joined.
    if (!block.FindValue(key, value) || value == nullptr)
        return false;
    text.Assign(value->GetValue());
    return true;
}

// The string table's text of a handle; empty when the table has none.
CWideString TableText(StringHandle handle)
{
    const CWideString* text = nullptr;
    if (g_pStringTable != nullptr && g_pStringTable->GetString(handle, text) && text != nullptr)
        return *text;
    return CWideString();
}

// A key name with its number, as "option%d" names the options.
std::string NumberedKey(const char* base, uint32_t n)
{
    // NumberedKey("page", 2) gives "page2".
    return base + std::to_string(n);
}

void ReadNavigationIds(const CBlock& block, CUIControl& control)
{
    uint32_t id = 0;
    // Each id is read unsigned and cast. An absent key leaves the control's current id as it is.
    if (block.GetUInt("upcontrolid", id))
        control.SetUpControlId(static_cast<int32_t>(id));
    if (block.GetUInt("downcontrolid", id))
        control.SetDownControlId(static_cast<int32_t>(id));
    if (block.GetUInt("leftcontrolid", id))
        control.SetLeftControlId(static_cast<int32_t>(id));
    if (block.GetUInt("rightcontrolid", id))
        control.SetRightControlId(static_cast<int32_t>(id));
}

// A null pointer for an empty name, as the create operations take "none".
const char* OrNull(const std::string& text)
{
    // The pointer is into the string, so it is valid only while that string lives. The callers
    // keep their strings as locals across the create call.
    return text.empty() ? nullptr : text.c_str();
}
} // namespace

bool CUIManager::LoadLayout(const char* path, void* userData)
{
    // The block list is owned here and freed once every window has been read.
    CLinkedList<CBlock*> blocks;
    // A file that cannot be read creates nothing, and says so: the screen would otherwise
    // come up without a single control and nothing in the log to tell why.
    if (path == nullptr || !LoadBlockFileList(path, blocks, kBlockFileMaxNestLevel))
    {
        const std::string why = DescribeUnusableFile(path, kMaxBlockFileBytes);
        if (g_pConsole != nullptr)
            g_pConsole->Print("%s: layout file %s", path != nullptr ? path : "(no layout named)",
                              why.empty() ? "cannot be read" : why.c_str());
        return false;
    }
    // The path is set only after the file has loaded, so every missing-key and missing-picture
    // message can name it. It is cleared when loading ends.
    g_layoutPath = path;
    // The files the layout names are refused naming it.
    const CDataFileScope scope(path);
    // Each top-level block is visited. Returning true continues the walk, so a block that is not a
    // window, or a window that fails, is skipped without stopping the rest.
    blocks.ForEach([this, userData](const CBlock* block) {
        UIHandle windowHandle = kNoHandle;
        if (!IsNamed(*block, "window") || !ParseWindow(*block, windowHandle, true))
            return true;
        CUIWindow* window = GetWindow(windowHandle);
        if (window == nullptr)
            return true;
        window->SetUserData(userData);
        // Only the direct children of a top-level window are read. A nested window is created and
        // added, but its own child blocks are not read here.
        block->ForEachChild([this, window, userData](const CBlockNode& node) {
            // Key values among the children are skipped; only blocks become controls.
            if (node.GetType() != BLOCK_NODE_BLOCK)
                return true;
            const CBlock& child = static_cast<const CBlock&>(node);
            UIHandle handle = kNoHandle;
            bool created = false;
            if (IsNamed(child, "window"))
                created = ParseWindow(child, handle, false);
            else if (IsNamed(child, "button"))
                created = ParseButton(child, handle);
            else if (IsNamed(child, "imagebutton"))
                created = ParseImageButton(child, handle);
            else if (IsNamed(child, "staticimage"))
                created = ParseStaticImage(child, handle);
            else if (IsNamed(child, "statictext"))
                created = ParseStaticText(child, handle);
            else if (IsNamed(child, "textbox"))
                created = ParseTextBox(child, handle);
            else if (IsNamed(child, "tooltip"))
                created = ParseTooltip(child, handle);
            else if (IsNamed(child, "alertbox"))
                created = ParseAlertBox(child, handle);
            else if (IsNamed(child, "editbox"))
                created = ParseEditBox(child, handle);
            else if (IsNamed(child, "listbutton"))
                created = ParseListButton(child, handle);
            // An unknown keyword leaves created false, so that block is skipped with no message.
            CUIControl* control = created ? GetControl(handle) : nullptr;
            if (control == nullptr)
                return true;
            // The load's user data goes only to the five control types that hold it; the other
            // types are added without it.
            switch (control->GetType())
            {
            case UI_CONTROL_BUTTON: static_cast<CUIButton*>(control)->SetUserData(userData); break;
            case UI_CONTROL_IMAGE_BUTTON: static_cast<CUIImageButton*>(control)->SetUserData(userData); break;
            case UI_CONTROL_ALERT_BOX: static_cast<CUIAlertBox*>(control)->SetUserData(userData); break;
            case UI_CONTROL_EDIT_BOX: static_cast<CUIEditBox*>(control)->SetUserData(userData); break;
            case UI_CONTROL_LIST_BUTTON: static_cast<CUIListButton*>(control)->SetUserData(userData); break;
            default: break;
            }
            window->AddChild(control);
            // Tooltips and alert boxes are left as created, for whatever uses them to show. Every
            // other child, including a nested window that ParseWindow hid, is made visible. A
            // top-level window stays hidden.
            if (control->GetType() != UI_CONTROL_TOOLTIP && control->GetType() != UI_CONTROL_ALERT_BOX)
                control->SetVisible(true);
            return true;
        });
        return true;
    });
    FreeBlockList(blocks);
    g_layoutPath.clear();
    return true;
}

bool CUIManager::ParseWindow(const CBlock& block, UIHandle& handle, bool topLevel)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "window", rect))
        return false;
    // When the keys are absent, a window is bordered but not 3D, does not clear its area and has
    // no close box.
    const bool is3D = ReadBool(block, "3dwindow", false);
    const bool bordered = ReadBool(block, "bordered", true);
    const bool clearArea = ReadBool(block, "cleararea", false);
    const bool closeBox = ReadBool(block, "closebox", false);
    const std::string caption = ReadText(block, "caption");
    const bool alphaTest = ReadBool(block, "alphatest", false);
    const bool alphaBlend = ReadBool(block, "alphablend", false);
    int32_t frameIdx = 0;
    block.GetInt("frameidx", frameIdx);
    // A frame index outside 0 to 3 falls back to 0.
    if (frameIdx < 0 || frameIdx > 3)
        frameIdx = 0;
    const bool hasCaption = !caption.empty();
    // A 3D window does not take alphatest, alphablend or frameidx. It gets its caption only when
    // the caption is non-empty.
    const bool created =
        is3D ? AddWindow3D(rect, bordered, hasCaption, clearArea, closeBox, OrNull(caption), handle, nullptr, nullptr,
                           nullptr)
             : AddWindow(rect, bordered, hasCaption, clearArea, closeBox, alphaTest, alphaBlend, OrNull(caption),
                         frameIdx, handle, nullptr, nullptr, nullptr);
    CUIWindow* window = created ? GetWindow(handle) : nullptr;
    if (window == nullptr)
        return false;
    uint32_t controlId = 0;
    if (block.GetUInt("controlid", controlId))
        window->SetControlId(static_cast<int32_t>(controlId));
    if (ReadBool(block, "dummy", false))
        window->SetDummy(true);
    if (topLevel)
    {
        // The layer is set only for top-level windows. It defaults to 2 and is capped at 3, so a
        // layer of 7 becomes 3.
        uint32_t layer = 2;
        block.GetUInt("layer", layer);
        SetWindowLayer(handle, layer > 3 ? 3 : static_cast<int32_t>(layer));
    }
    window->SetVisible(false);
    return true;
}

bool CUIManager::ParseButton(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "button", rect))
        return false;
    const CLayoutText caption = ReadLayoutText(block, "captionidstring", "captionid", "caption");
    const std::string selectSound = ReadSoundName(block, "select_effect");
    const std::string backoutSound = ReadSoundName(block, "backout_effect");
    // A button defaults to centred, blended, not sticky and font 0. Its text comes from the first
    // text form present.
    if (!AddButton(rect, caption.text.GetBuffer(), caption.handle, ReadBool(block, "centered", true),
                   ReadBool(block, "alphatest", false), ReadBool(block, "alphablend", true),
                   ReadBool(block, "sticky", false), ReadFontId(block, 0), OrNull(selectSound), OrNull(backoutSound),
                   nullptr, handle))
        return false;
    // AddButton succeeded, so the handle names the new control.
    CUIControl& control = *GetControl(handle);
    ReadNavigationIds(block, control);
    ParseCommonIds(block, control);
    return true;
}

bool CUIManager::ParseImageButton(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    CUIUVRect uv;
    std::string image;
    if (!ReadPicture(block, "imagebutton", rect, image, uv))
        return false;
    // An image button defaults to blended and unframed. The static image below defaults to not
    // blended.
    if (!AddImageButton(rect, image.c_str(), uv, ReadBool(block, "alphatest", false),
                        ReadBool(block, "alphablend", true), ReadBool(block, "bordered", false),
                        ReadBool(block, "stick", false), nullptr, handle))
        return ReportPictureNotLoaded("imagebutton", image);
    CUIControl& control = *GetControl(handle);
    ReadNavigationIds(block, control);
    ParseCommonIds(block, control);
    return true;
}

bool CUIManager::ParseStaticImage(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    CUIUVRect uv;
    std::string image;
    if (!ReadPicture(block, "staticimage", rect, image, uv))
        return false;
    if (!AddStaticImage(rect, image.c_str(), uv, ReadBool(block, "alphatest", false),
                        ReadBool(block, "alphablend", false), handle))
        return ReportPictureNotLoaded("staticimage", image);
    ParseCommonIds(block, *GetControl(handle));
    return true;
}

bool CUIManager::ParseStaticText(const CBlock& block, UIHandle& handle)
{
    CUIPoint position;
    if (!ReadRequiredInt(block, "statictext", "x", position.x) ||
        !ReadRequiredInt(block, "statictext", "y", position.y))
        return false;
    const CLayoutText text = ReadLayoutText(block, "captionidstring", "captionid", "string");
    // Static text has a position only, and its font defaults to 1.
    if (!AddStaticText(position, ReadFontId(block, 1), text.text.GetBuffer(), text.handle, handle))
        return false;
    ParseCommonIds(block, *GetControl(handle));
    return true;
}

bool CUIManager::ParseTextBox(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "textbox", rect))
        return false;
    CLayoutText text = ReadLayoutText(block, "captionidstring", "captionid", nullptr);
    // The third form joins "string0", "string1", ... as they stand, up to the first missing number.
    CWideString part;
    // With "string0" as "Hello " and "string1" as "world", the text is "Hello world". If "string2"
    // is missing, "string3" is never read.
    for (uint32_t n = 0; ReadWideText(block, NumberedKey("string", n).c_str(), part); ++n)
        text.text.Append(part);
    uint32_t scrollDelay = 0;
    // The scroll delay stays 0 when absent and is cast to signed for the box.
    block.GetUInt("scrolldelay", scrollDelay);
    if (!AddTextBox(rect, ReadBool(block, "bordered", true), ReadBool(block, "singlechar", false),
                    ReadBool(block, "singleword", false), ReadBool(block, "scroll", true),
                    static_cast<int32_t>(scrollDelay), text.text.GetBuffer(), text.handle, ReadFontId(block, 1),
                    ReadBool(block, "alphatest", false), ReadBool(block, "alphablend", false), handle))
        return false;
    ParseCommonIds(block, *GetControl(handle));
    return true;
}

bool CUIManager::ParseTooltip(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "tooltip", rect))
        return false;
    const CLayoutText text = ReadLayoutText(block, "captionidstring", "captionid", "caption");
    // A tooltip without "speechbubble" is a plain box.
    if (!AddTooltip(rect, ReadBool(block, "bordered", true), ReadFontId(block, 1), text.text.GetBuffer(),
                    text.handle, ReadBool(block, "speechbubble", false), handle))
        return false;
    ParseCommonIds(block, *GetControl(handle));
    return true;
}

bool CUIManager::ParseAlertBox(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    int32_t bubbleId = 0;
    int32_t bubbleX = 0;
    int32_t bubbleY = 0;
    // The rectangle and all three speech-bubble keys are required. The first one missing leaves
    // the box out.
    if (!ReadRequiredRect(block, "alertbox", rect) || !ReadRequiredInt(block, "alertbox", "speechbubbleid", bubbleId) ||
        !ReadRequiredInt(block, "alertbox", "speechbubblex", bubbleX) ||
        !ReadRequiredInt(block, "alertbox", "speechbubbley", bubbleY))
        return false;
    std::vector<CUIAlertPage> pages;
    // Line numbers run on from one page to the next.
    uint32_t line = 0;
    const CBlock* pageBlock = nullptr;
    // Pages are read as page0, page1, and so on, stopping at the first number with no block.
    for (uint32_t n = 0; block.FindBlock(NumberedKey("page", n).c_str(), pageBlock); ++n)
    {
        CUIAlertPage& page = pages.emplace_back();
        CWideString id;
        uint32_t textId = 0;
        // textidstring comes first. An id the table does not know gives a page holding one empty
        // line.
        if (ReadWideText(*pageBlock, "textidstring", id))
        {
            if (g_pStringTable == nullptr || !g_pStringTable->FindString(id, page.m_handle))
                page.m_lines.emplace_back().Assign(u"");
        }
        else if (pageBlock->GetUInt("textid", textId))
        {
            page.m_handle = textId;
        }
        else
        {
            CWideString text;
            for (; ReadWideText(*pageBlock, NumberedKey("line", line).c_str(), text); ++line)
                page.m_lines.push_back(text);
        }
    }
    // With no page at all, the box is left out without a message.
    if (pages.empty())
        return false;
    if (!AddAlertBox(rect, ReadFontId(block, 1), std::move(pages), bubbleId, bubbleX, bubbleY, handle))
        return false;
    ParseCommonIds(block, *GetControl(handle));
    return true;
}

bool CUIManager::ParseEditBox(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "editbox", rect))
        return false;
    // The field holds 256 characters; the box cuts a longer length to that.
    uint32_t maxLength = CUIEditBox::kMaxLength;
    block.GetUInt("maxstringlength", maxLength);
    // Stored as unsigned -1, these cast back to -1 when their keys are absent.
    uint32_t completed = static_cast<uint32_t>(-1);
    uint32_t cancelled = static_cast<uint32_t>(-1);
    // The font id is read directly, not through ReadFontId, so a value of -1 is kept rather than
    // replaced by 1.
    uint32_t fontId = 1;
    block.GetUInt("completedfocuscontrol", completed);
    block.GetUInt("cancelledfocuscontrol", cancelled);
    block.GetUInt("fontid", fontId);
    // An edit box defaults to unbordered, with neither alpha test nor blending.
    if (!AddEditBox(rect, ReadBool(block, "bordered", false), ReadBool(block, "alphatest", false),
                    ReadBool(block, "alphablend", false), maxLength, static_cast<int32_t>(completed),
                    static_cast<int32_t>(cancelled), static_cast<int32_t>(fontId), nullptr, handle))
        return false;
    CUIControl& control = *GetControl(handle);
    ReadNavigationIds(block, control);
    ParseCommonIds(block, control);
    return true;
}

bool CUIManager::ParseListButton(const CBlock& block, UIHandle& handle)
{
    CUIRect rect;
    if (!ReadRequiredRect(block, "listbutton", rect))
        return false;
    // Options 0, 1, 2, ... up to the first number with none of the three keys; each by the first
    // form present.
    std::vector<CWideString> options;
    std::vector<StringHandle> optionIds;
    for (uint32_t n = 0;; ++n)
    {
        CWideString value;
        uint32_t tableHandle = 0;
        if (ReadWideText(block, NumberedKey("optionidstring", n).c_str(), value))
        {
            StringHandle id = kNoStringHandle;
            // An id the table does not know gives an empty option with no handle. A known id keeps
            // its handle next to its text.
            if (g_pStringTable == nullptr || !g_pStringTable->FindString(value, id))
                id = kNoStringHandle;
            options.push_back(id == kNoStringHandle ? CWideString() : TableText(id));
            optionIds.push_back(id);
        }
        else if (block.GetUInt(NumberedKey("optionid", n).c_str(), tableHandle))
        {
            // The optionid form takes the table's text but stores no handle, unlike the id-string
            // form.
            options.push_back(TableText(tableHandle));
            optionIds.push_back(kNoStringHandle);
        }
        else if (ReadWideText(block, NumberedKey("option", n).c_str(), value))
        {
            options.push_back(std::move(value));
            optionIds.push_back(kNoStringHandle);
        }
        else
        {
            break;
        }
    }
    // A range only when both ends are given.
    int32_t low = 0;
    int32_t high = 0;
    const bool hasLow = block.GetInt("numberrangelow", low);
    const bool hasHigh = block.GetInt("numberrangehigh", high);
    // With numberrangelow 1 and numberrangehigh 10 the button gets that range. With only the low
    // end it gets no range, though the low value is still passed.
    if (!AddListButton(rect, std::move(options), std::move(optionIds), hasLow && hasHigh, low, high,
                       ReadBool(block, "bordered", true), ReadBool(block, "centered", true),
                       ReadBool(block, "wrapAround", true), ReadBool(block, "alphatest", false),
                       ReadBool(block, "alphablend", true), ReadFontId(block, 1), nullptr, handle))
        return false;
    CUIControl& control = *GetControl(handle);
    ReadNavigationIds(block, control);
    ParseCommonIds(block, control);
    return true;
}

void CUIManager::ParseCommonIds(const CBlock& block, CUIControl& control)
{
    uint32_t id = 0;
    // The control id and the tooltip's control id are set only when present, so the control keeps
    // its own values otherwise.
    if (block.GetUInt("controlid", id))
        control.SetControlId(static_cast<int32_t>(id));
    if (block.GetUInt("tooltipcontrolid", id))
        control.SetTooltipControlId(static_cast<int32_t>(id));
}
