// Reading lines in either encoding and with any line end; safe writes.
#include "common/text_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quenlor {
namespace {

// CRLF, a lone LF and a lone CR each count as one break. A final break adds no empty line but sets
// endsWithLineBreak, so empty input gives no lines and a lone CRLF gives one empty line.
TEST(TextFileTest, AcceptsEveryLineEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        bool endsWithLineBreak;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\nb", {"a", "b"}, false},
        {"a\rb\r", {"a", "b"}, true},
        {"a\r\n\r\nb", {"a", "", "b"}, false},
        {"", {}, false},
        {"\r\n", {""}, true},
    };
    for (const Case& c : cases) {
        const TextFile file = SplitTextLines(c.bytes);
        EXPECT_EQ(file.lines, c.lines);
        EXPECT_EQ(file.endsWithLineBreak, c.endsWithLineBreak);
    }
}

// Each line is decoded on its own. The last line is already valid UTF-8 and is kept, while the
// first two are converted, so the same word comes out identical from both encodings.
TEST(TextFileTest, LinesThatAreNotUtf8AreWindows1252) {
    // "café" saved on Windows, a euro sign, and a line already in UTF-8.
    const TextFile file = SplitTextLines("caf\xE9\r\n\x80 5\r\ncaf\xC3\xA9\r\n");
    ASSERT_EQ(file.lines.size(), 3u);
    EXPECT_EQ(file.lines[0], "caf\xC3\xA9");
    EXPECT_EQ(file.lines[1], "\xE2\x82\xAC 5");
    EXPECT_EQ(file.lines[2], "caf\xC3\xA9");
}

TEST(TextFileTest, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC"));
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));     // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}

// Writing twice proves that an existing file is replaced, and afterwards no param.ini.tmp may
// remain beside the target.
TEST(TextFileTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    const testing::TempDir dir;
    const auto path = dir.path() / "param.ini";
    ASSERT_TRUE(WriteFileAtomically(path, "old\r\n"));
    ASSERT_TRUE(WriteFileAtomically(path, JoinLinesCrLf({"new", "lines"})));
    EXPECT_EQ(testing::ReadBytes(path), "new\r\nlines\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "param.ini.tmp"));
}

TEST(TextFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const testing::TempDir dir;
    const auto blocker = dir.path() / "games";
    ASSERT_TRUE(WriteFileAtomically(blocker, "a regular file, not a folder"));
    const Status status = WriteFileAtomically(blocker / "save.gme", "x");
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find("save.gme"), std::string::npos);
    EXPECT_EQ(testing::ReadBytes(blocker), "a regular file, not a folder");

    EXPECT_FALSE(AppendToFile(blocker / "log.sta", "x"));
}

// The first append creates the file and the second adds to it. ReadTextFile fills error and fails
// both for a missing path and for a folder.
TEST(TextFileTest, AppendCreatesThenAppends) {
    const testing::TempDir dir;
    const auto path = dir.path() / "log.sta";
    ASSERT_TRUE(AppendToFile(path, "a\r\n"));
    ASSERT_TRUE(AppendToFile(path, "b\r\n"));
    const auto file = ReadTextFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->lines, (std::vector<std::string>{"a", "b"}));

    std::string error;
    EXPECT_FALSE(ReadTextFile(dir.path() / "missing", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(ReadTextFile(dir.path(), &error)); // a folder where a file was expected
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace quenlor
