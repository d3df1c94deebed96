// The sample load files with reports: the builder makes them again byte for byte from the sample pallets, and each
// shows the viewer what it is meant to (markers, reports, pages), every page painting.
#include "dovo/gk/guards.hpp"
#include "gk_test_util.hpp"
#include "run_program.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include "samples.hpp"
#include <filesystem>

using namespace dovo::gk;
namespace fs = std::filesystem;

namespace {

const std::string kSamples = dovo::test_support::SampleInstall().string();
const char* const kFiles[] = {"PALLET.DLF", "TRUCK.DLF", "DPONLY.DLF", "NOMARK.DLF", "REPORT50.DLF"};

}  // namespace

TEST(GkSampleReports, TheBuilderMakesTheBundledSamplesAgain) {
    dovo::gk::test::NeedGui();
    dovo::test_support::ScratchFolder install("gk_samples_");
    fs::copy(kSamples + "/Tutor", install.path() / "Tutor");
    ASSERT_EQ(dovo::test_support::RunProgram(MAKE_SAMPLE_REPORTS_EXE, {install.path().string()}), 0);
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const std::string made = dovo::test_support::ReadAll(install.path() / "Reports" / name);
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == dovo::test_support::ReadAll(kSamples + "/Reports/" + name))
            << "run tools/make_sample_reports";
    }
    // The picture file compared by its pixels: PNG bytes may differ between library versions.
    const QImage made(QString::fromStdString((install.path() / "Images" / "dvlogo.png").string()));
    const QImage bundled(QString::fromStdString(kSamples + "/Images/dvlogo.png"));
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made.convertToFormat(QImage::Format_ARGB32), bundled.convertToFormat(QImage::Format_ARGB32));
}

TEST(GkSampleReports, EachSampleShowsTheViewerWhatItIsFor) {
    dovo::gk::test::NeedGui();
    const ScopedPictureFolder pictures(kSamples + "/Images/");
    struct Case {
        const char* file;
        bool data, dp;               // markers dvViewerData and dvViewerDP (property 5005)
        std::vector<int32_t> pages;  // GkRptGetNumPages of each report
    };
    const Case cases[] = {{"PALLET.DLF", true, false, {8}},
                          {"TRUCK.DLF", true, false, {4, 4}},
                          {"DPONLY.DLF", false, true, {4}},
                          {"NOMARK.DLF", false, false, {4}},
                          {"REPORT50.DLF", true, false, {51}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int32_t file = GkNewFile();
        ASSERT_EQ(GkFileLoad(file, kSamples + "/Reports/" + c.file), kGkOk);
        const int32_t load = GkFileGetLoad(file, 0);
        EXPECT_EQ(GkLoadFindOuterByString(load, "dvViewerData", prop::kOuterName) != 0, c.data);
        EXPECT_EQ(GkLoadFindOuterByString(load, "dvViewerDP", prop::kOuterName) != 0, c.dp);
        ASSERT_EQ(GkLoadGetNumReports(load), static_cast<int32_t>(c.pages.size()));
        for (int32_t r = 0; r < GkLoadGetNumReports(load); ++r) {
            const int32_t report = GkLoadGetReport(load, r);
            EXPECT_EQ(GkRptGetNumPages(report), c.pages[size_t(r)]);
            // Every shown page paints at 25%, as the review window asks, and holds more than its paper.
            GkRptSetZoom(report, -60);
            for (int32_t n = 1; n < GkRptGetNumPages(report); ++n) {
                QImage img(300, 300, QImage::Format_RGB32);
                img.fill(Qt::black);
                {
                    QPainter p(&img);
                    ASSERT_EQ(GkRptOnPreview(report, &p, n), kGkOk) << n;
                }
                int inked = 0;
                for (int y = 30; y < 190; ++y)
                    for (int x = 10; x < 190; ++x) inked += img.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
                EXPECT_GT(inked, 100) << "page " << n;
            }
        }
        GkDeleteFile(file);
    }
}
