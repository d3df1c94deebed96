// The kernel's load files as the report viewer shows them: any bytes load whole or not at all, and every page of
// every report of a file that loads is drawn into a small image, in preview fitted to the image (as the viewer shows
// a page) and printed (pictures drawn afresh, as on paper). No page may cost more than a bounded time and memory,
// whatever its pictures' outers place and however many pictures it holds (./dev fuzz stops an input at 10 s or 2 GB):
// each drawing of a page is made of at most the page's budget of solids, and the pictures kept for later paints stay
// within their bound.
#include <QImage>
#include <QPainter>
#include <string>

#include "dovo/gk/counters.hpp"
#include "dovo/gk/gk.hpp"
#include "fuzz_gui.hpp"
#include "fuzz_support.hpp"

using namespace dovo::gk;

namespace {

// A page fitted into an image of this size, about the shape of an A4 page.
constexpr int kWidth = 96, kHeight = 136;
constexpr int32_t kFitZoom = -100;  // below -60: the page fitted into the display rectangle

void DrawEveryPage(int32_t report) {
    GkRptSetDisplayRect(report, 0, 0, kWidth, kHeight);
    GkRptSetZoom(report, kFitZoom);
    GkRptSetPageOrg(report, 0, 0);
    const int32_t pages = GkRptGetNumPages(report);
    DOVO_FUZZ_CHECK(pages >= 1 && pages <= kGkMaxPages, "a report read holds 1 to 9999 pages");
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int32_t page = 0; page < pages; ++page) {
        image.fill(Qt::white);
        QPainter painter(&image);
        GkResetPictureCounters();
        DOVO_FUZZ_CHECK(GkRptOnPreview(report, &painter, page) == kGkOk, "every page of a report read previews");
        DOVO_FUZZ_CHECK(GkGetPictureCounters().solids <= kGkPageSolids, "a page previews within its solids");
        GkResetPictureCounters();
        DOVO_FUZZ_CHECK(GkRptOnPrint(report, &painter, page, kGkPrintFull) == kGkOk,
                        "every page of a report read prints");
        DOVO_FUZZ_CHECK(GkGetPictureCounters().solids <= kGkPageSolids, "a page prints within its solids");
        const GkPictureCounters counts = GkGetPictureCounters();
        DOVO_FUZZ_CHECK(counts.kept_peak <= counts.kept_bound, "the kept pictures stay within their bound");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dovo::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("input.dlf", std::string_view(reinterpret_cast<const char*>(data), size));
    const int32_t file = GkNewFile();
    if (GkFileLoad(file, input) == kGkOk) {
        for (int32_t i = 0, load; (load = GkFileGetLoad(file, i)) != 0; ++i) {
            const int32_t reports = GkLoadGetNumReports(load);
            for (int32_t r = 0; r < reports; ++r) DrawEveryPage(GkLoadGetReport(load, r));
        }
    }
    GkDeleteFile(file);
    return 0;
}
