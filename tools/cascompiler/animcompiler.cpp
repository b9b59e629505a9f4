/*
 * Compiles an animation authoring text into a CAnimation of sprite, sound and text items. The text
 * is a run of items: each starts with #FILENAME: and a quoted name, and the name's extension
 * decides how the rest of the item is read. A CCursor carries the read position through every
 * parser and turns a failure's position into a line and column in the shared CCompileError. Each
 * "#TRACK:" section is read by ParseTrackKeys through a CTrackForm, which parses, compares and
 * stores one bracketed value per frame. Item files are found through search folders read from a
 * block file and joined to the base folder.
 */
#include "animcompiler.h"

#include "animation.h"
#include "blockfile.h"
#include "blocktree.h"
#include "debugoutput.h"
#include "diskfile.h"
#include "file.h"
#include "notifier.h"
#include "textparse.h"

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>

namespace
{
// Authoring texts and the text items' line files are small; anything larger is a mistake.
constexpr uint32_t kMaxAuthoringBytes = 16u << 20;
constexpr uint32_t kMaxLineFileBytes = 1u << 20;
// The authoring tool measured y upwards from the bottom row of the 480-row screen.
constexpr float kBottomRow = 479.0f;
// Two values closer than this (squared, for several numbers) are the same value.
constexpr float kSameValue = 1e-6f;
// Every track starts from an unset value: minus infinity is infinitely far from any finite number,
// so the value at frame 0 always differs from it and becomes a key.
constexpr float kUnsetFloat = -std::numeric_limits<float>::infinity();

// Where the parser stands in the authoring text, and what it reports when it fails there.
struct CCursor
{
    // The start of the whole text; FailAt counts lines from here, and the text must end in a zero.
    const char* m_text;
    // The read position, moved forward by each successful take.
    const char* m_at;
    // Every failure writes into this one error, and each Fail returns false so callers can return
    // its result directly.
    CCompileError& m_error;
    // The name of the track being read.
    const char* m_track = nullptr;

    // Reports at the current read position.
    bool Fail(const std::string& message) const { return FailAt(m_at, message); }
    bool FailAt(const char* at, const std::string& message) const
    {
        m_error.m_line = 1;
        m_error.m_column = 1;
        for (const char* p = m_text; p < at && *p != 0; ++p)
        {
            if (*p == '\n')
            {
                ++m_error.m_line;
                m_error.m_column = 1;
            }
            else
                ++m_error.m_column;
        }
        m_error.m_message = message;
        return false;
    }
    // Skips whitespace and comment lines, then takes the directive when it stands there.
    bool TakeDirective(const char* directive)
    {
        // The whitespace is skipped even when the directive is not there, so a caller that must
        // stay put saves and restores m_at, as TakeTrackName and ParseGroup do.
        m_at = SkipWhitespace(m_at);
        const int32_t length = static_cast<int32_t>(std::char_traits<char>::length(directive));
        if (StrNICmp(m_at, directive, length) != 0)
            return false;
        m_at += length;
        return true;
    }
    // A quoted text right here; false (cursor unmoved) without one.
    bool TakeQuoted(std::string& out)
    {
        if (*m_at != '"')
            return false;
        const char* end = FindChar(m_at + 1, '"');
        // Without a closing quote FindChar's result is not a quote, and the cursor stays where it
        // was.
        if (*end != '"')
            return false;
        out.assign(m_at + 1, end);
        m_at = end + 1;
        return true;
    }
};

// ---- Values ---------------------------------------------------------------------------------

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number as the game's float parser reads it: a sign, digits, a fraction and, only
// after a fraction's point, an exponent. Anything else in the text makes it no number.
bool ParseNumber(const std::string& token, float& out)
{
    // Shape is checked first and ParseFloat only converts: "-.5" and "1.5e3" pass, while "1e3"
    // fails because no point comes before the 'e', and "." fails with no digits.
    size_t i = token.size() > 0 && (token[0] == '-' || token[0] == '+') ? 1 : 0;
    size_t digits = 0;
    for (; i < token.size() && IsDigit(token[i]); ++i)
        ++digits;
    if (i < token.size() && token[i] == '.')
    {
        for (++i; i < token.size() && IsDigit(token[i]); ++i)
            ++digits;
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E'))
        {
            ++i;
            if (i < token.size() && (token[i] == '-' || token[i] == '+'))
                ++i;
            size_t exponent = 0;
            for (; i < token.size() && IsDigit(token[i]); ++i)
                ++exponent;
            if (exponent == 0)
                return false;
        }
    }
    // digits counts the integer and fraction digits together, so either part alone is enough.
    return digits > 0 && i == token.size() && ParseFloat(out, token.c_str());
}

// The comma-separated parts of a bracketed value, without the blanks and tabs around them.
std::vector<std::string> SplitValue(const std::string& text)
{
    // " 1, 2 " gives "1" and "2"; an empty text gives one empty part, and "1,,2" gives an empty
    // middle part that every value parser refuses.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t first = part.find_first_not_of(" \t");
        const size_t last = part.find_last_not_of(" \t");
        parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The value must have exactly N parts: "[1,2]" is no position, which needs three.
template <size_t N> bool ParseFloats(const std::string& text, float (&out)[N])
{
    const std::vector<std::string> parts = SplitValue(text);
    if (parts.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!ParseNumber(parts[i], out[i]))
            return false;
    return true;
}

// Only plain digits: no sign, no blanks inside.
bool ParseUnsigned(const std::string& text, uint32_t& out)
{
    const std::vector<std::string> parts = SplitValue(text);
    if (parts.size() != 1 || parts[0].empty())
        return false;
    uint64_t value = 0;
    for (char c : parts[0])
    {
        if (!IsDigit(c))
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so the uint64 never holds more than ten times the uint32
        // maximum plus nine; "4294967296" fails on its last digit.
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool ParseSwitch(const std::string& text, bool& out)
{
    const std::vector<std::string> parts = SplitValue(text);
    if (parts.size() != 1)
        return false;
    if (StrICmp(parts[0].c_str(), "true") == 0)
        out = true;
    else if (StrICmp(parts[0].c_str(), "false") == 0)
        out = false;
    else
        return false;
    return true;
}

// Squared Euclidean distance: a position moved by 0.001 on one axis is 1e-6 away and still the
// same, while a move of 0.002 (4e-6) differs.
template <size_t N> bool AreClose(const float (&a)[N], const float (&b)[N])
{
    float distance = 0.0f;
    for (size_t i = 0; i < N; ++i)
        distance += (a[i] - b[i]) * (a[i] - b[i]);
    return distance <= kSameValue;
}

float HoldTo(float value, float low, float high)
{
    return value < low ? low : value > high ? high : value;
}

// ---- Tracks ---------------------------------------------------------------------------------

// The value of one frame of a track: how it is read, when two are the same, and the key it
// is stored as.
template <class Value, class Key> struct CTrackForm
{
    // Turns a bracket's inner text into a value; false ends the track.
    bool (*m_parse)(const std::string& text, Value& out);
    bool (*m_same)(const Value& a, const Value& b);
    void (*m_store)(const Value& value, Key& key);
    // The value frame 0 is compared with; it must differ from any value that can be parsed.
    Value m_unset;
};

// Reads one value per frame from frame 0 until the first text that is no bracketed value; a
// value unlike the one before it becomes a key. The frame count is the number of values plus
// one, as the authoring tool counted it.
template <class Value, class Key>
bool ParseTrackKeys(CCursor& cursor, const char* name, const CTrackForm<Value, Key>& form,
                    CCasTrack<Key>& track, uint32_t& frameCount)
{
    // Keys from an earlier section of the same name are dropped, so a repeated track keeps only
    // its last section.
    std::vector<Key>& keys = track.GetKeys();
    keys.clear();
    Value last = form.m_unset;
    uint32_t frame = 0;
    // Failures are reported at the track's name.
    const char* start = cursor.m_track;
    for (;; ++frame)
    {
        const char* at = SkipWhitespace(cursor.m_at);
        // Without an opening bracket close is at itself, so the test below ends the track.
        const char* close = *at == '[' ? FindChar(at + 1, ']') : at;
        Value value = form.m_unset;
        // A bracket that does not parse also ends the track without moving the cursor; it is then
        // neither a "#TRACK:" nor a "#FILENAME:", and ParseItem fails on it with "expected
        // #FILENAME:".
        if (*at != '[' || *close != ']' || !form.m_parse(std::string(at + 1, close), value))
            break;
        // Values [1][1][2] give keys at frames 0 and 2 and a frame count of 4. Comparison is with
        // the frame before, not with the last key, so a value creeping by less than the threshold
        // each frame never makes a new key.
        if (!form.m_same(value, last))
        {
            Key key;
            key.m_frame = frame;
            form.m_store(value, key);
            keys.push_back(key);
        }
        last = value;
        cursor.m_at = close + 1;
    }
    frameCount = frame + 1;
    if (keys.empty())
        return cursor.FailAt(start, std::string("track ") + name + " has no value");
    // Reached when frame 0's value equals the unset value, as for an unsigned track starting at
    // 4294967295.
    if (keys.front().m_frame != 0)
        return cursor.FailAt(start, std::string("track ") + name + " has no value at frame 0");
    return true;
}

// Wrapping the arrays in structs makes them copyable and assignable, which ParseTrackKeys needs
// for "last = value".
struct CFloat1
{
    float m_v[1];
};
struct CFloat2
{
    float m_v[2];
};
struct CFloat3
{
    float m_v[3];
};
struct CFloat4
{
    float m_v[4];
};

template <class Floats> bool ParseFloatsValue(const std::string& text, Floats& out)
{
    return ParseFloats(text, out.m_v);
}
template <class Floats> bool SameFloats(const Floats& a, const Floats& b)
{
    return AreClose(a.m_v, b.m_v);
}
bool SameUnsigned(const uint32_t& a, const uint32_t& b)
{
    return a == b;
}
// SET starts out as neither on nor off.
struct CSwitch
{
    // 1 on, 0 off; -1 only as kSwitchForm's unset value, so the first SET value always becomes a
    // key.
    int32_t m_state;
};
bool ParseSwitchValue(const std::string& text, CSwitch& out)
{
    bool on = false;
    if (!ParseSwitch(text, on))
        return false;
    out.m_state = on ? 1 : 0;
    return true;
}
bool SameSwitch(const CSwitch& a, const CSwitch& b)
{
    return a.m_state == b.m_state;
}

const CFloat1 kUnset1{{kUnsetFloat}};
const CFloat2 kUnset2{{kUnsetFloat, kUnsetFloat}};
const CFloat3 kUnset3{{kUnsetFloat, kUnsetFloat, kUnsetFloat}};
const CFloat4 kUnset4{{kUnsetFloat, kUnsetFloat, kUnsetFloat, kUnsetFloat}};

void StorePosition(const CFloat3& v, CAnimPosKey& key)
{
    key.m_x = v.m_v[0];
    // y is flipped against the bottom row: authored 0 is stored as 479, authored 479 as 0.
    key.m_y = kBottomRow - v.m_v[1];
    key.m_z = v.m_v[2];
}
void StoreAngle(const CFloat1& v, CAnimAngleKey& key)
{
    key.m_angle = v.m_v[0];
}
void StoreScale(const CFloat2& v, CAnimScaleKey& key)
{
    key.m_x = v.m_v[0];
    key.m_y = v.m_v[1];
}
// A sprite's colour is authored alpha, blue, green, red and stored alpha, red, green, blue.
void StoreSpriteColour(const CFloat4& v, CAnimColourKey& key)
{
    // Authored [1, 0.2, 0.4, 0.6] (alpha, blue, green, red) is stored as [1, 0.6, 0.4, 0.2].
    key.m_c[0] = v.m_v[0];
    key.m_c[1] = v.m_v[3];
    key.m_c[2] = v.m_v[2];
    key.m_c[3] = v.m_v[1];
}
void StoreTextColour(const CFloat4& v, CAnimColourKey& key)
{
    for (int i = 0; i < 4; ++i)
        key.m_c[i] = v.m_v[i];
}
void StoreUnsigned(const uint32_t& v, CAnimUIntKey& key)
{
    key.m_value = v;
}
void StoreVolume(const CFloat1& v, CAnimFloatKey& key)
{
    // Values are compared before clamping, so [1.5] then [2] make two keys that are both stored as
    // 1.
    key.m_value = HoldTo(v.m_v[0], 0.0f, 1.0f);
}
void StorePan(const CFloat1& v, CAnimFloatKey& key)
{
    key.m_value = HoldTo(v.m_v[0], -1.0f, 1.0f);
}
void StoreSwitch(const CSwitch& v, CAnimUIntKey& key)
{
    key.m_value = static_cast<uint32_t>(v.m_state);
}

// One form per kind of track; the tracks named in the item parsers below point at these.
const CTrackForm<CFloat3, CAnimPosKey> kPositionForm{ParseFloatsValue, SameFloats, StorePosition, kUnset3};
const CTrackForm<CFloat1, CAnimAngleKey> kAngleForm{ParseFloatsValue, SameFloats, StoreAngle, kUnset1};
const CTrackForm<CFloat2, CAnimScaleKey> kScaleForm{ParseFloatsValue, SameFloats, StoreScale, kUnset2};
const CTrackForm<CFloat4, CAnimColourKey> kSpriteColourForm{ParseFloatsValue, SameFloats, StoreSpriteColour,
                                                            kUnset4};
const CTrackForm<CFloat4, CAnimColourKey> kTextColourForm{ParseFloatsValue, SameFloats, StoreTextColour,
                                                          kUnset4};
const CTrackForm<uint32_t, CAnimUIntKey> kUnsignedForm{ParseUnsigned, SameUnsigned, StoreUnsigned,
                                                       std::numeric_limits<uint32_t>::max()};
const CTrackForm<CFloat1, CAnimFloatKey> kVolumeForm{ParseFloatsValue, SameFloats, StoreVolume, kUnset1};
const CTrackForm<CFloat1, CAnimFloatKey> kPanForm{ParseFloatsValue, SameFloats, StorePan, kUnset1};
const CTrackForm<CSwitch, CAnimUIntKey> kSwitchForm{ParseSwitchValue, SameSwitch, StoreSwitch, CSwitch{-1}};

// Takes a "#TRACK:" line: the track's name is the three characters after the colon, and the
// rest of the line is a remark. False (cursor unmoved) when no track follows.
bool TakeTrackName(CCursor& cursor, std::string& name, const char*& at)
{
    // Restoring undoes the whitespace TakeDirective skipped, so the caller's cursor really is
    // unmoved.
    const char* before = cursor.m_at;
    if (!cursor.TakeDirective("#TRACK:"))
    {
        cursor.m_at = before;
        return false;
    }
    at = cursor.m_at;
    // Failures inside the track are reported at its name.
    cursor.m_track = at;
    name.clear();
    // Only ASCII letters are raised, and reading stops at the end of the text: "#TRACK:pos remark"
    // gives "POS".
    for (int i = 0; i < 3 && cursor.m_at[i] != 0; ++i)
        name.push_back(static_cast<char>(cursor.m_at[i] >= 'a' && cursor.m_at[i] <= 'z' ? cursor.m_at[i] - 32
                                                                                        : cursor.m_at[i]));
    cursor.m_at = SkipLine(cursor.m_at);
    return true;
}

// One track an item may have: its name and how it is read into the item (the count is the
// track's frame count).
struct CTrackEntry
{
    const char* m_name;
    std::function<bool(CCursor& cursor, uint32_t& count)> m_read;
    // The ".cas" reader refuses an empty track: a required track must be there.
    bool m_required;
};

// The reader keeps references to the form and the item's track, so the item object must live until
// ParseTracks returns; the forms are namespace constants.
template <class Value, class Key>
CTrackEntry Track(const char* name, const CTrackForm<Value, Key>& form, CCasTrack<Key>& track,
                  bool required = true)
{
    return {name,
            [name, &form, &track](CCursor& cursor, uint32_t& count)
            { return ParseTrackKeys(cursor, name, form, track, count); },
            required};
}

// Reads the item's "#TRACK:" sections until no track follows; the item's frame count is its
// longest track's.
bool ParseTracks(CCursor& cursor, const char* item, const char* kind, const std::vector<CTrackEntry>& tracks,
                 uint32_t& frames)
{
    // A name found twice is read twice: the later section's keys replace the earlier ones, but
    // frames keeps the larger count.
    std::vector<bool> seen(tracks.size(), false);
    std::string name;
    const char* at = nullptr;
    frames = 0;
    while (TakeTrackName(cursor, name, at))
    {
        size_t track = 0;
        // Names must match exactly, and TakeTrackName has already raised them to capitals.
        while (track < tracks.size() && name != tracks[track].m_name)
            ++track;
        if (track == tracks.size())
            return cursor.FailAt(at, std::string(kind) + " item has no track " + name);
        uint32_t count = 0;
        if (!tracks[track].m_read(cursor, count))
            return false;
        seen[track] = true;
        frames = count > frames ? count : frames;
    }
    // Missing required tracks are reported at the item's #FILENAME: line.
    for (size_t track = 0; track < tracks.size(); ++track)
        if (tracks[track].m_required && !seen[track])
            return cursor.FailAt(item, std::string(kind) + " item has no " + tracks[track].m_name + " track");
    return true;
}

// ---- Items ----------------------------------------------------------------------------------

struct CItemContext
{
    const char* m_baseFolder;
    const std::vector<std::string>& m_folders;
};

// The name as written, reduced to its base name with the item's own extension.
std::string FileNameOf(const std::string& written, const char* extension)
{
    // "art\\hero.tga" with ".spr" becomes "hero.spr": the folders in the written name and its own
    // extension are dropped, so a .tga item is looked up as .spr and a .ogg item as .wav.
    const size_t slash = written.find_last_of("\\/");
    std::string base = slash == std::string::npos ? written : written.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos)
        base.erase(dot);
    return base + extension;
}

// The optional "#GROUP:" with a quoted group number; an empty or bad number is no group.
bool ParseGroup(CCursor& cursor, int32_t& group)
{
    // -1 is the item's group when there is no #GROUP:, when its number is empty, and when the
    // number is bad.
    group = -1;
    const char* before = cursor.m_at;
    if (!cursor.TakeDirective("#GROUP:"))
    {
        cursor.m_at = before;
        return true;
    }
    const char* at = cursor.m_at;
    // The opening quote is optional; a quote right after it ("") means no group.
    if (*at == '"')
        ++at;
    if (*at == '"')
    {
        cursor.m_at = at + 1;
        return true;
    }
    const char* digits = at;
    uint64_t number = 0;
    // The number stops growing once past INT32_MAX, so a long run of digits cannot overflow the
    // uint64 and only makes it invalid: "3000000000" gives group -1 with a debug message.
    for (; IsDigit(*at); ++at)
        if (number <= static_cast<uint64_t>(INT32_MAX))
            number = number * 10 + static_cast<uint64_t>(*at - '0');
    const bool valid = at != digits && number <= static_cast<uint64_t>(INT32_MAX);
    if (!valid)
        OutputDebugText("Bad number found in #GROUP directive\n");
    // The closing quote ends the directive on its line.
    const char* close = at;
    // Anything between the digits and the closing quote is passed over, so "12abc" still gives
    // group 12.
    while (*close != '"' && *close != '\n' && *close != 0)
        ++close;
    if (*close != '"')
    {
        OutputDebugText("Mismatched quotes in #GROUP directive\n");
        return cursor.FailAt(at, "mismatched quotes in #GROUP directive");
    }
    group = valid ? static_cast<int32_t>(number) : -1;
    cursor.m_at = close + 1;
    return true;
}

bool ParseSpriteItem(CCursor& cursor, const CItemContext& context, const char* item,
                     const std::string& written, CAnimation& animation)
{
    auto sprite = std::make_unique<CAnimSprite>();
    std::string path;
    // Besides the error, the user sees a message box naming the sprite.
    if (!FindInSearchFolders(context.m_baseFolder, FileNameOf(written, ".spr"), context.m_folders, path))
    {
        const std::string text = "Failed to load sprite - " + written;
        GetNotifier().ShowMessageBox("Error", text.c_str());
        return cursor.FailAt(item, "sprite sheet \"" + written + "\" is not in the search folders");
    }
    sprite->SetName(CWideString(path.c_str()));
    int32_t group = -1;
    if (!ParseGroup(cursor, group))
        return false;
    sprite->SetGroup(group);
    uint32_t frames = 0;
    if (!ParseTracks(cursor, item, "a sprite",
                     {Track("POS", kPositionForm, sprite->GetPositions()),
                      Track("ROT", kAngleForm, sprite->GetAngles()),
                      Track("SCA", kScaleForm, sprite->GetScales()),
                      Track("COL", kSpriteColourForm, sprite->GetColours()),
                      Track("FRA", kUnsignedForm, sprite->GetFrames()),
                      Track("VIS", kUnsignedForm, sprite->GetVisibility(), false)},
                     frames))
        return false;
    // Shown from the start unless the item says otherwise.
    if (sprite->GetVisibility().GetKeys().empty())
        sprite->GetVisibility().GetKeys().assign(1, CAnimUIntKey{0, 1});
    // The longest track's frame count, from ParseTracks.
    sprite->SetFrameCount(frames);
    animation.AddSprite(std::move(sprite));
    return true;
}

bool ParseSoundItem(CCursor& cursor, const CItemContext& context, const char* item,
                    const std::string& written, CAnimation& animation)
{
    auto sound = std::make_unique<CAnimSound>();
    std::string path;
    if (!FindInSearchFolders(context.m_baseFolder, FileNameOf(written, ".wav"), context.m_folders, path))
        return cursor.FailAt(item, "sample \"" + written + "\" is not in the search folders");
    sound->SetName(CWideString(path.c_str()));
    // #LOOPED: must come right after the file name; a sound item has no #GROUP:.
    if (!cursor.TakeDirective("#LOOPED:"))
        return cursor.Fail("a sound item needs #LOOPED: true or false");
    const char* value = SkipBlanks(cursor.m_at);
    if (StrNICmp(value, "true", 4) == 0)
        cursor.m_at = value + 4;
    else if (StrNICmp(value, "false", 5) == 0)
        cursor.m_at = value + 5;
    else
        return cursor.FailAt(value, "#LOOPED: takes true or false");
    // Only "true" or "false" get here, so the first letter tells which.
    sound->SetLooped(*value == 't' || *value == 'T');
    uint32_t frames = 0;
    if (!ParseTracks(cursor, item, "a sound",
                     {Track("VOL", kVolumeForm, sound->GetVolumes()),
                      Track("PAN", kPanForm, sound->GetPans()),
                      Track("SET", kSwitchForm, sound->GetSwitches())},
                     frames))
        return false;
    sound->SetFrameCount(frames);
    animation.AddSound(std::move(sound));
    return true;
}

// The lines of a text item's file: UTF-16 (after the mark FF FE) cut at every LF, empty lines
// kept; else 8-bit text cut at every run of line ends.
std::vector<CWideString> SplitLines(const uint8_t* bytes, uint32_t size)
{
    std::vector<CWideString> lines;
    // UTF-16 little-endian after the mark; an odd last byte is dropped by the i + 1 < size test.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        std::vector<char16_t> units;
        for (uint32_t i = 2; i + 1 < size; i += 2)
            units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
        size_t start = 0;
        // Running i up to units.size() lets the end act as one last line end: "a\n\nb" gives "a",
        // "" and "b", "a\n" gives only "a", and a CR before an LF stays in its line.
        for (size_t i = 0; i <= units.size(); ++i)
        {
            if (i < units.size() && units[i] != u'\n')
                continue;
            // A last line without units after the final line end is no line.
            if (i < units.size() || i > start)
                lines.emplace_back().Assign(units.data() + start, static_cast<uint32_t>(i - start));
            start = i + 1;
        }
        return lines;
    }
    // Every CR or LF cuts and empty pieces are dropped, so "a\r\n\r\nb" gives just "a" and "b".
    uint32_t start = 0;
    for (uint32_t i = 0; i <= size; ++i)
    {
        if (i < size && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i > start)
            lines.emplace_back().Assign(reinterpret_cast<const char*>(bytes) + start, i - start);
        start = i + 1;
    }
    return lines;
}

bool ParseTextItem(CCursor& cursor, const CItemContext& context, const char* item, const std::string& written,
                   CAnimation& animation)
{
    auto text = std::make_unique<CAnimText>();
    std::string path;
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    // FindInSearchFolders hands back the path without the base folder, so it is joined again
    // before reading.
    if (!FindInSearchFolders(context.m_baseFolder, FileNameOf(written, ".txt"), context.m_folders, path) ||
        !ReadWholeFileLimited(JoinBaseFolder(context.m_baseFolder, path).c_str(), kMaxLineFileBytes, bytes,
                              size))
        return cursor.FailAt(item,
                             "text file \"" + written + "\" is not in the search folders or cannot be read");
    for (const CWideString& line : SplitLines(bytes.get(), size))
        text->AddLine(line);
    if (!cursor.TakeDirective("#FONT:"))
        return cursor.Fail("a text item needs #FONT:\"n\"");
    std::string font;
    int32_t number = 0;
    const char* at = cursor.m_at;
    // The quote must follow the colon at once: TakeDirective skips whitespace only before the
    // directive.
    if (!cursor.TakeQuoted(font) || !ParseInt(number, font.c_str()))
        return cursor.FailAt(at, "#FONT: takes a quoted font number");
    text->SetFont(number);
    uint32_t frames = 0;
    if (!ParseTracks(cursor, item, "a text",
                     {Track("POS", kPositionForm, text->GetPositions()),
                      Track("COL", kTextColourForm, text->GetColours())},
                     frames))
        return false;
    text->SetFrameCount(frames);
    animation.AddText(std::move(text));
    return true;
}

// One item; false with ended set at the end of the text, false with an error otherwise.
bool ParseItem(CCursor& cursor, const CItemContext& context, CAnimation& animation, bool& ended)
{
    cursor.m_at = SkipWhitespace(cursor.m_at);
    // Only whitespace left is the normal end of the text, told apart from an error by ended.
    ended = *cursor.m_at == 0;
    if (ended)
        return false;
    const char* item = cursor.m_at;
    if (!cursor.TakeDirective("#FILENAME:"))
        return cursor.Fail("expected #FILENAME:");
    std::string written;
    if (!cursor.TakeQuoted(written))
        return cursor.Fail("#FILENAME: must be followed at once by a quoted file name");
    const size_t dot = written.find_last_of('.');
    // The dot and at most three characters after it, so "x.sprite" reads as ".spr" and becomes a
    // sprite item.
    const std::string extension = dot == std::string::npos ? std::string() : written.substr(dot, 4);
    if (StrICmp(extension.c_str(), ".spr") == 0 || StrICmp(extension.c_str(), ".tga") == 0)
        return ParseSpriteItem(cursor, context, item, written, animation);
    if (StrICmp(extension.c_str(), ".wav") == 0 || StrICmp(extension.c_str(), ".ogg") == 0)
        return ParseSoundItem(cursor, context, item, written, animation);
    if (StrICmp(extension.c_str(), ".txt") == 0)
        return ParseTextItem(cursor, context, item, written, animation);
    return cursor.FailAt(item, "\"" + written + "\" is no sprite, sound or text file");
}

bool IsAbsolute(const char* path)
{
    // A path counts as absolute only when it starts with a slash or backslash; a drive letter does
    // not.
    return path[0] == '/' || path[0] == '\\';
}
} // namespace

// "data" and "anims/a.txt" give "data/anims/a.txt"; a base ending in '/' or '\' gets no second
// separator.
std::string JoinBaseFolder(const char* baseFolder, const std::string& path)
{
    if (baseFolder == nullptr || baseFolder[0] == 0 || IsAbsolute(path.c_str()))
        return path;
    std::string joined = baseFolder;
    if (joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    return joined + path;
}

// The value children of every block become folders in order; other nodes are passed over. Each
// block is deleted once read, so the list owns nothing afterwards. False when no folder was found.
bool ReadSearchFolders(const char* path, std::vector<std::string>& folders)
{
    CLinkedList<CBlock*> blocks;
    if (path == nullptr || !LoadBlockFileList(path, blocks, kBlockFileMaxNestLevel))
        return false;
    folders.clear();
    CBlock* block = nullptr;
    while ((block = blocks.RemoveHead()) != nullptr)
    {
        for (int32_t i = 0; i < block->GetNumChildren(); ++i)
        {
            CBlockNode* node = nullptr;
            if (!block->GetChild(i, node) || node->GetType() != BLOCK_NODE_VALUE)
                continue;
            const CBlockValue* value = static_cast<const CBlockValue*>(node);
            char folder[CBlockValue::kMaxValue + 2] = {};
            ParseString(folder, value->GetValue());
            folders.push_back(folder);
        }
        delete block;
    }
    return !folders.empty();
}

// The first folder in which the file opens wins. Folder and name are joined with no separator, so
// each folder must end with one.
bool FindInSearchFolders(const char* baseFolder, const std::string& name,
                         const std::vector<std::string>& folders, std::string& out)
{
    for (const std::string& folder : folders)
    {
        const std::string candidate = folder + name;
        CFile file;
        if (file.OpenPath(JoinBaseFolder(baseFolder, candidate).c_str(), FILE_READ))
        {
            out = candidate;
            return true;
        }
    }
    return false;
}

// The first word of the ".cas" is read as its stamp; a missing source counts as up to date. The
// rewind leaves the caller reading from the start.
bool CasIsUpToDate(CFileBase& cas, const char* sourcePath)
{
    CDiskFile source;
    if (sourcePath == nullptr || source.Open(sourcePath, DiskOpenMode::Read) == DiskOpenResult::Missing)
        return true;
    int64_t modified = 0;
    int64_t nanoseconds = 0;
    uint32_t stamp = 0;
    const bool known = source.GetModificationTime(modified, nanoseconds);
    const bool read = cas.ReadUInt(stamp);
    cas.Rewind();
    // The stamp goes through int32 first, so 0xFFFFFFFF reads as -1 and is older than any
    // modification time of zero or more.
    return known && read && static_cast<int64_t>(static_cast<int32_t>(stamp)) >= modified;
}

// ParseItem returns false both at the end and on an error; only ended tells them apart. A text
// without items fails, reported at its end.
bool CompileAnimationText(const char* baseFolder, const std::vector<std::string>& folders, const char* text,
                          CAnimation& animation, CCompileError& error)
{
    error = CCompileError();
    CCursor cursor{text, text, error, nullptr};
    const CItemContext context{baseFolder, folders};
    bool ended = false;
    while (ParseItem(cursor, context, animation, ended))
    {
    }
    if (!ended)
        return false;
    if (animation.GetSprites().empty() && animation.GetTexts().empty() && animation.GetSounds().empty())
        return cursor.Fail("the text holds no item");
    return true;
}

bool CompileAnimationManifest(const char* baseFolder, const char* searchFolderFile, const char* authoringFile,
                              CAnimation& animation, CCompileError& error)
{
    error = CCompileError();
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    if (authoringFile == nullptr || !ReadWholeFileLimited(JoinBaseFolder(baseFolder, authoringFile).c_str(),
                                                          kMaxAuthoringBytes, bytes, size))
    {
        error.m_message = "the authoring text is empty or cannot be read";
        return false;
    }
    std::vector<std::string> folders;
    if (searchFolderFile == nullptr ||
        !ReadSearchFolders(JoinBaseFolder(baseFolder, searchFolderFile).c_str(), folders))
    {
        error.m_message = "the search-folder file names no folder";
        return false;
    }
    // The copy gives the parser its closing zero; a zero byte inside the file ends the text early.
    const std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    return CompileAnimationText(baseFolder, folders, text.c_str(), animation, error);
}
