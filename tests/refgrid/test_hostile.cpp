// The real RefGrid program under hostile names and files: control bytes in caliper descriptions and script names,
// script names that are not Windows-1252, FIFOs where files are written, an export name near the length limit, the
// temporary files of a killed run, and symbolic links. Every case must end on its own (a hang is killed and fails),
// and every file it writes must be well-formed XML.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "held_temporaries.hpp"
#include "refgrid_support.hpp"
#include "xml_check.hpp"

namespace {

using dovo::test_support::ReadAll;
using dovo::test_support::TempInstall;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

const std::string kStandIn = "\xEF\xBF\xBD";  // U+FFFD, what an unwritable character becomes

struct Outcome {
    const TempInstall& in;
    fs::path grid;
    pugi::xml_document document;
    std::string log;

    // The texts of one element of every script or material, in file order.
    std::vector<std::string> Texts(const char* list, const char* item, const char* field) const {
        std::vector<std::string> texts;
        for (const pugi::xml_node node : document.child("ref_grid").child(list).children(item)) {
            texts.push_back(node.child_value(field));
        }
        return texts;
    }
};

struct HostileCase {
    const char* name;
    std::function<void(const TempInstall&, const fs::path& out)> setup;  // on a copy of the sample installation
    int exit_code;
    std::function<void(const Outcome&)> check;
    std::string export_name = "grid.xml";  // in out/
    std::vector<std::string> held = {};    // temporary files in out/ a live process holds while the run goes
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

bool IsFifo(const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }

void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

// A user file with one metric caliper line: description in columns 1-20, then caliper and weight.
void WriteCaliper(const TempInstall& in, std::string description) {
    description.resize(20, ' ');
    WriteAll(in.Home() / "Tutor" / "dvosmp.INI",
             "[Calipers-Metric]\r\nQuantity=1\r\nPack1=" + description + "       3.0     0.545\r\n");
}

std::string CannotBeWritten(const fs::path& path) {
    return "The file: '\r\n" + path.string() +
           "'  could not be written please check you have write privileges/permissions to the folder specified.\r\n";
}

const HostileCase kCases[] = {
    // Control bytes in a caliper's description become a visible stand-in; the file stays well-formed.
    {"ControlByteInCaliperDescription",
     [](const TempInstall& in, const fs::path&) { WriteCaliper(in, "Kraft\x01Liner\x1B"); }, 0,
     [](const Outcome& o) {
         EXPECT_EQ(o.Texts("corrugated_materials", "material", "description"),
                   std::vector<std::string>{"Kraft" + kStandIn + "Liner" + kStandIn});
     }},
    // A NUL in a caliper's description: a stand-in too, and the text goes on after it.
    {"NulInCaliperDescription",
     [](const TempInstall& in, const fs::path&) { WriteCaliper(in, std::string("Nul\0Byte", 8)); }, 0,
     [](const Outcome& o) {
         EXPECT_EQ(o.Texts("corrugated_materials", "material", "description"),
                   std::vector<std::string>{"Nul" + kStandIn + "Byte"});
     }},
    // A control byte in a shape script's file name: listed with the stand-in.
    {"ControlByteInScriptName",
     [](const TempInstall& in, const fs::path&) {
         fs::remove_all(in.Home() / "Oval");
         WriteAll(in.Home() / "Oval" / "oval\x01shape.DSF", "[Object]\r\nType=7\r\n");
     },
     0,
     [](const Outcome& o) {
         const auto names = o.Texts("dsf", "script", "name");
         EXPECT_NE(std::find(names.begin(), names.end(), "oval" + kStandIn + "shape"), names.end());
     }},
    // Script names beyond ASCII (UTF-8, outside Windows-1252, and not UTF-8): read under their own bytes, listed as
    // Windows-1252 text gives them.
    {"ScriptNamesBeyondAscii",
     [](const TempInstall& in, const fs::path&) {
         fs::remove_all(in.Home() / "Oval");
         WriteAll(in.Home() / "Oval" / "Flasche_\xC3\xB6.DSF", "[Object]\r\nType=7\r\n");
         WriteAll(in.Home() / "Oval" / "\xE7\x93\xB6.DSF", "[Object]\r\nType=7\r\n");
         WriteAll(in.Home() / "Oval" / "K\xF6rper.DSF", "[Object]\r\nType=7\r\n");
     },
     0,
     [](const Outcome& o) {
         const auto names = o.Texts("dsf", "script", "name");
         for (const std::string name : {"Flasche_\xC3\xB6", "?", "K\xC3\xB6rper"}) {
             EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
         }
     }},
    // A FIFO where the grid goes: "cannot be written" and status 1, never a hang.
    {"FifoAtExportPath", [](const TempInstall&, const fs::path& out) { MakeFifo(out / "grid.xml"); }, 1,
     [](const Outcome& o) {
         EXPECT_EQ(o.log, CannotBeWritten(o.grid));
         EXPECT_TRUE(IsFifo(o.grid));
     }},
    // A FIFO where the log goes: the run neither hangs on it nor fails for it.
    {"FifoAtLogPath", [](const TempInstall& in, const fs::path&) { MakeFifo(in.Home() / "RefGrid.log"); }, 0,
     [](const Outcome& o) { EXPECT_TRUE(IsFifo(o.in.Home() / "RefGrid.log")); }},
    // A grid name at the limit of 255 bytes is written.
    {"LongExportName", [](const TempInstall&, const fs::path&) {}, 0,
     [](const Outcome& o) { EXPECT_EQ(ReadAll(o.grid), dovo::refgrid::test::Expected("sample/ref_grid.xml")); },
     std::string(251, 'g') + ".xml"},
    // Temporary files of a killed run are removed beside the files the next run writes; one that a live run
    // still holds, and files that are not ours, stay.
    {"TemporaryFilesOfAKilledRun",
     [](const TempInstall& in, const fs::path& out) {
         WriteAll(out / ".dovopack-Ab12Cd.tmp", "half a grid");
         WriteAll(in.WinDir() / ".dovopack-Zz99Yy.tmp", "half an exchange file");
         WriteAll(out / ".dovopack-Ab12Cd.tmp.keep", "not ours");
     },
     0,
     [](const Outcome& o) {
         const fs::path out = o.grid.parent_path();
         EXPECT_FALSE(fs::exists(out / ".dovopack-Ab12Cd.tmp"));
         EXPECT_FALSE(fs::exists(o.in.WinDir() / ".dovopack-Zz99Yy.tmp"));
         EXPECT_TRUE(fs::exists(out / ".dovopack-Held01.tmp"));
         EXPECT_TRUE(fs::exists(out / ".dovopack-Ab12Cd.tmp.keep"));
     },
     "grid.xml",
     {".dovopack-Held01.tmp"}},
    // A symbolic link where the grid goes stays a link; the file it leads to gets the new grid.
    {"SymlinkAtExportPath",
     [](const TempInstall&, const fs::path& out) {
         fs::create_directories(out / "real");
         WriteAll(out / "real" / "grid.xml", "an old grid");
         fs::create_symlink("real/grid.xml", out / "grid.xml");
     },
     0,
     [](const Outcome& o) {
         ASSERT_TRUE(fs::is_symlink(o.grid));
         EXPECT_EQ(ReadAll(o.grid.parent_path() / "real" / "grid.xml"),
                   dovo::refgrid::test::Expected("sample/ref_grid.xml"));
     }},
    // The exchange file a link into another folder: the link stays, and the file it leads to gets the results.
    {"SymlinkAtExchangeFile",
     [](const TempInstall& in, const fs::path&) {
         const std::string exchange = ReadAll(in.WinDir() / "dvExt.ini");
         fs::remove(in.WinDir() / "dvExt.ini");
         WriteAll(in.Root() / "shared" / "dvExt.ini", exchange);
         fs::create_symlink("../shared/dvExt.ini", in.WinDir() / "dvExt.ini");
     },
     0,
     [](const Outcome& o) {
         ASSERT_TRUE(fs::is_symlink(o.in.WinDir() / "dvExt.ini"));
         const std::string exchange = ReadAll(o.in.Root() / "shared" / "dvExt.ini");
         EXPECT_NE(exchange.find("success=1"), std::string::npos) << exchange;
         EXPECT_NE(exchange.find("ActiveCon=0"), std::string::npos) << exchange;
     }},
};

class HostileRun : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileRun, EndsWellFormed) {
    const HostileCase& c = GetParam();
    TempInstall in;
    dovo::refgrid::test::CopySampleInstall(in);
    in.Env().Set("LC_ALL", "C");
    const fs::path out = in.Root() / "out";
    fs::create_directories(out);
    c.setup(in, out);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    dovo::test_support::HeldTemporaries held(out, c.held);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }

    Outcome o{in, out / c.export_name, {}, {}};
    const int code = dovo::test_support::RunProgram(REFGRID_EXE, {"smp\"/EXPORTFILE=" + o.grid.string()}, nullptr, {},
                                                    std::chrono::minutes(1));
    held.Release();
    ASSERT_NE(code, dovo::test_support::kTimedOut) << "the program hung";
    EXPECT_EQ(code, c.exit_code);
    const fs::path log = in.Home() / "RefGrid.log";
    o.log = fs::is_regular_file(log) ? ReadAll(log) : std::string();  // a FIFO would block
    if (code == 0) {
        ASSERT_TRUE(dovo::test_support::ParseStrictXml(ReadAll(o.grid), o.document));
    }
    c.check(o);

    dovo::test_support::ExpectOnlyHeldTemporaries({out, in.WinDir()}, c.held);
}

INSTANTIATE_TEST_SUITE_P(RefGrid, HostileRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
