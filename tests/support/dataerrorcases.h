#pragma once
// Tables of data blocks that a reader must refuse: each block, read inside a data-file scope,
// must end the program with the data error's exit code and a report matching the message (a
// regular expression).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "dataerror.h"

struct CDataErrorCase
{
    const char* m_what;
    std::string m_text;
    const char* m_message;
};

// Reads each case's text with read(const CBlock&) under a scope naming the file.
template <typename Read>
void ExpectDataErrors(const char* file, const std::vector<CDataErrorCase>& cases, Read read)
{
    for (const CDataErrorCase& test : cases)
    {
        std::unique_ptr<CBlock> block = ParseBlockText(test.m_text);
        ASSERT_TRUE(block) << test.m_what;
        EXPECT_EXIT(
            {
                CDataFileScope scope(file);
                read(*block);
            },
            ::testing::ExitedWithCode(kDataErrorExitCode), test.m_message)
            << test.m_what;
    }
}
