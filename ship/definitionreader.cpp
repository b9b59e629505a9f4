/*
 * Wraps one CBlock and turns its typed lookups into optional reads, which return false, or
 * required reads, which call Fail. Fail builds a message from the reader's context and the key,
 * then ends the program through EndWithDataError. Child readers chain their context to the
 * parent's, so an error inside a nested block names the whole path of keys. The caller sets the
 * context with SetContext once the definition's ident is known.
 */
#include "definitionreader.h"

#include <cstring>

#include "blocktree.h"
#include "dataerror.h"
#include "spritedef.h"
#include "vector2.h"
#include "vector3.h"
#include "widestring.h"

CDefinitionReader::CDefinitionReader(const CBlock& block) : m_block(block)
{
}

// Joins the contexts with a space: a parent context "LASER_1" and child "sprite" give "LASER_1
// sprite". A parent with no context gives just "sprite".
CDefinitionReader::CDefinitionReader(const CBlock& block, const CDefinitionReader& parent, const char* childName)
    : m_block(block), m_context(parent.m_context.empty() ? childName : parent.m_context + " " + childName)
{
}

void CDefinitionReader::Fail(const char* key) const
{
    // With no context yet, the message starts with SHIP_COMPONENT. A key "mass" under context
    // "LASER_1" gives: LASER_1: no usable "mass".
    const std::string problem =
        (m_context.empty() ? std::string("SHIP_COMPONENT") : m_context) + ": no usable \"" + key + "\"";
    EndWithDataError(problem.c_str());
}

bool CDefinitionReader::ReadInt(const char* key, int32_t& out) const
{
    return m_block.GetInt(key, out);
}

void CDefinitionReader::RequireInt(const char* key, int32_t& out) const
{
    if (!m_block.GetInt(key, out))
        Fail(key);
}

void CDefinitionReader::RequireUInt(const char* key, uint32_t& out) const
{
    if (!m_block.GetUInt(key, out))
        Fail(key);
}

bool CDefinitionReader::ReadFloat(const char* key, float& out) const
{
    return m_block.GetFloat(key, out);
}

void CDefinitionReader::RequireFloat(const char* key, float& out) const
{
    if (!m_block.GetFloat(key, out))
        Fail(key);
}

bool CDefinitionReader::ReadBool(const char* key, bool& out) const
{
    return m_block.GetBool(key, out);
}

bool CDefinitionReader::ReadVector2(const char* key, CVector2& out) const
{
    return m_block.GetVector2(key, out);
}

void CDefinitionReader::RequireVector2(const char* key, CVector2& out) const
{
    if (!m_block.GetVector2(key, out))
        Fail(key);
}

void CDefinitionReader::RequireVector3(const char* key, CVector3& out) const
{
    if (!m_block.GetVector3(key, out))
        Fail(key);
}

// Even this optional form ends the program when the value is present but longer than maxLength.
// Only an absent key returns false, and out then keeps its old text.
bool CDefinitionReader::ReadText(const char* key, std::string& out, int32_t maxLength) const
{
    // A value holds at most 256 units, so this buffer takes any value whole.
    char buffer[CBlockValue::kMaxValue + 1] = {};
    if (!m_block.GetString(key, buffer, sizeof buffer))
        return false;
    if (static_cast<int32_t>(std::strlen(buffer)) > maxLength)
        Fail(key);
    out = buffer;
    return true;
}

void CDefinitionReader::RequireText(const char* key, std::string& out, int32_t maxLength) const
{
    if (!ReadText(key, out, maxLength))
        Fail(key);
}

ComponentType CDefinitionReader::RequireComponentType(const char* key) const
{
    std::string text;
    ComponentType type = COMPONENT_NONE;
    // A name that matches no type is as fatal as a missing key. Fail never returns, so the
    // COMPONENT_NONE default is never handed back.
    if (!ReadText(key, text, CBlockValue::kMaxValue) || !ComponentTypeFromName(text.c_str(), type))
        Fail(key);
    return type;
}

PodShape CDefinitionReader::RequirePodShape(const char* key) const
{
    std::string text;
    PodShape shape = POD_SHAPE_NONE;
    if (!ReadText(key, text, CBlockValue::kMaxValue) || !PodShapeFromName(text.c_str(), shape))
        Fail(key);
    return shape;
}

void CDefinitionReader::RequireStringHandle(const char* key, StringHandle& out) const
{
    CWideString id;
    // Also fatal when no string table exists, or when the table has no such id.
    if (!m_block.GetString(key, id) || g_pStringTable == nullptr || !g_pStringTable->FindString(id, out))
        Fail(key);
}

const CBlock& CDefinitionReader::RequireBlock(const char* key) const
{
    const CBlock* child = nullptr;
    // Guards against a lookup that reports success but yields no block, so the dereference below
    // is always of a found child.
    if (!m_block.FindBlock(key, child) || child == nullptr)
        Fail(key);
    return *child;
}

void CDefinitionReader::RequireSprite(const char* key, CSpriteDef& out) const
{
    const CBlock& block = RequireBlock(key);
    // A child reader, so the error for a missing spriteFile names both this reader's context and
    // the sprite key.
    CDefinitionReader sprite(block, *this, key);
    std::string file;
    // The file name is read only to require that it exists. The sprite definition then loads
    // itself from the same block.
    sprite.RequireText("spriteFile", file, CBlockValue::kMaxValue);
    out.Load(block, true);
}
