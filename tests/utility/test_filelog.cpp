// Where the file layer's diagnostics go: the debugger output, or the sink the shell sets.
#include "filelog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_lines;
void Capture(const char* line)
{
    s_lines.emplace_back(line);
}
} // namespace

TEST(FileLog, SinkTakesWholeLinesUntilCleared)
{
    s_lines.clear();
    SetFileLogSink(Capture);
    // Outside text comes in as an argument and stays as it is, without a line end.
    LogFileMessage("file: could not write %s", "saves/%s%n.bin");
    const std::string longName(3000, 'x');
    LogFileMessage("blockfile: syntax error in %s", longName.c_str());
    SetFileLogSink(nullptr);
    LogFileMessage("after the console has gone");

    ASSERT_EQ(s_lines.size(), 2u);
    EXPECT_EQ(s_lines[0], "file: could not write saves/%s%n.bin");
    EXPECT_EQ(s_lines[1].compare(0, 27, "blockfile: syntax error in "), 0);
    EXPECT_LE(s_lines[1].size(), 1022u);
}
