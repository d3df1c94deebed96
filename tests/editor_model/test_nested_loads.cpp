// Nested loads that several box types name. Each nested file is read once in a read and every type that names it
// (by any spelling or link) shares its model; the boxes a load shows in full, counted through every level of nested
// loads at the number of times each one is drawn, stay within kMaxShownBoxes, and past it the deeper nested loads
// are plain boxes of their size.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "io_watch.hpp"
#include "load_files.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using dovo::test_support::BoxSpec;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::OpenCounter;
using dovo::test_support::ScratchFolder;
using dovo::test_support::TypeSpec;

namespace {

// A load without an outer, so it shows exactly the boxes of its records: `count` boxes of each of the types, one
// type after the other in rows of ten.
LoadFileBuilder Load(const std::vector<TypeSpec>& types, int count) {
    LoadFileBuilder b;
    b.outer_kind = kOuterNone;
    b.types = types;
    int i = 0;
    for (const TypeSpec& t : types)
        for (int k = 0; k < count; ++k, ++i) b.boxes.push_back(BoxSpec{t.number, 1, (i % 10) * 40000, i / 10 * 30000});
    return b;
}

TypeSpec NestedType(int number, const std::string& file) {
    TypeSpec t;
    t.number = number;
    t.kind = "400";
    t.nested_file = file;
    return t;
}

// The boxes drawn when the model is drawn in full: its own, and each nested load once for every box of its type.
int64_t ShownBoxes(const CLoadModel& m) {
    int64_t n = m.CountAllBoxes();
    for (const auto& t : m.inner_types)
        if (t->nested_model) n += int64_t(m.CountInnerTypeBoxes(t.get())) * ShownBoxes(*t->nested_model);
    return n;
}

// Runs body in a child process that is ended when it has not finished within `seconds`: a read that never ends
// fails the test instead of hanging it. Gives what body returned, or nothing when the child did not end normally.
// The bound only keeps a faulty read from hanging; it times nothing.
std::optional<std::string> RunInChild(unsigned seconds, const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        alarm(seconds);
        const std::string text = body();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(out[1], text.data() + done, text.size() - done);
            if (n <= 0) _exit(1);
            done += std::size_t(n);
        }
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, std::size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

class NestedLoadReads : public ::testing::Test {
protected:
    // Reads with the settings of the test's settings file; what the read has for the person is added to told_.
    std::unique_ptr<CLoadModel> Read(const std::string& path) {
        LoadFileRead read = ReadLoadFile(path, LoadReadSettings::FromProfile(ProfileFile()));
        EXPECT_EQ(read.status, LoadFileStatus::Ok) << path;
        told_.insert(told_.end(), read.messages.begin(), read.messages.end());
        return std::move(read.model);
    }
    ScratchFolder dir_;
    ScopedProfileFile profile_{dir_.Write("setup.ini", "[PalletLoadOuter]\r\nPath=" + (dir_ / "loads/") + "\r\n")};
    ModelMessages told_;
};

// Twelve files of eight types each, every type naming the next file: drawn in full, the first file would show more
// than 8^12 boxes. The read opens each file once, the types of a file share one model of the next, and the levels are
// shown in full from the top for as long as the whole stays within the bound: then the next file's types are plain.
TEST_F(NestedLoadReads, AChainOfFilesNamedByEveryTypeIsReadOnceAndCutAtTheBound) {
    constexpr int kFiles = 12, kTypes = 8;
    const auto name = [](int i) { return "N" + std::to_string(i / 10) + std::to_string(i % 10) + ".L01"; };
    for (int i = 0; i < kFiles; ++i) {
        std::vector<TypeSpec> types;
        for (int t = 1; t <= kTypes; ++t) types.push_back(NestedType(t, name(i + 1)));  // the last names no file
        dir_.Write("loads/" + name(i), Load(types, 1).Bytes());
    }
    const auto summary = RunInChild(30, [&] {
        std::vector<std::unique_ptr<OpenCounter>> opens;
        for (int i = 0; i < kFiles; ++i) opens.push_back(std::make_unique<OpenCounter>(dir_ / ("loads/" + name(i))));
        auto m = Read(dir_ / ("loads/" + name(0)));
        std::string text = "opens";
        for (auto& o : opens) text += " " + std::to_string(o->Opens());
        // Each level: N when all its types share one nested model, P when all are plain boxes of kind 300.
        text += "\nlevels ";
        for (const CLoadModel* level = m.get(); level != nullptr;) {
            std::set<const CLoadModel*> next;
            int plain = 0;
            for (const auto& t : level->inner_types) {
                next.insert(t->nested_model.get());
                plain += t->inner_kind == 300 && !t->nested_model;
            }
            const bool shared = next.size() == 1 && *next.begin() != nullptr;
            text += shared ? "N" : plain == kTypes ? "P" : "?";
            level = shared ? *next.begin() : nullptr;
        }
        text += "\nshown " + std::to_string(m ? ShownBoxes(*m) : -1);
        return text;
    });
    ASSERT_TRUE(summary) << "the read did not end within 30 s";
    // The levels the bound lets through: with levels 0 to d shown in full, 8 + 64 + ... + 8^(d + 2) boxes.
    std::string levels;
    int64_t shown = kTypes, next_level = kTypes;
    for (;;) {
        next_level *= kTypes;
        if (shown + next_level > kMaxShownBoxes) break;
        shown += next_level;
        levels += "N";
    }
    levels += "P";
    ASSERT_LT(levels.size(), std::size_t(kFiles)) << "the fixture must reach past the bound";
    std::string all_once = "opens";
    for (int i = 0; i < kFiles; ++i) all_once += " 1";
    EXPECT_EQ(*summary, all_once + "\nlevels " + levels + "\nshown " + std::to_string(shown));
}

// Where the bound falls: it counts every box the read shows, of every level, each nested load as often as it is
// drawn. No file of a case holds more than 1,000 boxes; only the boxes of all levels together pass the bound.
TEST_F(NestedLoadReads, TheBoundCountsTheBoxesOfEveryLevelAsOftenAsTheyAreDrawn) {
    const TypeSpec plain_case{};
    // BIG: 1000 cases. Under a box of it, a top load of n boxes shows n + 1000 n boxes.
    dir_.Write("loads/BIG.L01", Load({plain_case}, 1000).Bytes());
    const int most = int(kMaxShownBoxes / 1001);
    // DEEP: 50 cases; MID: 50 boxes of DEEP. 50 boxes of MID would show 50 + 2,500 + 125,000 boxes.
    dir_.Write("loads/DEEP.L01", Load({plain_case}, 50).Bytes());
    dir_.Write("loads/MID.L01", Load({NestedType(1, "DEEP.L01")}, 50).Bytes());
    struct Case {
        const char* what;
        std::string nested_file;
        int boxes;
        std::vector<bool> levels_shown;  // down the first types of kind 400: whether the type holds its load
        int64_t shown;
    };
    const Case cases[] = {
        {"the most boxes of BIG the bound lets through", "BIG.L01", most, {true}, int64_t(most) * 1001},
        {"one box of BIG more", "BIG.L01", most + 1, {false}, most + 1},
        {"three levels of 50", "MID.L01", 50, {true, false}, 50 + 50 * 50},
    };
    for (const Case& c : cases) {
        dir_.Write("loads/TOP.L01", Load({NestedType(1, c.nested_file)}, c.boxes).Bytes());
        auto m = Read(dir_ / "loads/TOP.L01");
        ASSERT_TRUE(m) << c.what;
        std::vector<bool> levels;
        for (const CLoadModel* level = m.get(); level != nullptr && !level->inner_types.empty();) {
            const CInnerType& t = *level->inner_types[0];
            if (std::memcmp(t.record.data() + kItKindCode, "400", 3) != 0) break;  // a case: no level below
            levels.push_back(t.nested_model != nullptr);
            if (!t.nested_model) {
                EXPECT_EQ(t.inner_kind, 300) << c.what;  // a plain box of the type's size, as a file not found
                EXPECT_EQ(t.kind_15, 1) << c.what;
                EXPECT_EQ(t.kind_6_8, 1) << c.what;
            }
            level = t.nested_model.get();
        }
        EXPECT_EQ(levels, c.levels_shown) << c.what;
        EXPECT_EQ(ShownBoxes(*m), c.shown) << c.what;
        EXPECT_LE(ShownBoxes(*m), kMaxShownBoxes) << c.what;
    }
    EXPECT_TRUE(told_.empty());
}

// One file named by two types of the top load (in two spellings and through a hard link) and by a type of a load
// nested beside them: the read opens it once, and all four types hold the same model, a nested load of its own.
// Saving keeps every type's link as the file has it.
TEST_F(NestedLoadReads, EveryTypeThatNamesAFileSharesOneModelOfIt) {
    const std::string shared_path = dir_.Write("loads/SHARED.L01", Load({TypeSpec{}}, 8).Bytes());
    std::filesystem::create_hard_link(shared_path, dir_ / "loads/LINKED.L01");
    dir_.Write("loads/BESIDE.L01", Load({TypeSpec{}, NestedType(2, "SHARED.L01")}, 2).Bytes());
    const std::string top_path = dir_ / "loads/TOP.L01";
    const std::string original = Load({NestedType(1, "SHARED.L01"), NestedType(2, "shared.l01"),
                                       NestedType(3, "LINKED.L01"), NestedType(4, "BESIDE.L01")},
                                      1)
                                     .Bytes();
    dir_.Write("loads/TOP.L01", original);
    OpenCounter opens(shared_path);
    ASSERT_TRUE(opens.Ok());
    auto m = Read(top_path);
    ASSERT_TRUE(m);
    EXPECT_EQ(opens.Opens(), 1);
    ASSERT_EQ(m->inner_types.size(), 4u);
    const CLoadModel* shared = m->inner_types[0]->nested_model.get();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->nested);
    EXPECT_EQ(shared->CountLoadBoxes(), 8);
    EXPECT_EQ(m->inner_types[1]->nested_model.get(), shared);
    EXPECT_EQ(m->inner_types[2]->nested_model.get(), shared);
    const CLoadModel* beside = m->inner_types[3]->nested_model.get();
    ASSERT_NE(beside, nullptr);
    ASSERT_EQ(beside->inner_types.size(), 2u);
    EXPECT_EQ(beside->inner_types[1]->nested_model.get(), shared);
    ASSERT_TRUE(SaveLoadFile(*m, top_path));
    auto again = Read(top_path);
    ASSERT_TRUE(again);
    std::vector<std::string> names;
    for (const auto& t : again->inner_types) names.push_back(t->NestedFileName());
    EXPECT_EQ(names, (std::vector<std::string>{"SHARED.L01", "shared.l01", "LINKED.L01", "BESIDE.L01"}));
    EXPECT_TRUE(told_.empty());
}

}  // namespace
