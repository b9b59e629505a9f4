// The sprite definitions and instances of one data block, as an animation set (and so the
// station and the docking ports) reads them: "numSpriteDefs" definitions from "def%i" blocks
// and "numSprites" instances from "sinst%i" blocks, each block giving "numInsts" consecutive
// instances of definition "defIdx" and named after the first of them.
#pragma once

#include <cstdint>
#include <memory>

#include "spritedef.h"
#include "spriteinstance.h"

class CBlock;
class CGameObject;

class CSpriteSet
{
public:
    CSpriteSet() = default;
    CSpriteSet(const CSpriteSet&) = delete;
    CSpriteSet& operator=(const CSpriteSet&) = delete;
    // The instances go first (members are destroyed in reverse order): they point into the
    // definitions.
    ~CSpriteSet() = default;

    // Reads the block; the instances' layers lie at the owner's draw plane (0 without an
    // owner) plus their own. A missing "def%i" or "sinst%i" block, a "defIdx" outside the
    // definitions, a "numInsts" below 1 or reaching past "numSprites" is a fatal data error.
    void Load(const CBlock& block, CGameObject* owner);

    int32_t GetDefCount() const { return m_defCount; }
    CSpriteDef* GetDefs() { return m_defs.get(); }
    int32_t GetInstanceCount() const { return m_instanceCount; }
    CSpriteInstance* GetInstances() { return m_instances.get(); }

private:
    int32_t m_defCount = 0;
    int32_t m_instanceCount = 0;
    std::unique_ptr<CSpriteDef[]> m_defs;
    std::unique_ptr<CSpriteInstance[]> m_instances;
};
