/*
 * Builds, queries and writes the in-memory tree of a block file. CBlockNode carries a zero-padded
 * name of at most kMaxName units, CBlockValue adds the text of one value line, and CBlock owns an
 * ordered list of child nodes. Lookups compare names through NameMatches, and every 8-bit lookup
 * key is first widened through CNameKey. Typed setters format numbers into text with snprintf, and
 * typed getters hand the stored text to the textparse parsers. Writing walks the tree depth first
 * and turns each node into CR LF-ended lines passed to WriteBlockFileLine, so encoding and
 * scrambling are decided there.
 */
#include "blocktree.h"

#include "blockfile.h"
#include "matrix3.h"
#include "matrix4.h"
#include "quaternion.h"
#include "textparse.h"
#include "vector2.h"
#include "vector3.h"
#include "vector4.h"
#include "widestring.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{

// A key as the lookups compare it: at most 32 units, terminated.
struct CNameKey
{
    // kMaxName + 1 units, so a key of the full kMaxName units still ends in a zero unit; the
    // constructor's memset supplies that unit and the padding.
    char16_t m_units[CBlockNode::kMaxName + 1];

    explicit CNameKey(const char* name)
    {
        std::memset(m_units, 0, sizeof(m_units));
        // AnsiToWide is given kMaxName, so the last unit stays the terminator; a null name leaves
        // the key all zero.
        if (name != nullptr)
            AnsiToWide(name, m_units, CBlockNode::kMaxName);
    }
};

// A null key never matches; otherwise at most kMaxName units are compared, the same limit the
// stored names are cut to.
bool NameMatches(const char16_t* key, const CBlockNode* node)
{
    return key != nullptr && WideStrNICmp(key, node->GetName(), CBlockNode::kMaxName) == 0;
}

// One tab per nesting level, and only when useTabs is set; depth 2 gives two tabs, or nothing
// without useTabs.
void AppendTabs(std::u16string& line, int depth, bool useTabs)
{
    if (useTabs && depth > 0)
        line.append(static_cast<size_t>(depth), u'\t');
}

// Every written line ends in CR LF, whatever the platform.
void AppendLineEnd(std::u16string& line)
{
    line += u'\r';
    line += u'\n';
}

} // namespace

// ---------------------------------------------------------------------------------------
// CBlockNode

CBlockNode::CBlockNode()
{
    // A new node starts with an empty, zero-filled name.
    std::memset(m_name, 0, sizeof(m_name));
}

void CBlockNode::SetName(const char* name)
{
    // Cleared first so that a shorter new name leaves no units of the old one behind and stays
    // terminated.
    std::memset(m_name, 0, sizeof(m_name));
    if (name != nullptr)
        AnsiToWide(name, m_name, kMaxName);
}

void CBlockNode::SetName(const char16_t* name, int32_t count)
{
    std::memset(m_name, 0, sizeof(m_name));
    if (name == nullptr)
        return;
    // Copying stops at count, at kMaxName or at a zero unit, whichever comes first; a 40-unit name
    // keeps its first kMaxName units, and the zero left by the memset ends it.
    for (int32_t i = 0; i < count && i < kMaxName && name[i] != 0; ++i)
        m_name[i] = name[i];
}

void CBlockNode::GetNameAscii(char* buffer) const
{
    if (buffer == nullptr)
        return;
    // buffer must hold kMaxName + 1 chars, because the terminator is written at index kMaxName
    // whatever the name's length.
    WideToAscii(m_name, buffer, kMaxName);
    buffer[kMaxName] = '\0';
}

// ---------------------------------------------------------------------------------------
// CBlockValue

CBlockValue::CBlockValue() = default;

void CBlockValue::AssignUnits(const char16_t* units, int32_t count)
{
    // Up to the first zero unit, as the value reads back.
    m_value.clear();
    // Text past kMaxValue units is dropped without notice.
    for (int32_t i = 0; units != nullptr && i < count && i < kMaxValue && units[i] != 0; ++i)
        m_value += units[i];
}

void CBlockValue::AssignNarrow(const char* text, size_t count)
{
    m_value.clear();
    // Each byte is widened on its own by WidenChar, one char to one unit, with the same cap and
    // zero stop as AssignUnits.
    for (size_t i = 0; text != nullptr && i < count && i < static_cast<size_t>(kMaxValue) && text[i] != 0; ++i)
        m_value += WidenChar(text[i]);
}

std::unique_ptr<CBlockNode> CBlockValue::Clone() const
{
    // Returns null when allocation fails; the name array is copied whole, padding included.
    std::unique_ptr<CBlockValue> copy(new (std::nothrow) CBlockValue());
    if (!copy)
        return nullptr;
    std::memcpy(copy->m_name, m_name, sizeof(m_name));
    copy->m_value = m_value;
    return copy;
}

bool CBlockValue::Write(CFileBase* file, int depth, bool useTabs) const
{
    std::u16string line;
    AppendTabs(line, depth, useTabs);
    // Name and value are always parted by one tab, even without useTabs, which governs only
    // indentation; name Mass with value 12 at depth 1 with tabs gives tab, Mass, tab, 12, CR LF.
    line += m_name;
    line += u'\t';
    line += m_value;
    AppendLineEnd(line);
    // The result is passed up so that CBlock::Write can stop its walk at the first failed line.
    return WriteBlockFileLine(file, line.data(), static_cast<int32_t>(line.size()));
}

void CBlockValue::SetValue(const char16_t* units, int32_t count)
{
    AssignUnits(units, count);
}

bool CBlockValue::SetFormatted(const char* text)
{
    // text must not be null. Text longer than kMaxValue is refused rather than cut, and the old
    // value then stays as it was.
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kMaxValue))
        return false;
    AssignNarrow(text, length);
    return true;
}

bool CBlockValue::SetBool(bool value)
{
    return SetFormatted(value ? "true" : "false");
}

bool CBlockValue::SetFloat(float value)
{
    return SetFloats(&value, 1);
}

bool CBlockValue::SetInt(int32_t value)
{
    char text[16];
    // 16 chars hold the longest int, -2147483648, with its terminator.
    std::snprintf(text, sizeof(text), "%i", static_cast<int>(value));
    return SetFormatted(text);
}

bool CBlockValue::SetUInt(uint32_t value)
{
    // Unsigned, so values above the largest int read back as they were written.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
    return SetFormatted(text);
}

bool CBlockValue::SetString(const char* text)
{
    // Unlike the number setters, a string longer than kMaxValue is cut instead of refused, so this
    // always reports success.
    AssignNarrow(text, static_cast<size_t>(kMaxValue));
    return true;
}

bool CBlockValue::SetString(const char16_t* text)
{
    AssignUnits(text, kMaxValue);
    return true;
}

bool CBlockValue::SetFloats(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char number[64];
        // %f gives six decimals and no exponent, and the numbers are joined by a comma and a
        // blank: {1.5, 2} becomes "1.500000, 2.000000". A list whose text exceeds kMaxValue fails
        // in SetFormatted and leaves the value unchanged; a count of 0 stores an empty value.
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(values[i]));
        if (i > 0)
            text += ", ";
        text += number;
    }
    return SetFormatted(text.c_str());
}

bool CBlockValue::SetVector2(const CVector2& value)
{
    const float values[2] = {value.x, value.y};
    return SetFloats(values, 2);
}

bool CBlockValue::SetVector3(const CVector3& value)
{
    const float values[3] = {value.x, value.y, value.z};
    return SetFloats(values, 3);
}

bool CBlockValue::SetVector4(const CVector4& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    return SetFloats(values, 4);
}

bool CBlockValue::SetMatrix3(const CMatrix3& value)
{
    // The 9 floats of m go out in their stored order, which is the order GetMatrix3 copies them
    // back in.
    return SetFloats(value.m, 9);
}

bool CBlockValue::SetMatrix4(const CMatrix4& value)
{
    return SetFloats(value.m, 16);
}

bool CBlockValue::SetQuaternion(const CQuaternion& value)
{
    const float values[4] = {value.x, value.y, value.z, value.w};
    return SetFloats(values, 4);
}

// ---------------------------------------------------------------------------------------
// CBlock: structure

CBlock::CBlock() : m_numValues(0), m_numBlocks(0)
{
}

CBlock::~CBlock()
{
    // The block owns its children: each one is taken off the list and deleted, and nested blocks
    // free their own children in turn.
    while (m_children.GetCount() > 0)
        delete m_children.RemoveHead();
}

std::unique_ptr<CBlockNode> CBlock::Clone() const
{
    std::unique_ptr<CBlock> copy(new (std::nothrow) CBlock());
    if (!copy)
        return nullptr;
    std::memcpy(copy->m_name, m_name, sizeof(m_name));
    // Deep copy: each child clones itself, so nested blocks copy their whole subtrees.
    const bool copied = m_children.ForEach([&copy](const CBlockNode* child) {
        std::unique_ptr<CBlockNode> childCopy = child->Clone();
        return childCopy && copy->AddChild(std::move(childCopy));
    });
    // A false result from ForEach is taken as a failed clone or append; the partial copy is then
    // freed by its unique_ptr and null is returned.
    if (!copied)
        return nullptr;
    return copy;
}

bool CBlock::Write(CFileBase* file, int depth, bool useTabs) const
{
    std::u16string opening;
    // An unnamed block is written as a bare brace pair with no name line.
    if (m_name[0] != 0)
    {
        AppendTabs(opening, depth, useTabs);
        opening += m_name;
        AppendLineEnd(opening);
    }
    // The braces sit at the block's own depth and the children one level deeper; for block Hull at
    // depth 0 with tabs the output is Hull, {, the children indented by one tab, then }.
    AppendTabs(opening, depth, useTabs);
    opening += u'{';
    AppendLineEnd(opening);
    if (!WriteBlockFileLine(file, opening.data(), static_cast<int32_t>(opening.size())))
        return false;

    // The first failing child stops the write; the lines already written stay in the file.
    if (!m_children.ForEach(
            [&](const CBlockNode* child) { return child->Write(file, depth + 1, useTabs); }))
        return false;

    std::u16string closing;
    AppendTabs(closing, depth, useTabs);
    closing += u'}';
    AppendLineEnd(closing);
    return WriteBlockFileLine(file, closing.data(), static_cast<int32_t>(closing.size()));
}

// Takes ownership only on success; a rejected node stays the caller's to free.
bool CBlock::AddChild(CBlockNode* node)
{
    if (node == nullptr)
        return false;
    return m_children.AddTail(node);
}

bool CBlock::AddChild(std::unique_ptr<CBlockNode> node)
{
    // release comes only after AddTail has succeeded, so on failure the unique_ptr deletes the
    // node and it is never owned twice.
    if (!node || !m_children.AddTail(node.get()))
        return false;
    node.release();
    return true;
}

bool CBlock::RemoveNode(const char* name)
{
    const CNameKey key(name);
    int32_t index = 0;
    CBlockNode* found = nullptr;
    // Only the first child of the name is removed and deleted, block or value alike. index counts
    // children of every type up to it, so it is that child's position in the list.
    m_children.ForEach([&](CBlockNode* child) {
        if (NameMatches(key.m_units, child))
        {
            found = child;
            return false;
        }
        ++index;
        return true;
    });
    if (found == nullptr)
        return false;
    m_children.RemoveAt(index);
    delete found;
    return true;
}

// ---------------------------------------------------------------------------------------
// CBlock: finding children

CBlockNode* CBlock::GetBlockAt(int32_t index) const
{
    // index counts block children only and is checked against m_numBlocks before the walk.
    if (index < 0 || index >= m_numBlocks)
        return nullptr;
    int32_t seen = 0;
    // The walk uses the list's own cursor, so whatever cursor position the list held before is
    // reset, even from this const call.
    m_children.ResetCursor();
    CBlockNode* child = nullptr;
    while (m_children.GetCurrent(child))
    {
        // Value lines are skipped: with the children value, block A, value, block B, index 1
        // yields B.
        if (child->GetType() == BLOCK_NODE_BLOCK)
        {
            if (seen == index)
                return child;
            ++seen;
        }
        m_children.Next();
    }
    return nullptr;
}

// Returns the first child of the name of either type; FindValueForGet relies on this.
CBlockNode* CBlock::FindNodeIn(const char16_t* name) const
{
    m_children.ResetCursor();
    CBlockNode* child = nullptr;
    while (m_children.GetCurrent(child))
    {
        if (NameMatches(name, child))
            return child;
        m_children.Next();
    }
    return nullptr;
}

CBlockNode* CBlock::FindChildOfType(const char16_t* name, int type) const
{
    CBlockNode* found = nullptr;
    m_children.ForEach([&](CBlockNode* child) {
        // Children of another type are passed over, so a value line named X that stands behind a
        // block X is still found here.
        if (child->GetType() == type && NameMatches(name, child))
            found = child;
        // Returning false asks ForEach to stop at the first match.
        return found == nullptr;
    });
    return found;
}

bool CBlock::GetChild(int32_t index, CBlockNode*& node)
{
    // index is the position among all children, values and blocks together, unlike GetBlock.
    return m_children.GetAt(index, node);
}

bool CBlock::GetChild(int32_t index, const CBlockNode*& node) const
{
    CBlockNode* child = nullptr;
    if (!m_children.GetAt(index, child))
        return false;
    node = child;
    return true;
}

// The finders in both constness, found through one search each; a null result leaves
// the output alone.
#define ORBITFALL_FINDER(Name, OutType, Search)                                                                        \
    bool CBlock::Name(const char16_t* name, OutType*& out)                                                            \
    {                                                                                                                  \
        OutType* found = static_cast<OutType*>(Search);                                                                \
        if (found == nullptr)                                                                                          \
            return false;                                                                                              \
        out = found;                                                                                                   \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool CBlock::Name(const char16_t* name, const OutType*& out) const                                                \
    {                                                                                                                  \
        const OutType* found = static_cast<const OutType*>(Search);                                                    \
        if (found == nullptr)                                                                                          \
            return false;                                                                                              \
        out = found;                                                                                                   \
        return true;                                                                                                   \
    }                                                                                                                  \
    bool CBlock::Name(const char* name, OutType*& out)                                                                \
    {                                                                                                                  \
        return Name(CNameKey(name).m_units, out);                                                                      \
    }                                                                                                                  \
    bool CBlock::Name(const char* name, const OutType*& out) const                                                    \
    {                                                                                                                  \
        return Name(CNameKey(name).m_units, out);                                                                      \
    }
// FindNode takes the first child of the name of any type; FindBlock and FindValue take the first
// child of their own type.
ORBITFALL_FINDER(FindNode, CBlockNode, FindNodeIn(name))
ORBITFALL_FINDER(FindBlock, CBlock, FindChildOfType(name, BLOCK_NODE_BLOCK))
ORBITFALL_FINDER(FindValue, CBlockValue, FindChildOfType(name, BLOCK_NODE_VALUE))
#undef ORBITFALL_FINDER

bool CBlock::GetBlock(int32_t index, CBlock*& block)
{
    CBlockNode* found = GetBlockAt(index);
    if (found == nullptr)
        return false;
    // The cast rests on GetBlockAt returning only children of type BLOCK_NODE_BLOCK.
    block = static_cast<CBlock*>(found);
    return true;
}

bool CBlock::GetBlock(int32_t index, const CBlock*& block) const
{
    const CBlockNode* found = GetBlockAt(index);
    if (found == nullptr)
        return false;
    block = static_cast<const CBlock*>(found);
    return true;
}

// ---------------------------------------------------------------------------------------
// CBlock: typed getters

const CBlockValue* CBlock::FindValueForGet(const char16_t* name) const
{
    // Only the first child of the name counts: a block there hides a later value line.
    const CBlockNode* node = FindNodeIn(name);
    if (node == nullptr || node->GetType() != BLOCK_NODE_VALUE)
        return nullptr;
    return static_cast<const CBlockValue*>(node);
}

bool CBlock::GetBool(const char16_t* name, bool& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    // False when the line is missing, is hidden by a block, or ParseBool rejects its text.
    return value != nullptr && ParseBool(out, value->GetValue());
}

bool CBlock::GetFloat(const char16_t* name, float& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    if (value == nullptr)
        return false;
    // The parse result is not checked: once the value line exists, the get reports success.
    ParseFloat(out, value->GetValue());
    return true;
}

bool CBlock::GetInt(const char16_t* name, int32_t& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    return value != nullptr && ParseInt(out, value->GetValue());
}

bool CBlock::GetUInt(const char16_t* name, uint32_t& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    return value != nullptr && ParseUInt(out, value->GetValue());
}

bool CBlock::GetString(const char16_t* name, char* buffer, uint32_t capacity) const
{
    const CBlockValue* value = FindValueForGet(name);
    if (value == nullptr || buffer == nullptr)
        return false;
    const int32_t length = GetTrimmedLength(value);
    // There must be room for the trimmed text and a terminator: a 10-unit value needs a capacity
    // of 11, and a capacity of 0 always fails.
    if (static_cast<uint32_t>(length) + 1 > capacity)
        return false;
    return ParseString(buffer, value->GetValue());
}

bool CBlock::GetString(const char16_t* name, CWideString& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    if (value == nullptr)
        return false;
    // Only the first GetTrimmedLength units are assigned, so the trimmed-off tail is not copied.
    out.Assign(value->GetValue(), static_cast<uint32_t>(GetTrimmedLength(value)));
    return true;
}

int32_t CBlock::GetValueLength(const char16_t* name) const
{
    const CBlockValue* value = FindValueForGet(name);
    // A missing line and an empty value both give 0.
    return value != nullptr ? GetTrimmedLength(value) : 0;
}

int32_t CBlock::GetTrimmedLength(const CBlockValue* value)
{
    // The :: picks the free function that works on text, not this member, which would call itself.
    return value != nullptr ? ::GetTrimmedLength(value->GetValue()) : 0;
}

// The float-list getters parse into a local array and hand the result over only on
// success, so a failed get leaves the output as the caller set it.
bool CBlock::GetVector2(const char16_t* name, CVector2& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[2] = {};
    if (value == nullptr || !ParseVector2(parsed, value->GetValue()))
        return false;
    out.x = parsed[0];
    out.y = parsed[1];
    return true;
}

bool CBlock::GetVector3(const char16_t* name, CVector3& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[3] = {};
    if (value == nullptr || !ParseVector3(parsed, value->GetValue()))
        return false;
    out = CVector3(parsed[0], parsed[1], parsed[2]);
    return true;
}

bool CBlock::GetVector4(const char16_t* name, CVector4& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[4] = {};
    if (value == nullptr || !ParseVector4(parsed, value->GetValue()))
        return false;
    out = CVector4(parsed[0], parsed[1], parsed[2], parsed[3]);
    return true;
}

bool CBlock::GetMatrix3(const char16_t* name, CMatrix3& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[9] = {};
    if (value == nullptr || !ParseMatrix3(parsed, value->GetValue()))
        return false;
    // parsed holds exactly the 9 floats that memcpy copies into out.m.
    std::memcpy(out.m, parsed, sizeof(parsed));
    return true;
}

bool CBlock::GetMatrix4(const char16_t* name, CMatrix4& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[16] = {};
    if (value == nullptr || !ParseMatrix4(parsed, value->GetValue()))
        return false;
    std::memcpy(out.m, parsed, sizeof(parsed));
    return true;
}

bool CBlock::GetQuaternion(const char16_t* name, CQuaternion& out) const
{
    const CBlockValue* value = FindValueForGet(name);
    float parsed[4] = {};
    if (value == nullptr || !ParseQuaternion(parsed, value->GetValue()))
        return false;
    out.x = parsed[0];
    out.y = parsed[1];
    out.z = parsed[2];
    out.w = parsed[3];
    return true;
}

// The 8-bit key forms widen the key and ask the UTF-16 forms.
#define ORBITFALL_NARROW_GETTER(Getter, OutType)                                                                       \
    bool CBlock::Getter(const char* name, OutType& out) const                                                          \
    {                                                                                                                  \
        return Getter(CNameKey(name).m_units, out);                                                                    \
    }
ORBITFALL_NARROW_GETTER(GetBool, bool)
ORBITFALL_NARROW_GETTER(GetFloat, float)
ORBITFALL_NARROW_GETTER(GetInt, int32_t)
ORBITFALL_NARROW_GETTER(GetUInt, uint32_t)
ORBITFALL_NARROW_GETTER(GetString, CWideString)
ORBITFALL_NARROW_GETTER(GetVector2, CVector2)
ORBITFALL_NARROW_GETTER(GetVector3, CVector3)
ORBITFALL_NARROW_GETTER(GetVector4, CVector4)
ORBITFALL_NARROW_GETTER(GetMatrix3, CMatrix3)
ORBITFALL_NARROW_GETTER(GetMatrix4, CMatrix4)
ORBITFALL_NARROW_GETTER(GetQuaternion, CQuaternion)
#undef ORBITFALL_NARROW_GETTER

bool CBlock::GetString(const char* name, char* buffer, uint32_t capacity) const
{
    return GetString(CNameKey(name).m_units, buffer, capacity);
}

int32_t CBlock::GetValueLength(const char* name) const
{
    return GetValueLength(CNameKey(name).m_units);
}

// ---------------------------------------------------------------------------------------
// CBlock: adders and setters

template <class Format>
bool CBlock::AddValue(const char16_t* name, Format format)
{
    std::unique_ptr<CBlockValue> line(new (std::nothrow) CBlockValue());
    if (!line)
        return false;
    // The name is cut to kMaxName units.
    line->SetName(name, kMaxName);
    // If the format step fails, the new line is freed by its unique_ptr and the block is left
    // unchanged.
    if (!format(*line))
        return false;
    // Always appends, even when a child of that name exists; the getters then read only the first
    // one.
    return AddChild(std::move(line));
}

template <class Format>
bool CBlock::SetValue(const char* name, Format format)
{
    const CNameKey key(name);
    CBlockNode* node = nullptr;
    // Only the first child of the name is considered.
    if (FindNode(key.m_units, node))
    {
        if (node->GetType() == BLOCK_NODE_VALUE)
            return format(*static_cast<CBlockValue*>(node));
        // A block of the name is deleted, since RemoveNode finds that same first child, and the
        // value is then appended at the end of the children instead.
        RemoveNode(name);
    }
    return AddValue(key.m_units, format);
}

// Add always appends a new line, while Set rewrites the first child of the name; Set exists only
// with an 8-bit key.
#define ORBITFALL_VALUE_OPERATIONS(Suffix, ValueType)                                                                  \
    bool CBlock::Add##Suffix(const char16_t* name, ValueType value)                                                    \
    {                                                                                                                  \
        return AddValue(name, [&](CBlockValue& line) { return line.Set##Suffix(value); });                            \
    }                                                                                                                  \
    bool CBlock::Add##Suffix(const char* name, ValueType value)                                                        \
    {                                                                                                                  \
        return Add##Suffix(CNameKey(name).m_units, value);                                                             \
    }                                                                                                                  \
    bool CBlock::Set##Suffix(const char* name, ValueType value)                                                        \
    {                                                                                                                  \
        return SetValue(name, [&](CBlockValue& line) { return line.Set##Suffix(value); });                            \
    }
ORBITFALL_VALUE_OPERATIONS(Bool, bool)
ORBITFALL_VALUE_OPERATIONS(Float, float)
ORBITFALL_VALUE_OPERATIONS(Int, int32_t)
ORBITFALL_VALUE_OPERATIONS(UInt, uint32_t)
ORBITFALL_VALUE_OPERATIONS(String, const char*)
ORBITFALL_VALUE_OPERATIONS(Vector2, const CVector2&)
ORBITFALL_VALUE_OPERATIONS(Vector3, const CVector3&)
ORBITFALL_VALUE_OPERATIONS(Vector4, const CVector4&)
ORBITFALL_VALUE_OPERATIONS(Matrix3, const CMatrix3&)
ORBITFALL_VALUE_OPERATIONS(Matrix4, const CMatrix4&)
ORBITFALL_VALUE_OPERATIONS(Quaternion, const CQuaternion&)
#undef ORBITFALL_VALUE_OPERATIONS

// ---------------------------------------------------------------------------------------
// CConfigWriter

bool CConfigWriter::WriteBool(CBlock* block, const char* name, const bool* value)
{
    // A null block or value gives false. Writing goes through AddBool, so writing one name twice
    // leaves two lines, and the getters read the first.
    return block != nullptr && value != nullptr && block->AddBool(name, *value);
}

bool CConfigWriter::WriteInt(CBlock* block, const char* name, const int32_t* value)
{
    // The same as WriteBool: it appends through AddInt, and a null block or value gives false.
    return block != nullptr && value != nullptr && block->AddInt(name, *value);
}
