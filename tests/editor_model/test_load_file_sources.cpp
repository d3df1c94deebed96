// Where the editor's readers take their bytes from: only regular files, opened without waiting. A FIFO or a device
// (/dev/zero) in place of the load file is a load that cannot be opened; in place of the pallet file a load names,
// a pallet that cannot be read (the outer then comes from the header sizes); in place of a nested load, a nested
// file that cannot be opened (the inner type becomes a plain kind). Nothing is reported for any of them: the
// caller says that the load cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "fifo_guard.hpp"
#include "load_files.hpp"
#include "pallet_files.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::TypeSpec;

namespace {

// A load of eight cases on a box outer of 1200 x 800 x 144 mm.
LoadFileBuilder CaseLoad() {
    LoadFileBuilder b;
    b.types = {TypeSpec{}};
    for (int i = 0; i < 8; ++i) b.boxes.push_back({1, 1, (i % 2) * 40000, (i / 2 % 2) * 30000, (i / 4) * 20000});
    return b;
}

class LoadFileSources : public ::testing::Test {
protected:
    // Reads with the settings of the test's settings file; what the read has for the person is added to told_.
    std::unique_ptr<CLoadModel> Read(const std::string& path, LoadFileStatus expected) {
        LoadFileRead read = ReadLoadFile(path, LoadReadSettings::FromProfile(ProfileFile()));
        EXPECT_EQ(read.status, expected) << path;
        EXPECT_EQ(read.model != nullptr, expected == LoadFileStatus::Ok) << path;
        told_.insert(told_.end(), read.messages.begin(), read.messages.end());
        return std::move(read.model);
    }

    dovo::test_support::ScratchFolder dir_;
    ScopedProfileFile profile_{dir_.Write("setup.ini", "[Pallet]\r\nPath=" + (dir_ / "pallets/") +
                                                           "\r\n[PalletLoadOuter]\r\nPath=" + (dir_ / "loads/") +
                                                           "\r\n")};
    ModelMessages told_;
    dovo::test_support::FifoGuard fifos_;
};

}  // namespace

TEST_F(LoadFileSources, AFifoOrADeviceAsTheLoadFileCannotBeOpened) {
    dir_.Write("loads/.keep", "");
    for (const std::string& path : {fifos_.Make(dir_ / "loads/PIPE.L01"), std::string("/dev/zero")}) {
        Read(path, LoadFileStatus::CannotOpen);
    }
    EXPECT_TRUE(told_.empty());
}

TEST_F(LoadFileSources, AFifoAsThePalletFileGivesTheOuterOfTheHeaderSizes) {
    dir_.Write("pallets/.keep", "");
    fifos_.Make(dir_ / "pallets/PIPE.PA4");
    LoadFileBuilder b = CaseLoad();
    b.outer_kind = 3;
    b.pallet_name = "PIPE.PA4";
    const auto m = Read(dir_.Write("loads/PAL.L01", b.Bytes()), LoadFileStatus::Ok);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->outer_types.size(), 1u);  // one box outer, as for outer kind 1
    EXPECT_EQ(m->outer_types[0]->length, 120000);
    EXPECT_EQ(m->layers[0]->blocks.size(), 1u);
    EXPECT_EQ(m->CountLoadBoxes(), 8);
    // The reader itself, asked directly, reads nothing from it.
    CLoadModel model;
    InnerTypeList types;
    BlockList blocks;
    EXPECT_EQ(ReadPalletFile(model, dir_ / "pallets/PIPE.PA4", types, blocks), 0);
    EXPECT_TRUE(types.empty() && blocks.empty());
    EXPECT_TRUE(told_.empty());
}

TEST_F(LoadFileSources, AFifoAsTheNestedLoadMakesTheInnerTypeAPlainKind) {
    dir_.Write("loads/.keep", "");
    fifos_.Make(dir_ / "loads/PIPE.L01");
    LoadFileBuilder b = CaseLoad();
    TypeSpec nested;
    nested.number = 2;
    nested.kind = "400";
    nested.nested_file = "PIPE.L01";
    b.types.push_back(nested);
    const auto m = Read(dir_.Write("loads/OUTER.L02", b.Bytes()), LoadFileStatus::Ok);
    ASSERT_TRUE(m);
    const CInnerType& t = *m->inner_types[1];
    EXPECT_EQ(t.inner_kind, 300);
    EXPECT_EQ(t.nested_model, nullptr);
    EXPECT_EQ(m->CountLoadBoxes(), 8);
    EXPECT_TRUE(told_.empty());
}
