// The hall of fame: the eight best pilots' record cards by score, and the best quick-action time.
// Choosing a row opens that pilot's card.
#pragma once

#include <cstdint>
#include <string>

#include "screen.h"

class CHallOfFameScreen final : public CScreen
{
public:
    // Controls of "data/frontend/hallfame.txt": for row i, 16002 + 3i the row's button, 16003 + 3i
    // the pilot, 16004 + 3i the score.
    enum : int32_t
    {
        FAME_BACK = 16001,
        FAME_ROW_FIRST = 16002,
        FAME_QUICK_TIME = 16026,
    };
    static constexpr int32_t kRows = 8;
    static constexpr const char* kLayout = "data/frontend/hallfame.txt";

    explicit CHallOfFameScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}

    // The best quick-action time as the screen words it.
    static std::u16string FormatQuickTime(uint32_t milliseconds);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;
};
