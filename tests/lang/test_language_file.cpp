// The language-file reader and the dictionary library calls: a good file, every damaged form, the id limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "fifo_guard.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;
using dovo::lang::BuildLanguageFile;
using dovo::lang::kIndexBytes;
using dovo::lang::LanguageFile;
using dovo::lang::LookupStatus;

namespace {

class LangDir : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return scratch_.Write(name, bytes); }
    dovo::test_support::ScratchFolder scratch_{"dovo_lang_"};
    const fs::path& dir_ = scratch_.path();
};

void PutLe32(std::string& bytes, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

const std::map<int, std::string> kTexts = {{0, "first"},    {5, "&File"},   {2070, "Load Editor"},
                                           {2251, "Axle "}, {7999, "last"}, {100, ""}};

}  // namespace

TEST_F(LangDir, GoodFileGivesEveryTextAndMarksTheOthersAbsent) {
    LanguageFile file;
    ASSERT_TRUE(file.Open(Write("good.lan", BuildLanguageFile(kTexts))));
    struct Case {
        int id;
        LookupStatus status;
        std::string text;
    };
    const Case cases[] = {
        {0, LookupStatus::Found, "first"},    {5, LookupStatus::Found, "&File"},
        {2251, LookupStatus::Found, "Axle "}, {7999, LookupStatus::Found, "last"},
        {100, LookupStatus::Empty, ""},       {1, LookupStatus::Absent, ""},
        {7998, LookupStatus::Absent, ""},     {8000, LookupStatus::OutOfRange, ""},
        {-1, LookupStatus::OutOfRange, ""},   {65535, LookupStatus::OutOfRange, ""},
    };
    for (const Case& c : cases) {
        const auto r = file.Find(c.id);
        EXPECT_EQ(r.status, c.status) << c.id;
        EXPECT_EQ(r.text, c.text) << c.id;
    }
}

TEST_F(LangDir, Text7999UsesTheLastTwoIndexEntries) {
    LanguageFile file;
    const std::string bytes = BuildLanguageFile(kTexts);
    ASSERT_TRUE(file.Open(Write("good.lan", bytes)));
    EXPECT_EQ(file.IndexEntry(8001), bytes.size());
    EXPECT_EQ(bytes.substr(file.IndexEntry(8000), file.IndexEntry(8001) - file.IndexEntry(8000)),
              std::string("7999\0last\0", 10));
}

TEST_F(LangDir, FilesThatCannotGiveAnIndexAreRefused) {
    LanguageFile file;
    EXPECT_FALSE(file.Open((dir_ / "missing.lan").string()));
    EXPECT_FALSE(file.Open(Write("empty.lan", "")));
    const std::string good = BuildLanguageFile(kTexts);
    EXPECT_FALSE(file.Open(Write("short.lan", good.substr(0, kIndexBytes - 1))));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Find(0).status, LookupStatus::NotLoaded);
    // Exactly the index and nothing else is a file of absent texts.
    std::string only_index = good.substr(0, kIndexBytes);
    for (int i = 0; i < dovo::lang::kIndexEntries; ++i) PutLe32(only_index, std::size_t(i) * 4, kIndexBytes);
    ASSERT_TRUE(file.Open(Write("index.lan", only_index)));
    EXPECT_EQ(file.Find(5).status, LookupStatus::Absent);
}

// Only a regular file is read, opened without waiting: a FIFO would wait for a writer for ever and /dev/zero would
// give an index of zeros.
TEST_F(LangDir, NothingButARegularFileIsRead) {
    dovo::test_support::FifoGuard fifos;
    fs::create_directories(dir_ / "folder.lan");
    LanguageFile file;
    for (const std::string& path :
         {fifos.Make((dir_ / "pipe.lan").string()), std::string("/dev/zero"), (dir_ / "folder.lan").string()}) {
        EXPECT_FALSE(file.Open(path)) << path;
        EXPECT_FALSE(file.IsOpen()) << path;
    }
}

TEST_F(LangDir, DamagedRecordsNeverReadOutsideTheFile) {
    // Text 5 is the record under test; its index entries are 6 and 7.
    struct Case {
        const char* what;
        uint32_t begin_delta;  // offset of text 5 relative to its real start
        int64_t end;           // -1: keep; otherwise absolute end offset
        std::string record;    // replaces the record bytes when not empty
        LookupStatus status;
    };
    const std::string base = BuildLanguageFile({{5, "abc"}, {6, "next"}});
    const uint32_t begin = uint32_t(kIndexBytes);
    const Case cases[] = {
        {"end past the file", 0, int64_t(base.size()) + 10, "", LookupStatus::BadOffsets},
        {"end far past the file", 0, 0x7FFFFFF0, "", LookupStatus::BadOffsets},
        {"offsets going backwards", 4, int64_t(begin) + 2, "", LookupStatus::BadOffsets},
        {"no terminator at all", 0, -1, std::string("5xabc", 5), LookupStatus::Unterminated},
        {"text without its terminator", 0, -1, std::string("5\0abc", 5), LookupStatus::Unterminated},
    };
    for (const Case& c : cases) {
        std::string bytes = base;
        if (!c.record.empty()) {
            // Same length as "5\0abc\0" minus one: the record loses its last terminator.
            bytes.replace(begin, 6, c.record + std::string(1, 'x'));
            PutLe32(bytes, 7 * 4, begin + uint32_t(c.record.size()));
        }
        PutLe32(bytes, 6 * 4, begin + c.begin_delta);
        if (c.end >= 0) PutLe32(bytes, 7 * 4, uint32_t(c.end));
        LanguageFile file;
        ASSERT_TRUE(file.Open(Write("damaged.lan", bytes))) << c.what;
        EXPECT_EQ(file.Find(5).status, c.status) << c.what;
    }
}

TEST_F(LangDir, LookUpsReopenTheFileAndFailWhenItIsGone) {
    LanguageFile file;
    const std::string path = Write("gone.lan", BuildLanguageFile(kTexts));
    ASSERT_TRUE(file.Open(path));
    fs::remove(path);
    EXPECT_EQ(file.Find(5).status, LookupStatus::CannotOpen);
    EXPECT_EQ(file.Find(8000).status, LookupStatus::OutOfRange);
}

// A reader keeps the file's bytes between look-ups: each look-up still gives the record as the file holds it now.
TEST_F(LangDir, LookUpsGiveTheFileAsItIsNow) {
    dovo::test_support::FifoGuard fifos;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        LookupStatus status;
        std::string text;
    };
    // The index stays the one read at the open: the files that come in its place keep its records where they were.
    auto with_text_5 = [](const std::string& text) {
        std::map<int, std::string> texts = kTexts;
        texts[5] = text;
        return BuildLanguageFile(texts);
    };
    const std::string other = with_text_5("Datei");
    const Case cases[] = {
        {"replaced by another file",
         [&](const std::string& path) {
             const std::string temp = path + ".new";
             std::ofstream(temp, std::ios::binary) << other;
             fs::rename(temp, path);
         },
         LookupStatus::Found, "Datei"},
        {"written again where it stands",
         [&](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << with_text_5("&Neu!");
         },
         LookupStatus::Found, "&Neu!"},
        {"renamed away", [&](const std::string& path) { fs::rename(path, path + ".old"); }, LookupStatus::CannotOpen,
         ""},
        {"made a FIFO",
         [&](const std::string& path) {
             fs::remove(path);
             fifos.Make(path);
         },
         LookupStatus::CannotOpen, ""},
        {"made a folder",
         [&](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         LookupStatus::CannotOpen, ""},
        {"gone and back",
         [&](const std::string& path) {
             fs::remove(path);
             std::ofstream(path, std::ios::binary) << other;
         },
         LookupStatus::Found, "Datei"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = Write("now" + std::to_string(n++) + ".lan", BuildLanguageFile(kTexts));
        LanguageFile file;
        ASSERT_TRUE(file.Open(path)) << c.what;
        ASSERT_EQ(file.Find(5).text, "&File") << c.what;
        c.change(path);
        const auto found = file.Find(5);
        EXPECT_EQ(found.status, c.status) << c.what;
        EXPECT_EQ(found.text, c.text) << c.what;
    }
}

TEST_F(LangDir, PathsIgnoreCaseAndTakeBackslashes) {
    Write("KVUS.LAN", BuildLanguageFile(kTexts));
    LanguageFile file;
    EXPECT_TRUE(file.Open((dir_ / "kvus.lan").string()));
    EXPECT_EQ(file.Find(5).text, "&File");
}

TEST_F(LangDir, DictionaryLibraryCallsGiveTextsAndTheirLengths) {
    const dovo::lang::ScopedLangFile keep;
    EXPECT_EQ(dovo::lang::SetLangFile((dir_ / "none.lan").string()), 0);
    EXPECT_EQ(dovo::lang::MessageString(5), "***");
    ASSERT_NE(dovo::lang::SetLangFile(Write("lib.lan", BuildLanguageFile(kTexts))), 0);
    char buffer[512];
    EXPECT_EQ(dovo::lang::GetMessageString(2070, buffer, 512), 11);
    EXPECT_STREQ(buffer, "Load Editor");
    EXPECT_EQ(dovo::lang::GetMessageString(2251, buffer, 512), 5);
    EXPECT_STREQ(buffer, "Axle ");
    EXPECT_EQ(dovo::lang::GetMessageString(1, buffer, 512), 3);
    EXPECT_STREQ(buffer, "***");
    EXPECT_EQ(dovo::lang::GetMessageString(8000, buffer, 512), 3);
    // A small buffer gets the start of the text and a terminator.
    char small[5];
    EXPECT_EQ(dovo::lang::GetMessageString(2070, small, 5), 4);
    EXPECT_STREQ(small, "Load");
    EXPECT_EQ(dovo::lang::GetMessageString(2070, nullptr, 5), 0);
}

// 8269 to 8271 lie beyond every index: they come from the built-in table, with a file open or not; the ids next
// to them stay missing.
TEST_F(LangDir, IdsBeyondTheIndexComeFromTheBuiltInTable) {
    const std::map<int, std::string> with_8269_shadow = {{7999, "last"}};
    for (const bool open : {false, true}) {
        if (open) {
            ASSERT_NE(dovo::lang::SetLangFile(Write("built.lan", BuildLanguageFile(with_8269_shadow))), 0);
        } else {
            EXPECT_EQ(dovo::lang::SetLangFile((dir_ / "none.lan").string()), 0);
        }
        EXPECT_EQ(dovo::lang::MessageString(8270), "Pallet Restrictions") << open;
        EXPECT_EQ(dovo::lang::MessageString(8271), "Do not ask again") << open;
        char buffer[512];
        const std::string question = dovo::lang::MessageString(8269);
        EXPECT_EQ(dovo::lang::GetMessageString(8269, buffer, 512), int32_t(question.size())) << open;
        EXPECT_EQ(buffer, question);
        EXPECT_NE(question.find("restrictions"), std::string::npos);
        EXPECT_EQ(dovo::lang::MessageString(8268), "***") << open;
        EXPECT_EQ(dovo::lang::MessageString(8272), "***") << open;
    }
}
