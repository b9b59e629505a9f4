// The pod information panel: thirteen consecutive controls of a front-end layout that describe
// one part of the component library (its description, mass, pod size, and the figures of its
// kind as label and value pairs). The ship construct screen shows the pod under the cursor or
// the part about to be fitted in it, the research screen the part a project builds.
//
// Labels are string-table texts chosen by the part's type; values are narrow texts (whole
// numbers, or the short placeholders "..." and "."). The panel's content is worked out apart
// from the controls, so what it says can be checked without a user interface.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stringtable.h"

class CComponentDef;

// What the panel shows, one entry per control from the base id.
struct CPodInfo
{
    static constexpr int32_t kControls = 13;

    // A control's content: the string table's text of a handle, else the literal text.
    struct CEntry
    {
        bool m_isText = false;
        StringHandle m_textId = 0;
        std::string m_literal;
    };
    std::array<CEntry, kControls> m_entries;
};

// The panel's content for a part: its type, its definition (null counts as blank), the blank
// flag, and the weapon group it fires with (0 none, 1 or 2), which takes the place of the
// per-ship limit.
CPodInfo DescribePod(int32_t type, const CComponentDef* definition, bool blank, int32_t group);

// Writes the panel of controls baseId to baseId + 12 for a definition of the running level's
// component library (its type and index in the type's category). Every control is written, a
// blank panel too.
void FillPodInfoPanel(int32_t baseId, int32_t type, int32_t definition, bool blank, int32_t group);
