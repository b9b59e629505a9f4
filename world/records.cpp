/*
 * Loads and saves the hall of fame in the user's records file and keeps its eight cards ordered by
 * score. Load finds the path and hands it to LoadFrom, which opens the file and calls Read; Save
 * goes the same way through SaveTo and Write, so Read and Write must agree field by field on the
 * layout. Read fills a copy and takes it only once everything has been read, and every failed load
 * ends in ResetAll.
 */
#include "records.h"

#include "file.h"
#include "filelog.h"
#include "savetags.h"
#include "userfiles.h"

bool CRecords::GetPath(std::string& out)
{
    return GetUserFilePath("data/records.bin", out);
}

void CRecords::ResetAll()
{
    for (CRecordCard& card : m_cards)
        card.Reset(false);
    m_bestQuickTime = kNoQuickTime;
    m_bestSurvivalScore = 0;
    m_bestTimedSurvivalScore = 0;
    m_reservedA[0] = m_reservedA[1] = 0;
    m_reservedB[0] = m_reservedB[1] = 0;
    m_tutorialPending = true;
}

void CRecords::Load()
{
    std::string path;
    if (GetPath(path))
        LoadFrom(path.c_str());
    else
        ResetAll();
}

void CRecords::LoadFrom(const char* path)
{
    CFile file;
    if (path == nullptr || !file.OpenPath(path, FILE_READ))
    {
        // No file is a first run's plain case; anything else standing in its place (a folder, a
        // pipe, a link to a device, a file the player may not read) is named, as a damaged one is.
        const std::string why = path != nullptr ? DescribeUnusableFile(path, UINT32_MAX) : "missing";
        if (why != "missing")
            LogFileMessage("%s: %s; the hall of fame starts empty", path, why.c_str());
        ResetAll();
        return;
    }
    if (!Read(file))
    {
        // Without this line a damaged file would only show as an empty hall of fame.
        LogFileMessage("%s: cannot be read as the hall of fame (damaged or cut short); it starts empty",
                       path);
        ResetAll();
    }
}

bool CRecords::Save() const
{
    std::string path;
    return GetPath(path) && SaveTo(path.c_str());
}

bool CRecords::SaveTo(const char* path) const
{
    CFile file;
    if (path == nullptr || !file.OpenPath(path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    // Close runs even after an aborted write, and the answer is true only when the body was
    // written and the close succeeded.
    const bool written = Write(file);
    if (!written)
        file.AbortWrite();
    return file.Close() && written;
}

bool CRecords::Write(CFileBase& file) const
{
    // After the cards come the quick time, the tutorial byte, the survival scores and the reserved
    // words in the order A0, B0, A1, B1; Read expects exactly this order.
    if (!WriteTag(file, "V_3"))
        return false;
    for (const CRecordCard& card : m_cards)
        if (!card.Write(file))
            return false;
    return file.WriteUInt(m_bestQuickTime) && file.WriteByte(m_tutorialPending ? 1 : 0) &&
           file.WriteUInt(m_bestSurvivalScore) && file.WriteUInt(m_bestTimedSurvivalScore) &&
           file.WriteUInt(m_reservedA[0]) && file.WriteUInt(m_reservedB[0]) && file.WriteUInt(m_reservedA[1]) &&
           file.WriteUInt(m_reservedB[1]);
}

bool CRecords::Read(CFileBase& file)
{
    // Read into a copy, so a failure leaves the records as they were.
    CRecords read = *this;
    // A file without the tag ends after the tutorial byte; the survival scores and reserved words
    // then keep the values the records held before the read.
    const bool tagged = ReadOptionalTag(file, "V_3");
    for (CRecordCard& card : read.m_cards)
        if (!card.Read(file))
            return false;
    uint8_t tutorial = 0;
    if (!file.ReadUInt(read.m_bestQuickTime) || !file.ReadByte(tutorial))
        return false;
    read.m_tutorialPending = tutorial != 0;
    if (tagged && !(file.ReadUInt(read.m_bestSurvivalScore) && file.ReadUInt(read.m_bestTimedSurvivalScore) &&
                    file.ReadUInt(read.m_reservedA[0]) && file.ReadUInt(read.m_reservedB[0]) &&
                    file.ReadUInt(read.m_reservedA[1]) && file.ReadUInt(read.m_reservedB[1])))
        return false;
    *this = read;
    return true;
}

void CRecords::InsertRecord(const CRecordCard& card)
{
    // The pilot's own card, if listed, comes out first. Example: A 900, B 700, C 500 and a new
    // card for B with 800: B's old card goes, the rest move up to A 900, C 500, and the last place
    // is reset; the second loop then puts B at index 1, giving A 900, B 800, C 500.
    for (int32_t i = 0; i < kNumCards; ++i)
    {
        if (m_cards[static_cast<size_t>(i)].GetPilotName() != card.GetPilotName())
            continue;
        if (m_cards[static_cast<size_t>(i)].m_score >= card.m_score)
            return;
        for (int32_t k = i; k < kNumCards - 1; ++k)
            m_cards[static_cast<size_t>(k)] = m_cards[static_cast<size_t>(k + 1)];
        m_cards[kNumCards - 1].Reset(false);
        break;
    }
    for (int32_t j = 0; j < kNumCards; ++j)
    {
        // Skipping equal scores puts the new card after them; the cards below move down one place
        // and the eighth is dropped.
        if (m_cards[static_cast<size_t>(j)].m_score >= card.m_score)
            continue;
        for (int32_t k = kNumCards - 1; k > j; --k)
            m_cards[static_cast<size_t>(k)] = m_cards[static_cast<size_t>(k - 1)];
        m_cards[static_cast<size_t>(j)].CopyFrom(card);
        return;
    }
}
