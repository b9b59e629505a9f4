#include "contentcheck.h"

#include "animation.h"
#include "animtext.h"
#include "blockfile.h"
#include "blocktree.h"
#include "file.h"
#include "filelog.h"
#include "paths.h"
#include "spritesheet.h"
#include "stringtable.h"
#include "textparse.h"
#include "tgaloader.h"
#include "widestring.h"
#include "zonemapcheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// The extensions of the files data names.
const char* const kFileExtensions[] = {".txt", ".spr", ".tga", ".wav", ".ogg", ".cas", ".skin", ".tbl"};
// The skin whose metrics place the layouts' controls, and the virtual screen they are laid on.
const char* const kSkinFile = "data/gui/defaultSkin.skin";
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
// The screen's bottom line, where the game writes the tutorial's objective, the saved notice and
// its version over whatever page shows: from its left edge, as far as the longest of them runs.
constexpr int32_t kBottomLineTop = 455;
constexpr int32_t kBottomLineBottom = 467;
constexpr int32_t kBottomLineRight = 320;
// The skin's UI fonts, and how much of a caption is measured.
constexpr int32_t kUIFonts = 4;
constexpr size_t kMaxMeasuredUnits = 512;
// What the game cuts an effect's name to.
constexpr size_t kEffectNameLength = 47;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Narrow(const char16_t* text)
{
    std::string narrow;
    for (size_t i = 0; text != nullptr && text[i] != 0; ++i)
        narrow += NarrowUnit(text[i]);
    return narrow;
}

// A value as the typed readers take it: without a trailing "//" comment and trailing blanks.
std::string Trimmed(const std::string& value)
{
    std::string text = value.substr(0, value.find("//"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A key ending in the stem, with digits after it or none: "deathEffect", "triggerEffect0".
bool KeyEndsWith(const std::string& lowerKey, const std::string& stem)
{
    size_t end = lowerKey.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(lowerKey[end - 1])))
        --end;
    return end >= stem.size() && lowerKey.compare(end - stem.size(), stem.size(), stem) == 0;
}

class CContentCheck
{
public:
    explicit CContentCheck(std::set<std::string>* loaded) : m_loaded(loaded) {}

    std::vector<std::string> Run()
    {
        if (!m_strings.Load("data/Orbitfall_Strings.tbl"))
            Report("data/Orbitfall_Strings.tbl", "", "", "cannot be read as a string table");
        else
        {
            m_haveStrings = true;
            CheckSpeech();
        }
        ReadEffectNames();
        ReadWindowMetrics();
        std::vector<std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it("data", error), end; it != end; it.increment(error))
            if (it->is_regular_file(error))
                files.push_back(it->path().generic_string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files)
        {
            const std::string lower = Lower(file);
            if (EndsWith(lower, ".txt") || EndsWith(lower, ".skin"))
                CheckBlockFile(file, EndsWith(lower, ".skin"));
            else if (EndsWith(lower, ".cas"))
                CheckCinematic(file);
        }
        return m_problems;
    }

private:
    // A name of the data that resolves to a file: that file is loaded by something.
    void NoteLoaded(const std::string& path)
    {
        std::string resolved;
        if (m_loaded != nullptr && ResolvePath(path.c_str(), resolved))
            m_loaded->insert(Lower(resolved));
    }

    void Report(const std::string& file, const std::string& key, const std::string& value, const std::string& what)
    {
        std::string line = file + ": ";
        if (!key.empty())
            line += key + " \"" + value + "\": ";
        m_problems.push_back(line + what);
    }

    // Every spoken sample the string table names, in every language, is a file of the data
    // folder: a chat page or a cinematic line whose speech is missing plays in silence.
    void CheckSpeech()
    {
        std::vector<std::pair<StringHandle, std::string>> entries;
        m_strings.ForEachString(
            [](const CStringTableEntry& entry, StringHandle handle, void* userData) {
                static_cast<std::vector<std::pair<StringHandle, std::string>>*>(userData)->emplace_back(
                    handle, Narrow(entry.stringId.GetBuffer()));
            },
            &entries);
        for (int32_t language = 0; language < m_strings.GetNumLanguages(); ++language)
            for (const auto& [handle, id] : entries)
            {
                const CWideString* text = nullptr;
                const CWideString* speech = nullptr;
                if (!m_strings.GetStringAndSpeechInLanguage(language, handle, text, speech) || speech == nullptr)
                    continue;
                const std::string name = Narrow(speech->GetBuffer());
                if (name.empty())
                    continue;
                if (!ResolvedPathExists(name.c_str()))
                    Report("data/Orbitfall_Strings.tbl", id, name, "no such file");
                else
                    NoteLoaded(name);
            }
    }

    // The names the effect files of the game's effect list define, as the effect manager
    // reads them.
    void ReadEffectNames()
    {
        CLinkedList<CBlock*> list;
        if (!LoadBlockFileList("data/effect.txt", list, kBlockFileMaxNestLevel))
        {
            Report("data/effect.txt", "", "", "missing or not a block file");
            return;
        }
        list.ForEach([this](const CBlock* cache) {
            if (WideStrNICmp(cache->GetName(), u"EFFECT_CACHE", 12) != 0)
                return true;
            int32_t count = 0;
            cache->GetInt("numEffects", count);
            for (int32_t i = 0; i < count && i < 1000; ++i)
            {
                char file[260] = {};
                if (cache->GetString(("effect" + std::to_string(i)).c_str(), file, sizeof file))
                    ReadEffectFile(file);
            }
            return true;
        });
        FreeBlockList(list);
    }

    void ReadEffectFile(const char* path)
    {
        CLinkedList<CBlock*> blocks;
        if (!LoadBlockFileList(path, blocks, kBlockFileMaxNestLevel))
            return;
        blocks.ForEach([this](const CBlock* effect) {
            char name[256] = {};
            if (WideStrNICmp(effect->GetName(), u"EFFECT", 6) == 0 && effect->GetString("name", name, sizeof name))
                m_effects.insert(Lower(std::string(name).substr(0, kEffectNameLength)));
            return true;
        });
        FreeBlockList(blocks);
    }

    void CheckBlockFile(const std::string& file, bool skin)
    {
        CLinkedList<CBlock*> blocks;
        bool readToEnd = false;
        // A text file that is not a block file to its end (a font's glyph file) names nothing.
        if (!LoadBlockFileList(file.c_str(), blocks, kBlockFileMaxNestLevel, &readToEnd) || !readToEnd ||
            blocks.GetCount() == 0)
        {
            FreeBlockList(blocks);
            return;
        }
        blocks.ForEach([&](const CBlock* block) {
            CheckBlock(file, *block, skin);
            if (!skin && WideStrICmp(block->GetName(), u"window") == 0)
                CheckWindow(file, *block);
            if (!skin && WideStrICmp(block->GetName(), u"ZONES") == 0)
                for (const std::string& problem : CheckZoneMaps(*block))
                    Report(file, "", "", problem);
            return true;
        });
        FreeBlockList(blocks);
    }

    // The skin's window metrics, which place a layout's controls inside their window.
    void ReadWindowMetrics()
    {
        CLinkedList<CBlock*> blocks;
        if (!LoadBlockFileList(kSkinFile, blocks, kBlockFileMaxNestLevel))
        {
            FreeBlockList(blocks);
            return;
        }
        blocks.ForEach([this](const CBlock* block) {
            FindMetric(*block, "windowborderwidth", m_windowBorderWidth);
            FindMetric(*block, "windowborderheight", m_windowBorderHeight);
            FindMetric(*block, "windowcaptionheight", m_windowCaptionHeight);
            FindMetric(*block, "buttonborderwidth", m_buttonBorderWidth);
            return true;
        });
        FreeBlockList(blocks);
        for (int32_t font = 0; font < kUIFonts; ++font)
            ReadAdvances(font);
    }

    // A UI font's glyph advances from its glyph file ("code page left top width height advance"
    // after the glyph count); none when the file is missing.
    void ReadAdvances(int32_t font)
    {
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t size = 0;
        const std::string path = "data/gui/uifont" + std::to_string(font) + ".txt";
        if (!ReadWholeFileLimited(path.c_str(), 1u << 20, bytes, size))
            return;
        std::istringstream text(std::string(reinterpret_cast<const char*>(bytes.get()), size));
        std::string line;
        while (std::getline(text, line))
        {
            std::istringstream fields(line);
            int32_t code = 0;
            int32_t value = 0;
            int32_t advance = 0;
            if (!(fields >> code) || !(fields >> value >> value >> value >> value >> value >> advance))
                continue;
            if (code >= 0 && code < 0x10000)
                m_advances[font][static_cast<char16_t>(code)] = advance;
        }
    }

    // The width of a text in a UI font, as the font advances over it; -1 when the font is unknown.
    int32_t TextWidth(int32_t font, const char16_t* text) const
    {
        if (font < 0 || font >= kUIFonts || m_advances[font].empty() || text == nullptr)
            return -1;
        int32_t width = 0;
        for (size_t i = 0; text[i] != 0 && i < kMaxMeasuredUnits; ++i)
        {
            const auto found = m_advances[font].find(text[i]);
            if (found != m_advances[font].end())
                width += found->second;
        }
        return width;
    }

    // A button's caption from the string table must fit inside the button's frame.
    void CheckCaptionFits(const std::string& file, const CBlock& button, const std::string& what, int32_t width)
    {
        char id[256] = {};
        if (!m_haveStrings || !button.GetString("captionidstring", id, sizeof id))
            return;
        CWideString wide;
        wide.Assign(Trimmed(id).c_str());
        StringHandle handle = 0;
        const CWideString* text = nullptr;
        if (!m_strings.FindString(wide, handle) || !m_strings.GetStringInLanguage(0, handle, text) || text == nullptr)
            return;
        int32_t font = 0;
        button.GetInt("fontId", font);
        if (font == -1)
            font = 0;
        const int32_t needed = TextWidth(font, text->GetBuffer());
        if (needed > width - 2 * m_buttonBorderWidth)
            Report(file, "", "", what + " is too narrow for its caption \"" + Narrow(text->GetBuffer()) + "\"");
    }

    static void FindMetric(const CBlock& block, const char* name, int32_t& value)
    {
        block.GetInt(name, value);
        block.ForEachChild([&](const CBlockNode& node) {
            if (node.GetType() == BLOCK_NODE_BLOCK)
                FindMetric(static_cast<const CBlock&>(node), name, value);
            return true;
        });
    }

    // A layout's window as the player sees it: on the 640 x 480 screen, every control inside the
    // window's client area (a control drawn past its window's edge is cut off or overlaps what
    // lies beside it), and alert boxes, tooltips and windows within a window, which stand on the
    // screen itself, on it; an alert box or an inner window inside its window. The chat windows' pages are the string table's texts, which
    // carry their spoken lines, never lines written into the layout. A front-end page keeps the
    // screen's bottom line clear for the texts the game writes there: no frame edge and no control
    // runs through it.
    void CheckWindow(const std::string& file, const CBlock& window)
    {
        const CScreenBox box = ReadBox(window);
        const std::string name = "window " + ControlName(window);
        if (box.x < 0 || box.y < 0 || box.x + box.w > kScreenWidth || box.y + box.h > kScreenHeight)
            Report(file, "", "", name + " lies outside the 640 x 480 screen");
        CScreenBox client = box;
        int32_t bordered = 1;
        char flag[8] = {};
        if (window.GetString("bordered", flag, sizeof flag))
            bordered = Lower(Trimmed(flag)) == "true" ? 1 : 0;
        client.x += bordered * m_windowBorderWidth;
        client.y += bordered * m_windowBorderHeight;
        client.w -= 2 * bordered * m_windowBorderWidth;
        client.h -= 2 * bordered * m_windowBorderHeight;
        char caption[256] = {};
        if (window.GetString("caption", caption, sizeof caption) && !Trimmed(caption).empty())
        {
            client.y += m_windowCaptionHeight;
            client.h -= m_windowCaptionHeight;
        }
        const bool chat = Lower(file).rfind("data/chat/", 0) == 0;
        const bool page = Lower(file).rfind("data/frontend/", 0) == 0;
        // A page's frame edge running through the bottom line cuts through what is written there.
        const int32_t frameBottom = box.y + box.h;
        if (page && box.x < kBottomLineRight && frameBottom > kBottomLineTop &&
            frameBottom - bordered * m_windowBorderHeight < kBottomLineBottom)
            Report(file, "", "", name + " runs its frame through the screen's bottom line");
        window.ForEachChild([&](const CBlockNode& node) {
            if (node.GetType() != BLOCK_NODE_BLOCK)
                return true;
            const CBlock& control = static_cast<const CBlock&>(node);
            const std::string kind = Lower(Narrow(control.GetName()));
            const std::string what = kind + " " + ControlName(control);
            CScreenBox at = ReadBox(control);
            if (kind == "alertbox" || kind == "tooltip" || kind == "window")
            {
                if (at.x < 0 || at.y < 0 || at.x + at.w > kScreenWidth || at.y + at.h > kScreenHeight)
                    Report(file, "", "", what + " lies outside the 640 x 480 screen");
                else if (kind != "tooltip" && !box.Holds(at))
                    Report(file, "", "", what + " is drawn outside its " + name);
                if (kind == "alertbox" && chat)
                    CheckChatPages(file, control, what);
                return true;
            }
            // A static text has a corner and no size; a static image without one takes its
            // picture's.
            at.x += client.x;
            at.y += client.y;
            if (!client.Holds(at))
                Report(file, "", "", what + " lies outside the client area of its " + name);
            if (page && kind != "statictext" && at.x < kBottomLineRight && at.x + at.w > 0 &&
                at.y < kBottomLineBottom && at.y + at.h > kBottomLineTop)
                Report(file, "", "", what + " lies across the screen's bottom line");
            if (kind == "button")
                CheckCaptionFits(file, control, what, at.w);
            return true;
        });
    }

    void CheckChatPages(const std::string& file, const CBlock& box, const std::string& what)
    {
        box.ForEachChild([&](const CBlockNode& node) {
            if (node.GetType() != BLOCK_NODE_BLOCK)
                return true;
            const CBlock& page = static_cast<const CBlock&>(node);
            const CBlockNode* text = nullptr;
            if (!page.FindNode("textidstring", text))
                Report(file, "", "", what + " " + Narrow(page.GetName()) +
                                         " writes its lines into the layout: a chat's page is a text of the string table");
            return true;
        });
    }

    struct CScreenBox
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t w = 0;
        int32_t h = 0;
        bool Holds(const CScreenBox& inner) const
        {
            return inner.x >= x && inner.y >= y && inner.x + inner.w <= x + w && inner.y + inner.h <= y + h;
        }
    };

    static CScreenBox ReadBox(const CBlock& block)
    {
        CScreenBox box;
        block.GetInt("x", box.x);
        block.GetInt("y", box.y);
        block.GetInt("w", box.w);
        block.GetInt("h", box.h);
        return box;
    }

    static std::string ControlName(const CBlock& block)
    {
        int32_t id = 0;
        return block.GetInt("controlid", id) ? std::to_string(id) : std::string("without an id");
    }

    void CheckBlock(const std::string& file, const CBlock& block, bool skin)
    {
        block.ForEachChild([&](const CBlockNode& node) {
            if (node.GetType() == BLOCK_NODE_BLOCK)
                CheckBlock(file, static_cast<const CBlock&>(node), skin);
            else
                CheckValue(file, Narrow(node.GetName()), Trimmed(Narrow(static_cast<const CBlockValue&>(node).GetValue())),
                           skin);
            return true;
        });
    }

    void CheckValue(const std::string& file, const std::string& key, const std::string& value, bool skin)
    {
        if (value.empty())
            return;
        const std::string lowerKey = Lower(key);
        const std::string lowerValue = Lower(value);
        for (const char* extension : kFileExtensions)
            if (EndsWith(lowerValue, extension))
            {
                CheckFile(file, key, value);
                return;
            }
        if (KeyEndsWith(lowerKey, "effect") && lowerKey != "numeffects")
        {
            if (m_effects.count(Lower(value.substr(0, kEffectNameLength))) == 0)
                Report(file, key, value, "no effect file of data/effect.txt defines it");
        }
        else if (KeyEndsWith(lowerKey, "idstring") || KeyEndsWith(lowerKey, "stringid"))
        {
            CWideString id;
            id.Assign(value.c_str());
            StringHandle handle = 0;
            if (m_haveStrings && !m_strings.FindString(id, handle))
                Report(file, key, value, "the string table has no text of that id");
        }
        else if (skin && (lowerKey == "systemfont" || KeyEndsWith(lowerKey, "font")))
        {
            const std::string base = "data/gui/" + value;
            if (!ResolvedPathExists((base + ".txt").c_str()))
                Report(file, key, value, "the font has no glyph file " + base + ".txt");
            else if (!ResolvedPathExists((base + "000.tga").c_str()) && !ResolvedPathExists((base + ".tga").c_str()))
                Report(file, key, value, "the font has no page " + base + "000.tga");
            NoteFontFiles(base);
        }
    }

    // A font's glyph file and its pages, numbered from 000 as the font loads them, or the one
    // page without a number.
    void NoteFontFiles(const std::string& base)
    {
        NoteLoaded(base + ".txt");
        NoteLoaded(base + ".tga");
        for (int32_t page = 0; page < 1000; ++page)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%03d", static_cast<int>(page));
            if (!ResolvedPathExists((base + number + ".tga").c_str()))
                break;
            NoteLoaded(base + number + ".tga");
        }
    }

    // A named file must exist; pictures and sounds must also read as what they are.
    void CheckFile(const std::string& file, const std::string& key, const std::string& path)
    {
        if (!ResolvedPathExists(path.c_str()))
        {
            Report(file, key, path, "no such file");
            return;
        }
        NoteLoaded(path);
        const std::string lower = Lower(path);
        if (EndsWith(lower, ".spr"))
        {
            CSpriteSheet sheet;
            if (!sheet.ReadSpr(path.c_str()))
                Report(file, key, path, "cannot be read as a sprite sheet");
        }
        else if (EndsWith(lower, ".tga"))
        {
            int32_t width = 0;
            int32_t height = 0;
            std::unique_ptr<uint32_t[]> pixels;
            if (!LoadTGA(path.c_str(), width, height, pixels))
                Report(file, key, path, "cannot be read as a Targa image");
        }
        else if (EndsWith(lower, ".wav"))
        {
            std::unique_ptr<uint8_t[]> bytes;
            uint32_t size = 0;
            if (!ReadWholeFileLimited(path.c_str(), 64u << 20, bytes, size) || size < 12 ||
                std::memcmp(bytes.get(), "RIFF", 4) != 0 || std::memcmp(bytes.get() + 8, "WAVE", 4) != 0)
                Report(file, key, path, "cannot be read as a wave file");
        }
    }

    // A cinematic's sprite and sound items name their files.
    void CheckCinematic(const std::string& file)
    {
        std::unique_ptr<CFile> input = CreateFileObject();
        CAnimation animation;
        if (!input || !input->Open("", file.c_str(), FILE_READ) || !animation.ReadCas(*input))
        {
            Report(file, "", "", "cannot be read as a cinematic");
            return;
        }
        input->Close();
        for (const auto& sprite : animation.GetSprites())
            CheckFile(file, "sprite", Narrow(sprite->GetName().GetBuffer()));
        for (const auto& sound : animation.GetSounds())
            CheckFile(file, "sound", Narrow(sound->GetName().GetBuffer()));
        // A line stored as "__" and an id shows the id itself when the table lacks it.
        for (const auto& text : animation.GetTexts())
            for (const CAnimTextLine& line : text->GetLines())
            {
                const char16_t* stored = line.m_stored.GetBuffer();
                StringHandle handle = 0;
                if (m_haveStrings && stored != nullptr && stored[0] == u'_' && stored[1] == u'_' &&
                    !m_strings.FindString(line.m_stored, handle))
                    Report(file, "text", Narrow(stored), "the string table has no text of that id");
            }
    }

    std::set<std::string>* m_loaded = nullptr;
    CStringTableSet m_strings;
    bool m_haveStrings = false;
    int32_t m_windowBorderWidth = 0;
    int32_t m_windowBorderHeight = 0;
    int32_t m_windowCaptionHeight = 0;
    int32_t m_buttonBorderWidth = 0;
    std::map<char16_t, int32_t> m_advances[4];
    std::set<std::string> m_effects;
    std::vector<std::string> m_problems;
};
} // namespace

std::vector<std::string> CheckContent(const std::string& baseFolder, std::set<std::string>* loaded)
{
    // Text files are tried as block files, and a font's glyph file is none: what the loader
    // says of it is not a finding.
    SetFileLogSink([](const char*) {});
    std::error_code error;
    const fs::path before = fs::current_path(error);
    fs::current_path(baseFolder, error);
    if (error)
    {
        SetFileLogSink(nullptr);
        return {baseFolder + ": cannot be entered"};
    }
    std::vector<std::string> problems = CContentCheck(loaded).Run();
    fs::current_path(before, error);
    SetFileLogSink(nullptr);
    return problems;
}
