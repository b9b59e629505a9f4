#pragma once
// A heads-up display that only says whether it is visible, as the test sets it: bars take part
// only while the display is.
#include "standins.h"

class CVisibleHud final : public CStandInHud
{
public:
    bool IsVisible() override { return m_visible; }
    bool m_visible = true;
};
