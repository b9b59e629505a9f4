/*
 * Widens the test's text one character at a time and parses its first block, recording a test
 * failure that shows the text when parsing fails.
 */
#include "blocktext.h"

#include <gtest/gtest.h>

#include "blockfile.h"
#include "textparse.h"

std::unique_ptr<CBlock> ParseBlockText(const std::string& text)
{
    std::u16string wide;
    for (char c : text)
        wide += WidenChar(c);
    const char16_t* position = wide.c_str();
    CBlock* pBlock = nullptr;
    EXPECT_TRUE(ParseBlock(position, pBlock, "", 0, kBlockFileMaxNestLevel)) << text;
    return std::unique_ptr<CBlock>(pBlock);
}
