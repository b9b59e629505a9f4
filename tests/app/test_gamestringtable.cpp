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
        std::unique_ptr<CFile> file = CreateFileObject();
        ASSERT_TRUE(file->OpenPath(kBuiltTable.c_str(), FILE_READ));
        CWideString month;
        uint16_t day = 0, hour = 0, minute = 0, second = 0;
        file->GetFileDate(month, day, hour, minute, second);
        file->Close();
        EXPECT_TRUE(IsMonthName(month));
    }
    EXPECT_EQ(g_pStringTable, nullptr);

    // Once the table is gone the month stays empty rather than reading freed texts.
    std::unique_ptr<CFile> file = CreateFileObject();
    ASSERT_TRUE(file->OpenPath(kBuiltTable.c_str(), FILE_READ));
    CWideString month;
    uint16_t day = 0, hour = 0, minute = 0, second = 0;
    file->GetFileDate(month, day, hour, minute, second);
    file->Close();
    EXPECT_FALSE(IsMonthName(month));
}

TEST(GameStringTableTest, MissingTableFailsAndInstallsNothing)
{
    CGameStringTable table;
    EXPECT_FALSE(table.Load("no/such/Orbitfall_Strings.tbl"));
    EXPECT_EQ(g_pStringTable, nullptr);
    EXPECT_EQ(table.GetLanguageName(0), nullptr);
}
