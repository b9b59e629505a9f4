#pragma once
// Reads the values of one definition block of the game's own data (a SHIP_COMPONENT block of
// a component file). Optional values that are absent keep what the caller set; a required
// value that is absent, unreadable or too long is a fatal data error naming the file (the
// innermost data-file scope) and the key, because a definition without it cannot work.
#include <cstdint>
#include <string>

#include "componenttypes.h"
#include "stringtable.h"

class CBlock;
class CSpriteDef;
class CVector2;
class CVector3;

class CDefinitionReader
{
public:
    // The longest effect name or collision tag the game keeps (a 48-byte field with its
    // terminator in the stored form).
    static constexpr int32_t kMaxName = 47;

    explicit CDefinitionReader(const CBlock& block);
    // A reader of a child block, whose errors name the parent's context and the child.
    CDefinitionReader(const CBlock& block, const CDefinitionReader& parent, const char* childName);

    const CBlock& GetBlock() const { return m_block; }
    // Errors name the key after this context (the definition's ident, once it is known), so
    // the player can find the block in the file.
    void SetContext(const std::string& context) { m_context = context; }

    // Ends the program: the key was missing or wrong.
    [[noreturn]] void Fail(const char* key) const;

    // Each returns true when the key was there and read; the required forms do not return
    // otherwise.
    bool ReadInt(const char* key, int32_t& out) const;
    void RequireInt(const char* key, int32_t& out) const;
    void RequireUInt(const char* key, uint32_t& out) const;
    bool ReadFloat(const char* key, float& out) const;
    void RequireFloat(const char* key, float& out) const;
    bool ReadBool(const char* key, bool& out) const;
    bool ReadVector2(const char* key, CVector2& out) const;
    void RequireVector2(const char* key, CVector2& out) const;
    void RequireVector3(const char* key, CVector3& out) const;

    // Text of at most maxLength characters, trimmed of a trailing comment and blanks. Longer
    // text is refused as a fatal data error: a cut name would silently name something else.
    bool ReadText(const char* key, std::string& out, int32_t maxLength) const;
    void RequireText(const char* key, std::string& out, int32_t maxLength) const;
    // An effect name, at most kMaxName characters; empty means no effect.
    bool ReadName(const char* key, std::string& out) const { return ReadText(key, out, kMaxName); }
    void RequireName(const char* key, std::string& out) const { RequireText(key, out, kMaxName); }

    // A type or shape name (componenttypes.h); one that matches no name is a fatal error.
    ComponentType RequireComponentType(const char* key) const;
    PodShape RequirePodShape(const char* key) const;

    // The handle of the string id the value names, from the game's string table.
    void RequireStringHandle(const char* key, StringHandle& out) const;

    // A required child block.
    const CBlock& RequireBlock(const char* key) const;
    // A required sprite definition block, which must name its sprite file ("spriteFile"),
    // loaded with linear filtering. A sheet that is not there yet leaves the definition
    // without one (nothing is drawn), as everywhere sprites are loaded.
    void RequireSprite(const char* key, CSpriteDef& out) const;

private:
    const CBlock& m_block;
    std::string m_context;
};
