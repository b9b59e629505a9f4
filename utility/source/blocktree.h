// The block tree: what a block file becomes in memory. Blocks hold an ordered list of child
// nodes, which are further blocks or value lines (a name and a text value). Readers find
// children by name or position and read values through typed getters that parse the
// stored text on every call; writers build trees with adders and setters.
#pragma once

#include "linkedlist.h"

#include <cstdint>
#include <memory>
#include <string>

class CFileBase;
class CWideString;
class CVector2;
class CVector3;
class CVector4;
class CMatrix3;
class CMatrix4;
class CQuaternion;

enum : int
{
    BLOCK_NODE_VALUE = 0,
    BLOCK_NODE_BLOCK = 1,
};

// What blocks and value lines share: a name of up to 32 UTF-16 units, matched without
// regard to the case of a-z.
class CBlockNode
{
public:
    static constexpr int kMaxName = 32;
    // Size of the buffer GetNameAscii fills: the name and a terminator.
    static constexpr int kNameAsciiSize = kMaxName + 1;

    CBlockNode();
    virtual ~CBlockNode() = default;
    CBlockNode(const CBlockNode&) = delete;
    CBlockNode& operator=(const CBlockNode&) = delete;

    virtual int GetType() const = 0;
    virtual std::unique_ptr<CBlockNode> Clone() const = 0;
    // Writes the node as block-file lines at the given indent depth.
    virtual bool Write(CFileBase* file, int depth, bool useTabs) const = 0;

    const char16_t* GetName() const { return m_name; }
    // At most 32 bytes, widened by sign extension.
    void SetName(const char* name);
    // At most 32 units (fewer when a terminator comes first).
    void SetName(const char16_t* name, int32_t count);
    // Narrows the name into a buffer of kNameAsciiSize bytes (units of 128 and above become
    // blanks); the result is always terminated.
    void GetNameAscii(char* buffer) const;

protected:
    // One unit more than the longest name, so a full-length name stays terminated.
    char16_t m_name[kMaxName + 1];
};

// A value line: a name and up to 256 units of value text, kept as read (a trailing comment
// included) or as formatted.
class CBlockValue : public CBlockNode
{
public:
    static constexpr int kMaxValue = 256;

    CBlockValue();

    int GetType() const override { return BLOCK_NODE_VALUE; }
    std::unique_ptr<CBlockNode> Clone() const override;
    bool Write(CFileBase* file, int depth, bool useTabs) const override;

    const char16_t* GetValue() const { return m_value.c_str(); }
    // Sets the value to at most 256 units of the given text.
    void SetValue(const char16_t* units, int32_t count);

    // Each formats its value as the block files store it. False (value unchanged) when the
    // text would not fit the 256 units a value holds.
    bool SetBool(bool value);
    bool SetFloat(float value);
    bool SetInt(int32_t value);
    bool SetUInt(uint32_t value);
    bool SetString(const char* text);
    bool SetString(const char16_t* text);
    bool SetVector2(const CVector2& value);
    bool SetVector3(const CVector3& value);
    bool SetVector4(const CVector4& value);
    bool SetMatrix3(const CMatrix3& value);
    bool SetMatrix4(const CMatrix4& value);
    bool SetQuaternion(const CQuaternion& value);

private:
    bool SetFloats(const float* values, int count);
    bool SetFormatted(const char* text);
    // Take at most 256 units, up to the first zero.
    void AssignUnits(const char16_t* units, int32_t count);
    void AssignNarrow(const char* text, size_t count);

    // Sized to the value rather than to the longest one: a long file holds many short values.
    std::u16string m_value;
};

// A named block owning its children in file or insertion order.
class CBlock : public CBlockNode
{
public:
    CBlock();
    ~CBlock() override;

    int GetType() const override { return BLOCK_NODE_BLOCK; }
    std::unique_ptr<CBlockNode> Clone() const override;
    bool Write(CFileBase* file, int depth, bool useTabs) const override;
    bool IsBlock() const { return true; }

    int32_t GetNumChildren() const { return m_children.GetCount(); }
    // Child blocks counted by the parser (blocks of included files among them); a tree
    // built in code counts none.
    int32_t GetNumBlocks() const { return m_numBlocks; }
    int32_t GetNumValues() const { return m_numValues; }

    // The parser's counts; only the block-file reader calls these.
    void CountParsedBlock() { ++m_numBlocks; }
    void CountParsedValue() { ++m_numValues; }

    // Finding children. Each returns false when nothing qualifies. A const block hands out
    // its children as const.
    bool GetChild(int32_t index, CBlockNode*& node);
    bool GetChild(int32_t index, const CBlockNode*& node) const;
    // Hands every child in order to visit(const CBlockNode&) while that returns true; true
    // when all were visited. A walk by GetChild costs a walk per child, which long blocks
    // (a configuration grown to megabytes) cannot afford.
    template <class Visit>
    bool ForEachChild(Visit visit) const
    {
        return m_children.ForEach([&visit](const CBlockNode* child) { return visit(*child); });
    }
    bool GetBlock(int32_t index, CBlock*& block);
    bool GetBlock(int32_t index, const CBlock*& block) const;
    bool FindNode(const char* name, CBlockNode*& node);
    bool FindNode(const char16_t* name, CBlockNode*& node);
    bool FindNode(const char* name, const CBlockNode*& node) const;
    bool FindNode(const char16_t* name, const CBlockNode*& node) const;
    bool FindBlock(const char* name, CBlock*& block);
    bool FindBlock(const char16_t* name, CBlock*& block);
    bool FindBlock(const char* name, const CBlock*& block) const;
    bool FindBlock(const char16_t* name, const CBlock*& block) const;
    bool FindValue(const char* name, CBlockValue*& value);
    bool FindValue(const char16_t* name, CBlockValue*& value);
    bool FindValue(const char* name, const CBlockValue*& value) const;
    bool FindValue(const char16_t* name, const CBlockValue*& value) const;

    // Typed getters: false, output untouched, when the name is missing or its first match
    // is a block (GetInt and GetUInt write 0 when the value has no digit).
    bool GetBool(const char* name, bool& out) const;
    bool GetBool(const char16_t* name, bool& out) const;
    bool GetFloat(const char* name, float& out) const;
    bool GetFloat(const char16_t* name, float& out) const;
    bool GetInt(const char* name, int32_t& out) const;
    bool GetInt(const char16_t* name, int32_t& out) const;
    bool GetUInt(const char* name, uint32_t& out) const;
    bool GetUInt(const char16_t* name, uint32_t& out) const;
    // The trimmed value narrowed to 8-bit text; false when it does not fit the capacity
    // (the trimmed length plus a terminator, at most 257 bytes).
    bool GetString(const char* name, char* buffer, uint32_t capacity) const;
    bool GetString(const char16_t* name, char* buffer, uint32_t capacity) const;
    bool GetString(const char* name, CWideString& out) const;
    bool GetString(const char16_t* name, CWideString& out) const;
    int32_t GetValueLength(const char* name) const;
    int32_t GetValueLength(const char16_t* name) const;
    static int32_t GetTrimmedLength(const CBlockValue* value);
    bool GetVector2(const char* name, CVector2& out) const;
    bool GetVector2(const char16_t* name, CVector2& out) const;
    bool GetVector3(const char* name, CVector3& out) const;
    bool GetVector3(const char16_t* name, CVector3& out) const;
    bool GetVector4(const char* name, CVector4& out) const;
    bool GetVector4(const char16_t* name, CVector4& out) const;
    bool GetMatrix3(const char* name, CMatrix3& out) const;
    bool GetMatrix3(const char16_t* name, CMatrix3& out) const;
    bool GetMatrix4(const char* name, CMatrix4& out) const;
    bool GetMatrix4(const char16_t* name, CMatrix4& out) const;
    bool GetQuaternion(const char* name, CQuaternion& out) const;
    bool GetQuaternion(const char16_t* name, CQuaternion& out) const;

    // Adders append a value line (a name already present is not looked for).
    bool AddBool(const char* name, bool value);
    bool AddBool(const char16_t* name, bool value);
    bool AddFloat(const char* name, float value);
    bool AddFloat(const char16_t* name, float value);
    bool AddInt(const char* name, int32_t value);
    bool AddInt(const char16_t* name, int32_t value);
    bool AddUInt(const char* name, uint32_t value);
    bool AddUInt(const char16_t* name, uint32_t value);
    bool AddString(const char* name, const char* value);
    bool AddString(const char16_t* name, const char* value);
    bool AddVector2(const char* name, const CVector2& value);
    bool AddVector2(const char16_t* name, const CVector2& value);
    bool AddVector3(const char* name, const CVector3& value);
    bool AddVector3(const char16_t* name, const CVector3& value);
    bool AddVector4(const char* name, const CVector4& value);
    bool AddVector4(const char16_t* name, const CVector4& value);
    bool AddMatrix3(const char* name, const CMatrix3& value);
    bool AddMatrix3(const char16_t* name, const CMatrix3& value);
    bool AddMatrix4(const char* name, const CMatrix4& value);
    bool AddMatrix4(const char16_t* name, const CMatrix4& value);
    bool AddQuaternion(const char* name, const CQuaternion& value);
    bool AddQuaternion(const char16_t* name, const CQuaternion& value);

    // Setters reformat the first value line of the name in place; a block of that name is
    // removed and the value appended; a missing name is appended.
    bool SetBool(const char* name, bool value);
    bool SetFloat(const char* name, float value);
    bool SetInt(const char* name, int32_t value);
    bool SetUInt(const char* name, uint32_t value);
    bool SetString(const char* name, const char* value);
    bool SetVector2(const char* name, const CVector2& value);
    bool SetVector3(const char* name, const CVector3& value);
    bool SetVector4(const char* name, const CVector4& value);
    bool SetMatrix3(const char* name, const CMatrix3& value);
    bool SetMatrix4(const char* name, const CMatrix4& value);
    bool SetQuaternion(const char* name, const CQuaternion& value);

    // Appends a node; the block owns it from then on. Counts are not changed.
    bool AddChild(CBlockNode* node);
    bool AddChild(std::unique_ptr<CBlockNode> node);
    // Unlinks and deletes the first child of either kind whose name matches.
    bool RemoveNode(const char* name);

private:
    // The searches behind both the const and the non-const finders.
    CBlockNode* FindNodeIn(const char16_t* name) const;
    CBlockNode* GetBlockAt(int32_t index) const;
    CBlockNode* FindChildOfType(const char16_t* name, int type) const;
    const CBlockValue* FindValueForGet(const char16_t* name) const;
    template <class Format>
    bool AddValue(const char16_t* name, Format format);
    template <class Format>
    bool SetValue(const char* name, Format format);

    // Mutable because the searches walk it with its cursor, which is no part of the tree.
    mutable CLinkedList<CBlockNode*> m_children;
    int32_t m_numValues;
    int32_t m_numBlocks;
};

// Lets the renderer add its settings to the configuration block without knowing the rest
// of the block interface.
class CConfigWriter
{
public:
    virtual ~CConfigWriter() = default;
    virtual bool WriteBool(CBlock* block, const char* name, const bool* value);
    virtual bool WriteInt(CBlock* block, const char* name, const int32_t* value);
};
