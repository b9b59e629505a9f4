#pragma once
// The hall of fame: the eight best pilots' record cards by score, the best quick-action time,
// the best survival scores and whether the tutorial still waits for the player, kept in
// "records.bin" in the user's data folder. The game flow owns it, loads it at start-up and
// saves it whenever a record changes.
#include <array>
#include <cstdint>
#include <string>

#include "recordcard.h"

class CFileBase;

class CRecords
{
public:
    static constexpr int32_t kNumCards = 8;
    // No quick-action record yet: 1 min 30 s.
    static constexpr uint32_t kNoQuickTime = 90000;

    CRecords() { ResetAll(); }

    // "%s/orbitfall/data/records.bin" in the user's documents folder, as on disk; false without one.
    static bool GetPath(std::string& out);

    // Reads the file. A missing file gives the defaults (eight empty cards, no records, the
    // tutorial pending); so does one that cannot be opened (something else than a file stands
    // there, or it may not be read), which is named in the log; one that cannot be read to its
    // end, or holds what a card refuses, gives the defaults too, since a half-read hall of fame
    // would be out of step.
    void Load();
    void LoadFrom(const char* path);
    // Writes the file through a temporary file renamed over it, so a failed write keeps the
    // old one. False when it could not be written.
    bool Save() const;
    bool SaveTo(const char* path) const;

    // The file's body, for the readers above and the tests: the optional "V_3" tag, the cards,
    // the quick time, the tutorial flag, and with the tag the survival scores and the reserved
    // words. Read leaves everything as it was when it fails.
    bool Write(CFileBase& file) const;
    bool Read(CFileBase& file);

    // Enters a card: a pilot already listed with at least this score keeps the old card;
    // with less, the old card goes and the new one is placed by score, after cards of equal
    // score. A card that scores no more than all eight is not entered.
    void InsertRecord(const CRecordCard& card);

    // Defaults: reset cards, no records, the tutorial pending.
    void ResetAll();

    const CRecordCard& GetCard(int32_t index) const { return m_cards[static_cast<size_t>(index)]; }
    uint32_t GetBestQuickTime() const { return m_bestQuickTime; }
    void SetBestQuickTime(uint32_t time) { m_bestQuickTime = time; }
    uint32_t GetBestSurvivalScore() const { return m_bestSurvivalScore; }
    void SetBestSurvivalScore(uint32_t score) { m_bestSurvivalScore = score; }
    uint32_t GetBestTimedSurvivalScore() const { return m_bestTimedSurvivalScore; }
    void SetBestTimedSurvivalScore(uint32_t score) { m_bestTimedSurvivalScore = score; }
    bool IsTutorialPending() const { return m_tutorialPending; }
    void SetTutorialPending(bool pending) { m_tutorialPending = pending; }

private:
    std::array<CRecordCard, kNumCards> m_cards;
    uint32_t m_bestQuickTime = kNoQuickTime;
    uint32_t m_bestSurvivalScore = 0;
    // Read and written back unchanged.
    uint32_t m_reservedA[2] = {};
    uint32_t m_bestTimedSurvivalScore = 0;
    uint32_t m_reservedB[2] = {};
    bool m_tutorialPending = true;
};
