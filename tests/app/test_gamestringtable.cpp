// The shell's string table: the built table loads, is reachable while it lives, names its
// first language as start-up expects, and supplies the month names of file dates.
#include "gamestringtable.h"

#include "file.h"
#include "textparse.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const std::string kBuiltTable = std::string(ORBITFALL_DATA_DIR) + "/Orbitfall_Strings.tbl";

bool IsMonthName(const CWideString& text)
{
    static const char16_t* const kMonths[] = {u"January", u"February", u"March",     u"April",
                                              u"May",     u"June",     u"July",      u"August",
                                              u"September", u"October", u"November", u"December"};
    if (text.GetBuffer() == nullptr)
        return false;
    for (const char16_t* month : kMonths)
        if (WideStrCmp(text.GetBuffer(), month) == 0)
            return true;
    return false;
}

// The month a file date prints with, read from the built table's own file.
CWideString ReadFileDateMonth()
{
    CWideString month;
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file->OpenPath(kBuiltTable.c_str(), FILE_READ))
        return month;
    uint16_t day = 0, hour = 0, minute = 0, second = 0;
    file->GetFileDate(month, day, hour, minute, second);
    file->Close();
    return month;
}
} // namespace

TEST(GameStringTableTest, BuiltTableInstallsItselfWhileItLives)
{
    {
        CGameStringTable table;
        ASSERT_TRUE(table.Load(kBuiltTable.c_str()));
        ASSERT_NE(g_pStringTable, nullptr);
        EXPECT_TRUE(table.SetLanguage(0));
        EXPECT_FALSE(table.SetLanguage(-1));
        EXPECT_FALSE(table.SetLanguage(g_pStringTable->GetNumLanguages()));
        const char16_t* name = table.GetLanguageName(0);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(WideStrICmp(name, u"Russian"), 0);
        EXPECT_EQ(table.GetLanguageName(g_pStringTable->GetNumLanguages()), nullptr);

        // File dates print their month from the table.
        EXPECT_TRUE(IsMonthName(ReadFileDateMonth()));
    }
    EXPECT_EQ(g_pStringTable, nullptr);

    // Once the table is gone the month stays empty rather than reading freed texts.
    EXPECT_FALSE(IsMonthName(ReadFileDateMonth()));
}

TEST(GameStringTableTest, MissingTableFailsAndInstallsNothing)
{
    CGameStringTable table;
    EXPECT_FALSE(table.Load("no/such/Orbitfall_Strings.tbl"));
    EXPECT_EQ(g_pStringTable, nullptr);
    EXPECT_EQ(table.GetLanguageName(0), nullptr);
}
