// A fixture for the tests of the UI's controls: the UI test fixture with an event callback that
// records every event as "userData:controlId:event:param", the sounds played taken as sample ids,
// layout files written into the working folder, controls found by their control id, and a string
// table holding "UI_EASY" (text "Easy") and "UI_HARD" ("Hard").
#pragma once

#include <string>
#include <vector>

#include "stringtable.h"
#include "uitestdoubles.h"

class CUIControlTest : public CUITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteLayout(const std::string& path, const std::string& text);
    // The control with the id, as the class; null when none has it or it is of another class.
    template <class Control> Control* Find(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        if (!m_ui->FindHandle(controlId, handle))
            return nullptr;
        return dynamic_cast<Control*>(m_ui->GetControl(handle));
    }
    // The sample ids of the sounds played since the last call.
    std::vector<int32_t> TakePlays();
    // The events raised since the last call.
    std::vector<std::string> TakeEvents();
    int32_t Sound(int32_t sound) const { return m_ui->GetDefaultSound(sound); }
    // The handle of one of the fixture's string ids.
    StringHandle TextHandle(const char* id) const;

    CStringTableSet m_strings;
    CStringTableSet* m_oldStrings = nullptr;
};
