// The real skidbook program under hostile names and files: control bytes in texts and names, names that are not
// Windows-1252, names that differ only in case, FIFOs where files are written, names near the length limit, the
// temporary files of a killed run, and symbolic links. Every case must end on its own (a hang is killed and fails),
// and every catalogue it writes must be well-formed XML whose pictures all exist.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImageReader>

#include <pugixml.hpp>

#include "dovo/win/paths.hpp"
#include "held_temporaries.hpp"
#include "qt_app.hpp"
#include "skidbook_install.hpp"
#include "xml_check.hpp"

namespace {

using dovo::skidbook::test::Installation;
using dovo::test_support::PalletFileBytes;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

const std::string kStandIn = "\xEF\xBF\xBD";  // U+FFFD, what an unwritable character becomes

struct Listed {
    std::string pa4name, description, jpeg;
};

// What a run left, for the case's own checks.
struct Outcome {
    const Installation& in;
    fs::path catalogue;
    pugi::xml_document document;
    std::vector<Listed> pallets;
    std::string log;

    const Listed* Find(const std::string& pa4name) const {
        for (const Listed& p : pallets) {
            if (p.pa4name == pa4name) {
                return &p;
            }
        }
        return nullptr;
    }
};

struct HostileCase {
    const char* name;
    std::function<void(const Installation&)> setup;  // after dvsetup.ini, the exchange file and EURO.PA4
    bool pictures;
    int exit_code;
    std::function<void(const Outcome&)> check;
    std::string export_name = "catalogue.xml";  // in out/
    std::vector<std::string> held = {};         // temporary files in out/ a live process holds while the run goes
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

bool IsFifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

std::string Pallet(const std::string& description, double length = 1200, double width = 800) {
    return PalletFileBytes(2, description, 0, length, width, 144, 25);
}

std::string CannotBeWritten(const fs::path& path) {
    return "The file: '\r\n" + path.string() +
           "'  could not be written please check you have write privileges/permissions to the folder specified.\r\n";
}

const HostileCase kCases[] = {
    // Control bytes in a pallet's description: written as a visible stand-in, the catalogue stays well-formed and
    // the run succeeds.
    {"ControlByteInDescription",
     [](const Installation& in) {
         in.AddFile("ctl.pa4", Pallet("Bad\x01"
                                      "Byte\x1F"));
     },
     true, 0,
     [](const Outcome& o) {
         ASSERT_NE(o.Find("ctl.pa4"), nullptr);
         EXPECT_EQ(o.Find("ctl.pa4")->description, "Bad" + kStandIn + "Byte" + kStandIn);
     }},
    // A control byte in a pallet file's name: listed, and its picture named, with the stand-in.
    {"ControlByteInFileName",
     [](const Installation& in) { in.AddFile("ctl\x01name.pa4", Pallet("Control in the name")); }, true, 0,
     [](const Outcome& o) {
         const Listed* p = o.Find("ctl" + kStandIn + "name.pa4");
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->jpeg, "ctl" + kStandIn + "name.jpg");
     }},
    // A UTF-8 name beyond ASCII: the name from the folder opens the same file again and names its picture.
    {"Utf8FileName", [](const Installation& in) { in.AddFile("D\xC3\xBCsseldorf.pa4", Pallet("Rhine")); }, true, 0,
     [](const Outcome& o) {
         const Listed* p = o.Find("D\xC3\xBCsseldorf.pa4");
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->description, "Rhine");
         EXPECT_EQ(p->jpeg, "D\xC3\xBCsseldorf.jpg");
     }},
    // A name with characters Windows-1252 lacks: listed as that text can give it, the picture keeps the real name.
    {"NameOutsideWindows1252",
     [](const Installation& in) { in.AddFile("\xE6\x9D\xB1\xE4\xBA\xAC.pa4", Pallet("Tokyo")); }, true, 0,
     [](const Outcome& o) {
         const Listed* p = o.Find("??.pa4");
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->description, "Tokyo");
         EXPECT_EQ(p->jpeg, "\xE6\x9D\xB1\xE4\xBA\xAC.jpg");
     }},
    // A name that is not UTF-8 is taken as Windows-1252 text; its picture gets the UTF-8 form of that text.
    {"NameNotUtf8", [](const Installation& in) { in.AddFile("M\xFCnchen.pa4", Pallet("Isar")); }, true, 0,
     [](const Outcome& o) {
         const Listed* p = o.Find("M\xC3\xBCnchen.pa4");
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->description, "Isar");
         EXPECT_EQ(p->jpeg, "M\xC3\xBCnchen.jpg");
     }},
    // Pallet names differing only in case, and one that already ends in "_2": pictures whose names would collide
    // ignoring case give the later one "_2" (then "_3", ...).
    {"NamesDifferingInCase",
     [](const Installation& in) {
         in.AddFile("euro1208.PA4", Pallet("Lower", 800, 600));
         in.AddFile("EURO1208.pa4", Pallet("Upper", 1200, 1000));
         in.AddFile("EURO1208_2.pa4", Pallet("Taken name", 1000, 1000));
     },
     true, 0,
     [](const Outcome& o) {
         ASSERT_NE(o.Find("EURO1208.pa4"), nullptr);
         ASSERT_NE(o.Find("euro1208.PA4"), nullptr);
         ASSERT_NE(o.Find("EURO1208_2.pa4"), nullptr);
         EXPECT_EQ(o.Find("EURO1208.pa4")->jpeg, "EURO1208.jpg");
         EXPECT_EQ(o.Find("euro1208.PA4")->jpeg, "euro1208_2.jpg");
         EXPECT_EQ(o.Find("EURO1208_2.pa4")->jpeg, "EURO1208_2_2.jpg");
         EXPECT_NE(ReadAll(o.in.Out() / "EURO1208.jpg"), ReadAll(o.in.Out() / "euro1208_2.jpg"));
     }},
    // A picture of an earlier run spelled in another case is neither taken for this run's picture nor touched.
    {"OldPictureInOtherCase",
     [](const Installation& in) {
         in.AddFile("gma.pa4", Pallet("Lower case"));
         WriteAll(in.Out() / "GMA.jpg", "an old picture");
     },
     true, 0,
     [](const Outcome& o) {
         ASSERT_NE(o.Find("gma.pa4"), nullptr);
         EXPECT_EQ(o.Find("gma.pa4")->jpeg, "gma.jpg");
         EXPECT_EQ(ReadAll(o.in.Out() / "GMA.jpg"), "an old picture");
     }},
    // A FIFO where the catalogue goes: "cannot be written" and status 1, never a hang.
    {"FifoAtExportPath", [](const Installation& in) { MakeFifo(in.Out() / "catalogue.xml"); }, false, 1,
     [](const Outcome& o) {
         EXPECT_EQ(o.log, CannotBeWritten(o.catalogue));
         EXPECT_TRUE(IsFifo(o.catalogue));
     }},
    // A FIFO where the log goes: the run neither hangs on it nor fails for it.
    {"FifoAtLogPath", [](const Installation& in) { MakeFifo(in.Log()); }, true, 0,
     [](const Outcome& o) {
         EXPECT_TRUE(IsFifo(o.in.Log()));
         EXPECT_NE(ReadAll(o.in.WinDir() / "dvExt.ini").find("success=1"), std::string::npos);
     }},
    // A FIFO where a picture goes: that picture fails with error 75 (status 2), never a hang.
    {"FifoAtPictureName", [](const Installation& in) { MakeFifo(in.Out() / "EURO.jpg"); }, true, 2,
     [](const Outcome& o) {
         EXPECT_EQ(o.log.rfind("Error Code=75 ", 0), 0u) << o.log;
         EXPECT_TRUE(IsFifo(o.in.Out() / "EURO.jpg"));
     }},
    // A catalogue the user may not write: refused by the export-file check, and kept.
    {"ReadOnlyCatalogue",
     [](const Installation& in) {
         WriteAll(in.Out() / "catalogue.xml", "an old catalogue");
         fs::permissions(in.Out() / "catalogue.xml", fs::perms::owner_read | fs::perms::group_read);
     },
     false, 1,
     [](const Outcome& o) {
         EXPECT_EQ(o.log, CannotBeWritten(o.catalogue));
         EXPECT_EQ(ReadAll(o.catalogue), "an old catalogue");
     }},
    // A picture the user may not write: refused by the failure handler with "Permission denied", and kept.
    {"ReadOnlyPicture",
     [](const Installation& in) {
         WriteAll(in.Out() / "EURO.jpg", "an old picture");
         fs::permissions(in.Out() / "EURO.jpg", fs::perms::owner_read | fs::perms::group_read);
     },
     true, 2,
     [](const Outcome& o) {
         EXPECT_EQ(o.log.rfind("Error Code=70 Permission denied: ", 0), 0u) << o.log;
         EXPECT_EQ(ReadAll(o.in.Out() / "EURO.jpg"), "an old picture");
     }},
    // The exchange file is read before it is changed: a FIFO there is no file, and the run ends.
    {"FifoAtExchangeFile",
     [](const Installation& in) {
         fs::remove(in.WinDir() / "dvExt.ini");
         fs::create_directories(in.UserSuiteFolder());
         MakeFifo(in.UserSuiteFolder() / "dvext.ini");
     },
     false, 1,
     [](const Outcome& o) {
         EXPECT_EQ(o.log,
                   "skidbook utility requires dovo pack to work. If you have dovo pack installed, open and close dovo "
                   "pack to establish a link.\r\n");
         EXPECT_TRUE(IsFifo(o.in.UserSuiteFolder() / "dvext.ini"));
     }},
    // A catalogue name at the limit of 255 bytes is written.
    {"LongExportName", [](const Installation&) {}, true, 0, [](const Outcome&) {}, std::string(251, 'c') + ".xml"},
    // Pallet names near the limit differing only in case: the picture name that needs a suffix stays within 255
    // bytes.
    {"LongNamesDifferingInCase",
     [](const Installation& in) {
         in.AddFile("L" + std::string(250, 'x') + ".pa4", Pallet("Upper"));
         in.AddFile("l" + std::string(250, 'x') + ".pa4", Pallet("Lower"));
     },
     true, 0,
     [](const Outcome& o) {
         const Listed* lower = o.Find("l" + std::string(250, 'x') + ".pa4");
         ASSERT_NE(lower, nullptr);
         EXPECT_EQ(lower->jpeg, "l" + std::string(248, 'x') + "_2.jpg");
     }},
    // Temporary files of a killed run are removed beside the files the next run writes; one that a live run
    // still holds, and files that are not ours, stay.
    {"TemporaryFilesOfAKilledRun",
     [](const Installation& in) {
         WriteAll(in.Out() / ".dovopack-Ab12Cd.tmp", "half a catalogue");
         WriteAll(in.WinDir() / ".dovopack-Zz99Yy.tmp", "half an exchange file");
         WriteAll(in.Out() / ".dovopack-notes", "not ours");
         WriteAll(in.Out() / ".catalogue.xml.Ab12Cd", "not recognisably ours");
     },
     true,
     0,
     [](const Outcome& o) {
         EXPECT_FALSE(fs::exists(o.in.Out() / ".dovopack-Ab12Cd.tmp"));
         EXPECT_FALSE(fs::exists(o.in.WinDir() / ".dovopack-Zz99Yy.tmp"));
         EXPECT_TRUE(fs::exists(o.in.Out() / ".dovopack-Held01.tmp"));
         EXPECT_TRUE(fs::exists(o.in.Out() / ".dovopack-notes"));
         EXPECT_TRUE(fs::exists(o.in.Out() / ".catalogue.xml.Ab12Cd"));
     },
     "catalogue.xml",
     {".dovopack-Held01.tmp"}},
    // A symbolic link where the catalogue goes stays a link; the file it leads to gets the new catalogue.
    {"SymlinkAtExportPath",
     [](const Installation& in) {
         fs::create_directories(in.Out() / "real");
         WriteAll(in.Out() / "real" / "target.xml", "an old catalogue");
         fs::create_symlink("real/target.xml", in.Out() / "catalogue.xml");
     },
     false, 0,
     [](const Outcome& o) {
         ASSERT_TRUE(fs::is_symlink(o.catalogue));
         EXPECT_EQ(fs::read_symlink(o.catalogue), "real/target.xml");
         EXPECT_EQ(o.document.first_element_by_path("pallet_export/pallets/numpallets").text().as_int(), 1);
     }},
    // A link there to a file that does not exist yet: the link stays, and the file it names is made.
    {"DanglingSymlinkAtExportPath",
     [](const Installation& in) {
         fs::create_directories(in.Out() / "real");
         fs::create_symlink(in.Out() / "real" / "new.xml", in.Out() / "catalogue.xml");
     },
     true, 0,
     [](const Outcome& o) {
         ASSERT_TRUE(fs::is_symlink(o.catalogue));
         EXPECT_TRUE(fs::is_regular_file(o.in.Out() / "real" / "new.xml"));
     }},
    // The exchange file a link into another folder: the link stays, and the file it leads to gets the results.
    {"SymlinkAtExchangeFile",
     [](const Installation& in) {
         const std::string exchange = ReadAll(in.WinDir() / "dvExt.ini");
         fs::remove(in.WinDir() / "dvExt.ini");
         WriteAll(in.Root() / "shared" / "dvExt.ini", exchange);
         fs::create_symlink("../shared/dvExt.ini", in.WinDir() / "dvExt.ini");
     },
     false, 0,
     [](const Outcome& o) {
         ASSERT_TRUE(fs::is_symlink(o.in.WinDir() / "dvExt.ini"));
         const std::string exchange = ReadAll(o.in.Root() / "shared" / "dvExt.ini");
         EXPECT_NE(exchange.find("success=1"), std::string::npos) << exchange;
         EXPECT_NE(exchange.find("ActiveCon=0"), std::string::npos) << exchange;
     }},
};

class HostileRun : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRun, EndsWellFormedWithEveryPicture) {
    const HostileCase& c = GetParam();
    Installation in;
    in.WriteSetup();
    in.WriteExchange();
    in.AddFile("EURO.PA4", Pallet("Euro pallet"));
    c.setup(in);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    dovo::test_support::HeldTemporaries held(in.Out(), c.held);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }

    Outcome o{in, in.Out() / c.export_name, {}, {}, {}};
    std::vector<std::string> args = {"/EXPORTFILE=" + o.catalogue.string()};
    if (c.pictures) {
        args.insert(args.end(), {"", "/ENABLETHUMBNAIL"});
    }
    const int code = in.Run(args);
    held.Release();
    ASSERT_NE(code, dovo::test_support::kTimedOut) << "the program hung";
    EXPECT_EQ(code, c.exit_code);
    o.log = fs::is_regular_file(in.Log()) ? ReadAll(in.Log()) : std::string();  // a FIFO would block

    if (code == 0) {
        ASSERT_TRUE(dovo::test_support::ParseStrictXml(ReadAll(o.catalogue), o.document));
        dovo::skidbook::test::App();
        std::set<std::string> pictures;
        for (const pugi::xml_node pallet :
             o.document.first_element_by_path("pallet_export/pallets").children("pallet")) {
            Listed p{pallet.child_value("pa4name"), pallet.child_value("description"), pallet.child_value("jpeg")};
            if (c.pictures) {
                // Each entry names a picture of its own, one that exists under exactly that name.
                EXPECT_LE(p.jpeg.size(), 255u) << p.jpeg;
                EXPECT_TRUE(pictures.insert(dovo::win::ToLowerAscii(p.jpeg)).second) << p.jpeg;
                QImageReader reader(QString::fromStdString((in.Out() / p.jpeg).string()));
                EXPECT_EQ(reader.format(), "jpeg") << p.jpeg;
            }
            o.pallets.push_back(p);
        }
    }
    c.check(o);

    dovo::test_support::ExpectOnlyHeldTemporaries({in.Out(), in.WinDir()}, c.held);
}

INSTANTIATE_TEST_SUITE_P(Skidbook, HostileRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// An installation with one pallet file, its export folder shared (sticky, open to all), and beside it a folder of
// root's that nobody else may enter, holding a file of root's of that name with "root's own" in it: its path.
fs::path RootOnlyFileBesideASharedExportFolder(const Installation& in, const std::string& name) {
    in.WriteSetup();
    in.WriteExchange();
    in.AddFile("EURO.PA4", Pallet("Euro pallet"));
    const fs::path closed = in.Root() / "root-only";
    fs::create_directories(closed);
    chmod(closed.c_str(), 0700);
    WriteAll(closed / name, "root's own\r\n");
    chmod((closed / name).c_str(), 0600);
    chmod(in.Out().c_str(), 01777);
    return closed / name;
}

// Another user in a shared export folder (sticky, open to all): root's run does not follow the link he put at the
// catalogue's name to a root-only file. The export-file check refuses it, the run fails with its line in the log,
// and the file and the link stay as they were.
TEST(OtherUsers, ALinkPutAtTheCatalogueNameIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    Installation in;
    const fs::path target = RootOnlyFileBesideASharedExportFolder(in, "pallets.xml");
    const fs::path closed = target.parent_path();
    const fs::path link = in.Out() / "pallets.xml";
    fs::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);

    const int code = in.Run({"", "/EXPORTFILE=" + link.string()});

    EXPECT_EQ(code, 1);
    EXPECT_EQ(ReadAll(in.Log()), CannotBeWritten(link));
    EXPECT_EQ(ReadAll(target), "root's own\r\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dovo::test_support::EntryNames(closed), std::vector<std::string>{"pallets.xml"});
}

// Another process holds the exchange file's lock and never lets go (as any user who may read the lock file can):
// the run gives up after the bound instead of waiting with it, fails with the busy file in its log, and leaves the
// exchange file as it was.
TEST(OtherUsers, AnExchangeFileHeldByAnotherProcessEndsTheRun) {
    Installation in;
    in.WriteSetup();
    in.WriteExchange();
    in.AddFile("EURO.PA4", Pallet("Euro pallet"));
    const std::string before = ReadAll(in.WinDir() / "dvExt.ini");
    const int holder = open((in.WinDir() / "dvExt.ini.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    const int code = in.Run({"", "/EXPORTFILE=" + (in.Out() / "pallets.xml").string()});
    close(holder);

    ASSERT_NE(code, dovo::test_support::kTimedOut) << "the program waited for the lock";
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ReadAll(in.Log()), "Error Code=75 Path/File access error: " + (in.WinDir() / "dvext.ini").string() +
                                     " (busy: another process holds its lock)\r\n");
    EXPECT_EQ(ReadAll(in.WinDir() / "dvExt.ini"), before);
    EXPECT_FALSE(fs::exists(in.Out() / "pallets.xml"));
}

// A link at a folder part of the export path: nobody plants `sub` in the shared export folder as a link to a folder
// of root's that nobody else may enter, with a catalogue of root's in it, and root exports with pictures to
// `<out>/sub/pallet_export.xml`. The link is not followed: the run fails as for an unwritable file, and root's folder
// keeps its one file as it was, with no catalogue, picture or lock file beside it.
TEST(OtherUsers, ALinkAtAFolderOfTheExportPathIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    Installation in;
    const fs::path closed = RootOnlyFileBesideASharedExportFolder(in, "pallet_export.xml").parent_path();
    const fs::path link = in.Out() / "sub";
    fs::create_symlink(closed, link);
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    const fs::path catalogue = link / "pallet_export.xml";

    const int code = in.Run({"", "/EXPORTFILE=" + catalogue.string(), "/ENABLETHUMBNAIL"});

    EXPECT_EQ(code, 1);
    EXPECT_EQ(ReadAll(in.Log()), CannotBeWritten(catalogue));
    EXPECT_EQ(ReadAll(closed / "pallet_export.xml"), "root's own\r\n");
    EXPECT_EQ(dovo::test_support::EntryNames(closed), std::vector<std::string>{"pallet_export.xml"});
    EXPECT_TRUE(fs::is_symlink(link));
}

// The Windows folder is shared (sticky, open to all) and holds root's exchange file as dvExt.ini; nobody plants his
// own dvext.ini beside it (the spelling the exporter asks for) with a picture size of his. Root's run reads root's
// file and writes its outcome there; his file is neither read nor written.
TEST(OtherUsers, AnotherUsersSpellingOfTheExchangeFileIsNotTaken) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the tests run as root to act as another user";
    }
    Installation in;
    in.WriteSetup();
    in.WriteExchange();
    in.AddFile("EURO.PA4", Pallet("Euro pallet"));
    chmod(in.WinDir().c_str(), 01777);
    const fs::path his = in.WinDir() / "dvext.ini";
    const std::string his_bytes = "[SkidbookUtility]\r\nunits=0\r\nWidth=8600\r\nHeight=8600\r\n";
    WriteAll(his, his_bytes);
    ASSERT_EQ(chown(his.c_str(), 65534, 65534), 0);
    chmod(his.c_str(), 0666);

    const int code = in.Run({"", "/EXPORTFILE=" + (in.Out() / "pallets.xml").string(), "/ENABLETHUMBNAIL"});

    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadAll(his), his_bytes);
    const std::string mine = ReadAll(in.WinDir() / "dvExt.ini");
    EXPECT_NE(mine.find("logfile=" + in.Log().string() + "\r\nsuccess=1\r\n"), std::string::npos) << mine;
    EXPECT_TRUE(fs::exists(in.Out() / "pallets.xml"));
}

}  // namespace
