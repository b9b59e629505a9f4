#pragma once
// The definitions of one component type, in the order the component file lists them, with
// the name and display text the CATEGORIES block gives the type. Designs and runtime parts
// address a definition by its index here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "componentdef.h"
#include "stringtable.h"

class CComponentCategory
{
public:
    static constexpr int32_t kMaxDefs = 10;
    static constexpr int32_t kMaxName = 47;

    CComponentCategory() = default;
    CComponentCategory(const CComponentCategory&) = delete;
    CComponentCategory& operator=(const CComponentCategory&) = delete;

    int32_t GetCount() const { return m_count; }
    // The definition at an index, or null past the definitions held.
    const CComponentDef* GetItem(int32_t index) const;
    // Takes the definition into the next free place and hands it back; null (and the
    // definition freed) when the category already holds ten.
    CComponentDef* AddDef(std::unique_ptr<CComponentDef> def);
    // The index of the first definition with this ident (case-sensitive), or 0 when none has
    // it, so an unknown ident selects the first definition.
    int32_t FindDef(const char* ident) const;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    StringHandle GetDisplayText() const { return m_displayText; }
    void SetDisplayText(StringHandle handle) { m_displayText = handle; }

private:
    int32_t m_count = 0;
    std::string m_name;
    StringHandle m_displayText = 0;
    std::array<std::unique_ptr<CComponentDef>, kMaxDefs> m_defs;
};
