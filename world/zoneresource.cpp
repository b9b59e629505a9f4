/*
 * Reads a zone resource's block, then finds and parses its definition in the named data file, and
 * maps mothership "config" texts to numbers. Read and ReadBoss both go through ReadFileAndKind for
 * the file name and kind. ReadDefinition then loads the file, takes the first top-level block
 * named for the kind and keeps it parsed. ApplyDefinition later gives those properties to a
 * spawned object.
 */
#include "zoneresource.h"

#include <cstring>

#include "blockfile.h"
#include "dataerror.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "textparse.h"

namespace
{
// Whether a top-level block of a definition file is named for the kind: its name begins with the
// kind's name, compared without case on the kind name's length only (so "ENEMY_MOTHERSHIP"
// also finds "ENEMY_MOTHERSHIP_MINING").
bool IsNamedFor(const char16_t* blockStart, const char* kindName)
{
    // A leading block comment and whitespace are skipped, so the compare starts at the block's own
    // name.
    const char16_t* name = SkipWhitespaceW(SkipBlockComment(blockStart));
    int32_t length = 0;
    char16_t wide[CBlockNode::kMaxName + 1] = {};
    // Each byte is widened as unsigned, so bytes above 127 stay positive. The name is cut at
    // kMaxName, and the zero-filled buffer leaves it terminated.
    for (; kindName[length] != 0 && length < CBlockNode::kMaxName; ++length)
        wide[length] = static_cast<char16_t>(static_cast<unsigned char>(kindName[length]));
    // An empty kind name never matches; a zero-length compare would otherwise match every block.
    return length > 0 && WideStrNICmp(name, wide, length) == 0;
}
} // namespace

void CZoneResource::ApplyDefinition(CGameObject& object) const
{
    if (m_definition == nullptr)
        return;
    const CDataFileScope scope(m_iniFile);
    object.ReadProperties(*m_definition);
}

int32_t MothershipConfigFromName(const char* text)
{
    static const struct
    {
        const char* name;
        int32_t config;
    } kConfigs[] = {
        {"drone", MOTHERSHIP_CONFIG_DRONE},
        {"minelayer", MOTHERSHIP_CONFIG_MINELAYER},
        {"mining", MOTHERSHIP_CONFIG_MINING},
        {"starboss", MOTHERSHIP_CONFIG_STAR_BOSS},
        {"crusher", MOTHERSHIP_CONFIG_CRUSHER},
        {"interdictor", MOTHERSHIP_CONFIG_INTERDICTOR},
        {"spiral", MOTHERSHIP_CONFIG_SPIRAL},
    };
    if (text == nullptr)
        return -1;
    // The lengths must be equal before the compare, so "min" does not find "minelayer" and
    // "miningx" does not find "mining".
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    for (const auto& entry : kConfigs)
        if (static_cast<int32_t>(std::strlen(entry.name)) == length && StrNICmp(text, entry.name, length) == 0)
            return entry.config;
    return -1;
}

bool CZoneResource::ReadFileAndKind(const CBlock& block, std::string& problem)
{
    // A value holds at most 256 characters, so this takes any of them whole.
    char text[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("iniFile", text, sizeof text))
    {
        // The check comes before the copy: text can hold a whole value, but m_iniFile holds only
        // 47 characters. A 47-character name is copied together with its terminator.
        if (std::strlen(text) > static_cast<size_t>(kMaxIniFile))
        {
            problem = "\"iniFile\" longer than 47 characters";
            return false;
        }
        std::memcpy(m_iniFile, text, sizeof m_iniFile);
        m_iniFile[kMaxIniFile] = 0;
    }
    else if (block.GetValueLength("iniFile") > 0)
    {
        problem = "\"iniFile\" longer than 47 characters";
        return false;
    }
    text[0] = 0;
    // A missing "type" leaves m_kind as it was.
    if (block.GetString("type", text, sizeof text))
        m_kind = ObjectKindFromName(text);
    return true;
}

bool CZoneResource::Read(const CBlock& block, bool fixed, std::string& problem)
{
    block.GetInt("num", m_num);
    // A freshly read fixed resource may be made "num" times.
    m_remaining = m_num;
    block.GetInt("maxInWorld", m_maxInWorld);
    block.GetInt("maxInGame", m_maxInGame);
    if (!ReadFileAndKind(block, problem))
        return false;
    // A failed definition read does not fail Read; the resource is simply left without a
    // definition, and HasDefinition reports that.
    ReadDefinition(fixed);
    return true;
}

bool CZoneResource::ReadBoss(const CBlock& block, std::string& problem)
{
    if (!ReadFileAndKind(block, problem))
        return false;
    // False skips "config", so a boss's m_config and m_isMining keep their values.
    ReadDefinition(false);
    return true;
}

bool CZoneResource::ReadDefinition(bool readConfig)
{
    // The old definition is dropped first, so every early return leaves no definition rather than
    // a stale one from an earlier read.
    m_definition.reset();
    char kindName[CBlockNode::kNameAsciiSize] = {};
    // An empty file name, a kind with no name or a name refused by AcceptDataFileName stops here,
    // before the file is opened.
    if (m_iniFile[0] == 0 || !ObjectKindName(kindName, sizeof kindName, m_kind) || !AcceptDataFileName(m_iniFile))
        return false;
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(m_iniFile, text, starts))
        return false;
    const char16_t* found = nullptr;
    // Returning false from the callback ends the walk at the first match; later blocks for the
    // same kind are ignored.
    starts.ForEach(
        [&](const char16_t* start)
        {
            if (!IsNamedFor(start, kindName))
                return true;
            found = start;
            return false;
        });
    if (found == nullptr)
        return false;
    CBlock* parsed = nullptr;
    if (!ParseBlock(found, parsed, "", 0, kBlockFileMaxNestLevel) || parsed == nullptr)
        return false;
    m_definition.reset(parsed);
    // The mass keeps its previous value when the definition has none.
    m_definition->GetInt("mass", m_mass);
    if (readConfig)
    {
        char config[CBlockValue::kMaxValue + 1] = {};
        // An absent "config" keeps m_config and m_isMining as they were. An unknown one sets -1
        // and clears m_isMining.
        if (m_definition->GetString("config", config, sizeof config))
        {
            m_config = MothershipConfigFromName(config);
            m_isMining = m_config == MOTHERSHIP_CONFIG_MINING;
        }
    }
    return true;
}
