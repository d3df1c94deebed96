// The browser form and the pictures, in process: picture size, one picture per entry with its content, the paging
// labels, pallet.csv with its overwrite question, and the failures that leave the load handler.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/browser_form.hpp"
#include "dovo/skidbook/pictures.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "pallet_files.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "skidbook_install.hpp"

namespace {

namespace fs = std::filesystem;
using dovo::skidbook::frmPalletBrowse;
using dovo::test_support::PalletFileBytes;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;

using dovo::skidbook::test::App;

// The text of a label of the form, found by its control name.
QString Text(const frmPalletBrowse& form, const char* name) {
    const auto* label = form.findChild<QLabel*>(name);
    return label ? label->text() : QString("no label ") + name;
}

// A button of the form by its control name (never null: a missing one fails the test here).
QPushButton* Button(const frmPalletBrowse& form, const char* name) {
    auto* button = form.findChild<QPushButton*>(name);
    if (button == nullptr) {
        throw std::runtime_error(std::string("no button ") + name);
    }
    return button;
}

// ---------------------------------------------------------------------------------------------------------------
// Picture size from [SkidbookUtility].

struct SizeCase {
    const char* name;
    std::string settings;  // lines of the section, CR LF each
    int16_t units, width, height;
    bool overflow = false;
};

const SizeCase kSizeCases[] = {
    {"NoSettings", "", 0, 394, 394},
    {"Millimetres", "units=0\r\nWidth=50\r\nHeight=25\r\n", 0, 197, 98},  // 196.85, 98.425
    {"InchesDefault", "units=1\r\n", 1, 400, 400},
    {"Inches", "units=1\r\nWidth=3\r\nHeight=2\r\n", 1, 300, 200},
    {"AnyOtherUnitsAreInches", "units=7\r\nWidth=1\r\nHeight=5\r\n", 7, 100, 500},
    // A value that is not a number reads 0; a size of 0 or less takes the default of its units.
    {"NotANumberTakesTheDefault", "units=0\r\nWidth=abc\r\nHeight=-20\r\n", 0, 394, 394},
    {"ZeroInchesTakeTheDefault", "units=1\r\nWidth=0\r\nHeight=2\r\n", 1, 400, 200},
    {"LargestMillimetres", "Width=8322\r\nHeight=1\r\n", 0, 32764, 4},
    {"TooWideInMillimetres", "Width=8323\r\n", 0, 0, 0, true},  // 32767.6 pixels
    {"TooHighInInches", "units=1\r\nHeight=328\r\n", 0, 0, 0, true},
    {"UnitsBeyond16Bits", "units=40000\r\n", 0, 0, 0, true},
};

class PictureSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSize, FromTheExchangeFile) {
    const SizeCase& c = GetParam();
    dovo::skidbook::test::Installation in;
    const fs::path exchange = in.WinDir() / "dvext.ini";
    WriteAll(exchange, "[SkidbookUtility]\r\n" + c.settings + "ActiveCon=1\r\n");
    if (c.overflow) {
        try {
            dovo::skidbook::ReadPictureSize(exchange.string());
            FAIL() << "expected an overflow";
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kOverflow);
        }
        return;
    }
    const auto size = dovo::skidbook::ReadPictureSize(exchange.string());
    EXPECT_EQ(size.units, c.units);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Skidbook, PictureSize, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(PictureNames, LastThreeCharactersBecomeJpg) {
    EXPECT_EQ(dovo::skidbook::JpegName("EURO.PA4"), "EURO.jpg");
    EXPECT_EQ(dovo::skidbook::JpegName("abc.pa4"), "abc.jpg");
    EXPECT_EQ(dovo::skidbook::JpegName("x.Pa4"), "x.jpg");
}

// Each entry's picture name: its own, apart from every other ignoring case, within 255 bytes, and written in the
// catalogue exactly as in the folder.
TEST(PictureNames, EveryEntryGetsAPictureOfItsOwn) {
    const std::string x250(250, 'x');
    const struct {
        const char* what;
        std::vector<std::string> pa4_names;  // the list, as the folder gives the names
        std::string catalogue;               // the catalogue's own file name
        std::vector<std::string> expected;
    } cases[] = {
        {"plain", {"EURO.PA4", "gma.pa4"}, "c.xml", {"EURO.jpg", "gma.jpg"}},
        {"case apart, in list order",
         {"EURO.pa4", "euro.PA4", "Euro.pa4", "EURO_2.pa4"},
         "c.xml",
         {"EURO.jpg", "euro_2.jpg", "Euro_3.jpg", "EURO_2_2.jpg"}},
        {"the catalogue's own name is taken", {"cat.pa4"}, "CAT.jpg", {"cat_2.jpg"}},
        {"UTF-8 kept, Windows-1252 converted",
         {"D\xC3\xBCsseldorf.pa4", "M\xFCnchen.pa4", "\xE6\x9D\xB1.pa4"},
         "c.xml",
         {"D\xC3\xBCsseldorf.jpg", "M\xC3\xBCnchen.jpg", "\xE6\x9D\xB1.jpg"}},
        {"characters XML cannot hold",
         {"a\x01"
          "b.pa4"},
         "c.xml",
         {"a\xEF\xBF\xBD"
          "b.jpg"}},
        {"cut within 255 bytes",
         {"L" + x250 + ".pa4", "l" + x250 + ".pa4"},
         "c.xml",
         {"L" + x250 + ".jpg", "l" + std::string(248, 'x') + "_2.jpg"}},
        // A name that grows past 255 bytes as UTF-8 is cut, and never inside a character.
        {"cut at a character", {std::string(251, '\xFC') + ".pa4"}, "c.xml", {[] {
             std::string name;
             for (int i = 0; i < 125; ++i) name += "\xC3\xBC";
             return name + ".jpg";
         }()}},
    };
    for (const auto& c : cases) {
        dovo::pallet::ResetModuleState();
        auto& module = dovo::pallet::Module();
        for (const std::string& name : c.pa4_names) {
            dovo::pallet::PalletEntry entry;
            entry.Name = name;
            module.PalletList.push_back(entry);
        }
        module.PalletCount = static_cast<int16_t>(c.pa4_names.size());
        EXPECT_EQ(dovo::skidbook::PictureNames(c.catalogue), c.expected) << c.what;
    }
    dovo::pallet::ResetModuleState();
}

TEST(FourDecimals, SingleDigitsThenFourDecimalsWithTheRegionalSign) {
    struct Comma : dovo::win::LocaleProvider {
        dovo::win::NumberSigns Signs() const override { return {',', '.'}; }
    };
    EXPECT_EQ(dovo::skidbook::FourDecimals(1219.2f), "1219.2000");
    EXPECT_EQ(dovo::skidbook::FourDecimals(5.5f), "5.5000");
    EXPECT_EQ(dovo::skidbook::FourDecimals(0.0f), "0.0000");
    EXPECT_EQ(dovo::skidbook::FourDecimals(123456.78f), "123456.8000");
    const Comma comma;
    const dovo::win::ScopedLocaleProvider locale(comma);
    EXPECT_EQ(dovo::skidbook::FourDecimals(22.68f), "22,6800");
}

// ---------------------------------------------------------------------------------------------------------------
// The form on a scratch installation: pallet files in the tutor folder, the kernel load, the pallet list as the
// scan fills it, the export file in out/.

class BrowserForm : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        env_.Set("DOVO_HOME", in_.Home().string());
        auto& m = dovo::pallet::Module();
        m.PalletFolder = in_.Tutor().string() + "/";
        m.ModuleScale = 1.0;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        kit_.ExportFile = (in_.Out() / "catalogue.xml").string();
        exporter_.ExchangeFile = (in_.WinDir() / "dvExt.ini").string();
    }
    void TearDown() override { dovo::gk::GkDeleteFile(dovo::pallet::Module().KernelFile); }

    // The usual pallets: a red metric base (colour 255) and an inch base of the default colour.
    void AddPallets() {
        in_.AddFile("EURO.PA4", PalletFileBytes(2, "Euro pallet", 0, 1200, 800, 144, 25, 255));
        in_.AddFile("gma.pa4", PalletFileBytes(-2, "GMA 48x40", 1, 48, 40, 5.5, 45.5));
    }
    void Scan() {
        dovo::skidbook::ScanPalletFiles(exporter_);
        ASSERT_FALSE(kit_.ErrorFlag);
    }

    dovo::pallet::ScopedModuleState module_state_;
    dovo::skidbook::test::Installation in_;
    dovo::exportkit::ExportKit kit_{"skidbook.log"};
    dovo::skidbook::Exporter exporter_{kit_};
    dovo::test_support::EnvGuard env_;
};

struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long marked = 0;  // pixels that are not background
    long red = 0;     // pixels of a clearly red colour
};

Extent Measure(const QImage& image) {
    Extent e;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 235 || c.green() < 235 || c.blue() < 235) {
                ++e.marked;
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
            if (c.red() > 120 && c.green() < 70 && c.blue() < 70) {
                ++e.red;
            }
        }
    }
    return e;
}

TEST_F(BrowserForm, LoadDrawsOnePictureOfEachPalletCentredOnWhite) {
    AddPallets();
    Scan();
    frmPalletBrowse form(exporter_);
    form.Form_Load();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(exporter_.JpegUnits, 0);
    EXPECT_EQ(exporter_.JpegWidth, 394);
    EXPECT_EQ(exporter_.JpegHeight, 394);
    EXPECT_EQ(form.ExportFolder, in_.Out().string() + "/");

    for (const char* name : {"EURO.jpg", "gma.jpg"}) {
        SCOPED_TRACE(name);
        const QImage image(QString::fromStdString((in_.Out() / name).string()));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(394, 394));
        EXPECT_FALSE(image.isGrayscale());
        for (const QPoint corner : {QPoint(0, 0), QPoint(393, 0), QPoint(0, 393), QPoint(393, 393)}) {
            const QColor c = image.pixelColor(corner);
            EXPECT_GT(c.red() + c.green() + c.blue(), 3 * 245) << "background at the corners is white";
        }
        const Extent e = Measure(image);
        EXPECT_GT(e.marked, 394L * 394 / 8) << "the pallet fills a good part of the picture";
        EXPECT_GT(e.left, 0);
        EXPECT_GT(e.top, 0);
        EXPECT_LT(e.right, 393);
        EXPECT_LT(e.bottom, 393);
        EXPECT_GT(e.right - e.left, 394 * 7 / 10) << "fitted to the picture";
        EXPECT_NEAR((e.left + e.right) / 2.0, 197, 394 * 0.1) << "centred";
        EXPECT_NEAR((e.top + e.bottom) / 2.0, 197, 394 * 0.1) << "centred";
        if (std::string(name) == "EURO.jpg") {
            EXPECT_GT(e.red, e.marked / 2) << "drawn in the file's own colour";
        } else {
            EXPECT_EQ(e.red, 0);
        }
    }
    // Nothing else is written beside the export file.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(in_.Out())) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

TEST_F(BrowserForm, InchSettingsGiveTheirSize) {
    AddPallets();
    Scan();
    WriteAll(exporter_.ExchangeFile, "[SkidbookUtility]\r\nunits=1\r\nWidth=3\r\nHeight=2\r\n");
    frmPalletBrowse form(exporter_);
    form.Form_Load();
    EXPECT_EQ(exporter_.JpegUnits, 1);
    const QImage image(QString::fromStdString((in_.Out() / "EURO.jpg").string()));
    EXPECT_EQ(image.size(), QSize(300, 200));
}

TEST_F(BrowserForm, EmptyListMakesNoPicture) {
    frmPalletBrowse form(exporter_);
    form.Form_Load();
    EXPECT_TRUE(fs::is_empty(in_.Out()));
}

TEST_F(BrowserForm, TwoHundredFiftySixColoursGiveGreyPictures) {
    AddPallets();
    Scan();
    const fs::path settings = in_.Root() / "user.ini";
    WriteAll(settings, "[Main-Viewer]\r\n256Colours=1\r\n");
    dovo::pallet::Module().UserIniFile = settings.string();
    EXPECT_EQ(dovo::skidbook::Use256Colours(), 1);
    EXPECT_EQ(dovo::skidbook::PictureBits(), 8);
    frmPalletBrowse form(exporter_);
    form.Form_Load();
    const QImage image(QString::fromStdString((in_.Out() / "EURO.jpg").string()));
    EXPECT_TRUE(image.isGrayscale());
    dovo::pallet::Module().UserIniFile.clear();
    EXPECT_EQ(dovo::skidbook::PictureBits(), 24);
}

// A file whose board table the kernel cannot read still gets a picture: a box outer takes its place.
TEST_F(BrowserForm, UnbuildablePalletGetsABoxInItsPlace) {
    AddPallets();
    const std::string good = PalletFileBytes(2, "Damaged table", 0, 1200, 1000, 150, 20);
    in_.AddFile("zz_table.pa4", good.substr(0, good.find("\r\n", good.find("\r\n", 400) + 2)));
    Scan();
    frmPalletBrowse form(exporter_);
    form.Form_Load();
    const QImage image(QString::fromStdString((in_.Out() / "zz_table.jpg").string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(Measure(image).marked, 394L * 394 / 10);
}

// A pallet file that is gone or too short by the time its picture is drawn leaves the load handler with the error;
// the pictures drawn before it remain.
TEST_F(BrowserForm, MissingOrShortFileLeavesTheLoadHandler) {
    AddPallets();
    Scan();
    struct Case {
        const char* name;
        std::function<void()> damage;
        int number;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(in_.Tutor() / "gma.pa4"); }, dovo::win::kFileNotFound},
        {"too short", [&] { WriteAll(in_.Tutor() / "gma.pa4", "   -2\r\n"); }, dovo::win::kInputPastEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddPallets();
        fs::remove(in_.Out() / "EURO.jpg");
        c.damage();
        frmPalletBrowse form(exporter_);
        try {
            form.Form_Load();
            ADD_FAILURE() << "the load handler should fail";
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, c.number) << e.description;
        }
        EXPECT_TRUE(fs::exists(in_.Out() / "EURO.jpg"));
        EXPECT_FALSE(fs::exists(in_.Out() / "gma.jpg"));
    }
}

TEST_F(BrowserForm, ShowPalletAndPaging) {
    AddPallets();
    Scan();
    frmPalletBrowse form(exporter_);
    EXPECT_EQ(form.windowTitle(), "Pallet base Style Browser");
    EXPECT_EQ(Text(form, "lblXofY"), "1 of 100");

    form.ShowPallet(1);
    EXPECT_EQ(Text(form, "lblUnits"), "mm/kg");
    EXPECT_EQ(Text(form, "lblName"), "EURO.PA4");
    EXPECT_EQ(Text(form, "lblProductName"), "Euro pallet");
    EXPECT_EQ(Text(form, "panLength"), "Length (mm)");
    EXPECT_EQ(Text(form, "lblLength"), "1200.0000");
    EXPECT_EQ(Text(form, "panHeight"), "Height (mm)");
    EXPECT_EQ(Text(form, "lblHeight"), "144.0000");
    EXPECT_EQ(Text(form, "panWeight"), "Weight (kg)");
    EXPECT_EQ(Text(form, "lblWeight"), "25.0000");
    EXPECT_EQ(Text(form, "panSolid"), "Non Solid Deck");
    EXPECT_EQ(Text(form, "lblXofY"), "1 of 2");
    EXPECT_EQ(form.CurrentIndex, 1);

    Button(form, "cmdNext")->click();  // the button runs its handler
    EXPECT_EQ(Text(form, "lblUnits"), "in/lb");
    EXPECT_EQ(Text(form, "panWidth"), "Width (in)");
    EXPECT_EQ(Text(form, "lblWidth"), "40.0000");
    EXPECT_EQ(Text(form, "panWeight"), "Weight (lb)");
    EXPECT_EQ(Text(form, "lblWeight"), "45.5000");
    EXPECT_EQ(Text(form, "lblXofY"), "2 of 2");
    EXPECT_FALSE(Button(form, "cmdNext")->isEnabled());
    EXPECT_TRUE(Button(form, "cmdPrev")->isEnabled());

    form.cmdNext_Click();  // at the end: nothing moves
    EXPECT_EQ(form.CurrentIndex, 2);

    Button(form, "cmdPrev")->click();
    EXPECT_EQ(Text(form, "lblXofY"), "1 of 2");
    EXPECT_FALSE(Button(form, "cmdPrev")->isEnabled());
    EXPECT_TRUE(Button(form, "cmdNext")->isEnabled());
}

// pallet.csv: every field quoted, four decimals, a quote inside a field doubled so a description with a comma and a
// quote stays one field.
TEST_F(BrowserForm, PalletCsvAndItsOverwriteQuestion) {
    AddPallets();
    in_.AddFile("odd.pa4", PalletFileBytes(2, "Crate, 12\" deck", 1, 42.5, 40, 6, 30.25));
    Scan();
    frmPalletBrowse form(exporter_);
    const fs::path csv = in_.Home() / "pallet.csv";
    const std::string expected = ReadAll(fs::path(DOVO_TEST_DATA_DIR) / "skidbook" / "pallet.csv");

    dovo::ui::RecordingHost host;
    dovo::ui::ScopedHost scoped(host);
    form.CmdPallets_Click();
    EXPECT_EQ(ReadAll(csv), expected);
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.Calls()[0].request.text, "pallet.csv successfully written.");
    EXPECT_EQ(host.Calls()[0].request.title, "Pallet Base Browser");
    EXPECT_EQ(host.Calls()[0].request.icon, dovo::ui::MsgIcon::Information);

    // No leaves the old file as it was.
    WriteAll(csv, "old\r\n");
    host.Answer(dovo::ui::MsgAnswer::No);
    form.CmdPallets_Click();
    EXPECT_EQ(ReadAll(csv), "old\r\n");
    ASSERT_EQ(host.Calls().size(), 2u);
    EXPECT_EQ(host.Calls()[1].request.text, "The file Pallet.csv already exists.\r\ndo you want to overwite?");
    EXPECT_EQ(host.Calls()[1].request.title, "Pallet Browser");
    EXPECT_EQ(host.Calls()[1].request.buttons, dovo::ui::MsgButtons::YesNo);
    EXPECT_EQ(host.Calls()[1].request.icon, dovo::ui::MsgIcon::Question);

    // Yes replaces it.
    host.Answer(dovo::ui::MsgAnswer::Yes);
    form.CmdPallets_Click();
    EXPECT_EQ(ReadAll(csv), expected);
    EXPECT_EQ(host.Calls().size(), 4u);
}

}  // namespace
