// Profile files are parsed once while unchanged: repeated reads of a settled file open it once, and every kind of
// change (in place, replaced, time put back, our own writes) is seen at the next read.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include <gtest/gtest.h>

#include "dovo/win/profile.hpp"
#include "io_watch.hpp"
#include "scratch.hpp"

namespace {

using namespace dovo::win;
using dovo::test_support::OpenCounter;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;

// Sets the file's modification time an hour back: a file nobody has touched for a while.
void Settle(const std::string& path, time_t seconds_back = 3600) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds_back;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(ProfileCacheTest, ASettledFileIsOpenedOnceForManyReads) {
    ScratchFolder dir;
    const std::string path = (dir.path() / "Shape.DSF").string();
    WriteAll(path, "[Object]\r\nType=5\r\nName=Tray\r\n[Face0]\r\nH0=10\r\n");
    Settle(path);
    EXPECT_EQ(GetProfileInt("Object", "Type", 0, path), 5);  // the first read parses it
    OpenCounter opens(path);
    ASSERT_TRUE(opens.Ok());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(GetProfileString("object", "name", "", path), "Tray");
        EXPECT_EQ(GetProfileInt("Face0", "H0", 0, path), 10);
        EXPECT_EQ(GetProfileSection("Face0", path), std::vector<std::string>{"H0=10"});
        EXPECT_EQ(GetProfileSectionNames(path), (std::vector<std::string>{"Object", "Face0"}));
    }
    // The name in another case finds the same kept file.
    EXPECT_EQ(GetProfileString("Object", "Name", "", (dir.path() / "shape.dsf").string()), "Tray");
    EXPECT_EQ(opens.Opens(), 0);
}

TEST(ProfileCacheTest, EveryChangeIsSeenAtTheNextRead) {
    struct Change {
        const char* what;
        void (*apply)(const std::string& path);
        const char* value;
    };
    const Change changes[] = {
        {"rewritten in place, same size", [](const std::string& p) { WriteAll(p, "[S]\r\nk=2\r\n"); }, "2"},
        {"rewritten, then its time put back",
         [](const std::string& p) {
             WriteAll(p, "[S]\r\nk=3\r\n");
             Settle(p);
         },
         "3"},
        {"replaced by another file",
         [](const std::string& p) {
             WriteAll(p + ".new", "[S]\r\nk=4\r\n");
             Settle(p + ".new");
             std::rename((p + ".new").c_str(), p.c_str());
         },
         "4"},
        {"grown", [](const std::string& p) { WriteAll(p, "[S]\r\nk=55\r\n"); }, "55"},
        {"written by us", [](const std::string& p) { WriteProfileString("S", "k", "6", p); }, "6"},
        {"deleted", [](const std::string& p) { std::remove(p.c_str()); }, "none"},
    };
    ScratchFolder dir;
    for (const Change& c : changes) {
        const std::string path = (dir.path() / "dvext.ini").string();
        WriteAll(path, "[S]\r\nk=1\r\n");
        Settle(path);
        EXPECT_EQ(GetProfileString("S", "k", "none", path), "1") << c.what;
        EXPECT_EQ(GetProfileString("S", "k", "none", path), "1") << c.what;  // now from the kept lines
        c.apply(path);
        EXPECT_EQ(GetProfileString("S", "k", "none", path), c.value) << c.what;
    }
}

TEST(ProfileCacheTest, AFreshFileIsReadEveryTime) {
    // Changed within the same tick of the clock, a fresh file would look the same: it is never kept.
    ScratchFolder dir;
    const std::string path = (dir.path() / "fresh.ini").string();
    for (int i = 0; i < 5; ++i) {
        WriteAll(path, "[S]\r\nk=" + std::to_string(i) + "\r\n");
        EXPECT_EQ(GetProfileInt("S", "k", -1, path), i);
    }
}

TEST(ProfileCacheTest, OurWriteKeepsTheOtherLinesOfAKeptFile) {
    ScratchFolder dir;
    const std::string path = (dir.path() / "user.ini").string();
    WriteAll(path, "; settings\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    Settle(path);
    EXPECT_EQ(GetProfileInt("A", "x", 0, path), 1);
    ASSERT_TRUE(WriteProfileString("B", "z", "3", path));
    EXPECT_EQ(dovo::test_support::ReadAll(path), "; settings\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
    ASSERT_TRUE(DeleteProfileKey("A", "x", path));
    EXPECT_EQ(dovo::test_support::ReadAll(path), "; settings\r\n[A]\r\n[B]\r\ny=2\r\nz=3\r\n");
}

}  // namespace
