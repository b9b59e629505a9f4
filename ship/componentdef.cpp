#include "componentdef.h"

#include <cstring>

#include "blocktree.h"
#include "dataerror.h"
#include "definitionreader.h"
#include "filelog.h"

// The body every derived Parse calls first. All base keys are required, in this order.
void CComponentDef::Parse(CDefinitionReader& reader)
{
    const CBlock& block = reader.GetBlock();

    // The ident is measured first: empty or longer than 48 characters ends the program.
    char ident[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString("ident", ident, sizeof ident))
        reader.Fail("ident");
    const size_t identLength = std::strlen(ident);
    if (identLength < 1 || identLength > kMaxIdent)
        reader.Fail("ident");
    m_ident = ident;
    reader.SetContext(m_ident);

    reader.RequireUInt("mass", m_mass);
    reader.RequireUInt("health", m_health);
    m_podShape = reader.RequirePodShape("podRequirements");
    reader.RequireInt("iconFrame", m_iconFrame);
    reader.RequireVector3("cost", m_cost);

    // The description is free text that nothing looks up: a longer one is cut, not refused.
    reader.RequireText("description", m_description, CBlockValue::kMaxValue);
    if (m_description.size() > kMaxDescription)
    {
        LogFileMessage("%s: the description of %s is cut to %d characters", GetCurrentDataFile(),
                       m_ident.c_str(), kMaxDescription);
        m_description.resize(kMaxDescription);
    }

    reader.RequireStringHandle("displayidstring", m_displayName);
    reader.RequireStringHandle("descriptionidstring", m_descriptionText);
}
