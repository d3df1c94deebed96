// The bounded read of a file's first lines: the same bytes as the start of a whole read, and no more read.
#include <gtest/gtest.h>

#include "dovo/win/read_head.hpp"
#include "io_watch.hpp"
#include "scratch.hpp"

namespace {

using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;
using dovo::win::ReadFileHead;

TEST(ReadFileHeadTest, GivesTheFileUpToTheLineAskedFor) {
    struct Case {
        std::string bytes;
        std::size_t lines;
        std::string expected;
    };
    const std::string long_line(5000, 'x');  // a line across the first block
    const Case cases[] = {
        {"a\r\nb\r\nc\r\nd\r\n", 3, "a\r\nb\r\nc\r\n"},
        {"a\nb\nc\nd\n", 3, "a\nb\nc\n"},
        {"a\r\nb", 3, "a\r\nb"},        // fewer lines: the whole file
        {"a\rb\rc\r", 1, "a\rb\rc\r"},  // only LF counts: a CR-only file is read whole
        {"", 3, ""},                    // empty file
        {"a\nb\n", 0, ""},              // no lines asked for
        {long_line + "\n" + long_line + "\nz\n", 2, long_line + "\n" + long_line + "\n"},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        const std::string path = (dir.path() / "f.pa4").string();
        WriteAll(path, c.bytes);
        std::error_code ec;
        const auto head = ReadFileHead(path, c.lines, ec);
        ASSERT_TRUE(head) << ec.message();
        EXPECT_EQ(*head, c.expected) << c.lines;
    }
}

TEST(ReadFileHeadTest, FindsTheFileIgnoringCaseAndReportsWhatIsWrong) {
    ScratchFolder dir;
    WriteAll((dir.path() / "Euro.PA4").string(), "1\n2\n");
    std::error_code ec;
    EXPECT_EQ(ReadFileHead((dir.path() / "euro.pa4").string(), 1, ec).value_or("?"), "1\n");
    EXPECT_FALSE(ReadFileHead((dir.path() / "none.pa4").string(), 1, ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(ReadFileHead(dir.path().string(), 1, ec));
    EXPECT_EQ(ec, std::errc::is_a_directory);
}

TEST(ReadFileHeadTest, ReadsOnlyTheBlocksThatHoldTheLines) {
    ScratchFolder dir;
    const std::string path = (dir.path() / "big.pa4").string();
    WriteAll(path, "1\r\n2\r\n3\r\n" + std::string(4 << 20, '9'));
    std::error_code ec;
    const auto before = dovo::test_support::BytesReadSoFar();
    const auto head = ReadFileHead(path, 3, ec);
    const auto read = dovo::test_support::BytesReadSoFar() - before;
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, "1\r\n2\r\n3\r\n");
    EXPECT_LT(read, 64u * 1024u);  // of a 4 MiB file
}

}  // namespace
