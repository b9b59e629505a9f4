// The record card: one pilot's card in full (the counters, the time played, the difficulty, the
// special research lines, the best designs and a row of medals and stars over the drive's fame
// picture). It shows a stored card of the hall of fame, or, from the station, the current game's.
#pragma once

#include <array>
#include <cstdint>

#include "screen.h"

class CRecordCard;

class CGravDriveScreen final : public CScreen
{
public:
    // Controls of "data/frontend/gravdrive.txt".
    enum : int32_t
    {
        CARD_BACK = 13001,
        CARD_PILOT = 13002,
        CARD_SCORE = 13003,
        CARD_TIME = 13004,
        CARD_SAVES = 13005,
        CARD_CREW = 13006,
        CARD_ZONES = 13007,
        CARD_GEMS = 13008,
        CARD_KILLS = 13009,
        CARD_SHIPS = 13010,
        CARD_RESEARCH_FIRST = 13020, // a label and a value for each of the five lines
        CARD_DESIGN_FIRST = 13040,   // four texts a row: name, kills, state, flight time
        CARD_MEDAL_ZONES = 13100,
        CARD_MEDAL_RESEARCH = 13101,
        CARD_RESEARCH_STAR_FIRST = 13102,
        CARD_MEDAL_CREW = 13107,
        CARD_CREW_STAR_FIRST = 13108,
        CARD_DIFFICULTY = 13300,
    };
    static constexpr int32_t kDesignRows = 5;
    static constexpr int32_t kDesignTexts = 32;
    static constexpr const char* kLayout = "data/frontend/gravdrive.txt";
    // The drive's fame pictures: one scene for each count of zones completed, 0 to 5.
    static constexpr int32_t kFameScene = 12;
    static constexpr int32_t kFameScenes = 6;

    explicit CGravDriveScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}

    // Where the back button leads: the station screen when set, else the hall of fame.
    void SetFromStation(bool fromStation) { m_fromStation = fromStation; }
    bool IsFromStation() const { return m_fromStation; }
    // The card shown; the screen that opens this one sets it (not owned).
    void SetCard(const CRecordCard* card) { m_card = card; }
    const CRecordCard* GetCard() const { return m_card; }
    // The pictures of the medals and stars 13100 to 13112 for a card: lit where earned.
    static constexpr int32_t kMedalImages = 13;
    static std::array<const char*, kMedalImages> GetMedalImages(const CRecordCard& card);

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    void ShowCounters(const CRecordCard& card);
    void ShowResearch(const CRecordCard& card);
    void ShowDesigns(const CRecordCard& card);
    void ShowMedals(const CRecordCard& card);

    bool m_fromStation = true;
    const CRecordCard* m_card = nullptr;
};
