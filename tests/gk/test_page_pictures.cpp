// What the pictures of a report page may cost: a page of any number of pictures keeps its pictures for later paints
// within a fixed number of bytes, each picture file of a load file is decoded once whatever shows it, and the pictures
// of outers on one page share one budget of solids, cut by the rule one picture follows on its own.
#include "dovo/gk/counters.hpp"
#include "dovo/gk/guards.hpp"
#include "gk_test_util.hpp"
#include "scratch.hpp"

#include <QtGlobal>

#include <gtest/gtest.h>

#include "samples.hpp"
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace dovo::gk;
using dovo::gk::test::Fixture;

namespace {

// The messages Qt gives while it lives (a painter that cannot begin on an image says so and draws nothing).
class QtMessages {
public:
    QtMessages() {
        seen_.clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { seen_.push_back(text.toStdString()); });
    }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;
    const std::vector<std::string>& Seen() const { return seen_; }

private:
    static inline std::vector<std::string> seen_;
    QtMessageHandler previous_ = nullptr;
};

QImage Preview(int32_t report, int32_t page, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    EXPECT_EQ(GkRptOnPreview(report, &p, page), kGkOk);
    return img;
}

QImage Print(int32_t report, int32_t page, int32_t mode, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    EXPECT_EQ(GkRptOnPrint(report, &p, page, mode), kGkOk);
    return img;
}

int CountColour(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// A kernel file that is deleted with everything in it at the end of the scope.
struct KernelFile {
    int32_t file = GkNewFile();
    ~KernelFile() { GkDeleteFile(file); }
};

}  // namespace

// Every page shows the logo, as the sample reports do, and page 2 a second picture twice: each picture file is decoded
// once for the file, however many items and pages show it, at whatever size, on the screen or on paper. A second
// kernel file decodes its own.
TEST(GkPagePictures, EachPictureFileIsDecodedOncePerFile) {
    dovo::gk::test::NeedGui();
    dovo::test_support::ScratchFolder folder("gk_pictures_");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder / "Logo.png")));
    QImage seal(10, 10, QImage::Format_RGB32);
    seal.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(seal.save(QString::fromStdString(folder / "Seal.png")));
    const ScopedPictureFolder guard(folder.path().string());
    constexpr int kPages = 4;
    auto report_of = [&](const KernelFile& f) {
        const int32_t report = GkLoadNewReport(GkFileNewLoad(f.file), 400, 300);
        for (int n = 1; n <= kPages; ++n) {
            const int32_t page = GkRptNewPage(report);
            GkRptPageAddPictureFile(page, {300, 10, 380, 50}, "Logo.png");
            if (n == 2) {
                GkRptPageAddPictureFile(page, {10, 100, 60, 150}, "Seal.png");
                GkRptPageAddPictureFile(page, {100, 100, 150, 150}, "Seal.png");
            }
        }
        return report;
    };
    const KernelFile first, second;
    const int32_t reports[] = {report_of(first), report_of(second)};
    GkResetPictureCounters();
    for (const int32_t report : reports) {
        for (const int32_t zoom : {0, -20}) {
            GkRptSetZoom(report, zoom);
            for (int n = 1; n <= kPages; ++n) {
                const QImage shown = Preview(report, n, 500, 400);
                EXPECT_GT(CountColour(shown, qRgb(0, 0, 255)), 0) << "page " << n;
                Preview(report, n, 500, 400);
            }
        }
        for (int n = 1; n <= kPages; ++n) {
            const QImage printed = Print(report, n, kGkPrintFull, 400, 300);
            EXPECT_GT(CountColour(printed, qRgb(0, 0, 255)), 0) << "page " << n;
            if (n == 2) {
                EXPECT_GT(CountColour(printed, qRgb(255, 0, 0)), 0);
            }
        }
    }
    EXPECT_EQ(GkGetPictureCounters().decodes, 4u);  // two pictures in each of the two files
}

// The sample report with the picture of its first page repeated 10,000 times on that page (as a file that grew by
// mistake might): the page shows, without a painter that failed to begin, and the pictures kept for later paints
// never take more than their bound; the page's solids stay within one budget.
TEST(GkPagePictures, APictureRepeatedTenThousandTimesDrawsInBoundedMemory) {
    dovo::gk::test::NeedGui();
    constexpr int kCopies = 10000;
    const auto samples = dovo::test_support::SampleInstall();
    std::string text = dovo::test_support::ReadAll(samples / "Reports" / "PALLET.DLF");
    const std::size_t at = text.find("<picture ");
    ASSERT_NE(at, std::string::npos);
    const std::size_t line_start = text.rfind('\n', at) + 1;
    const std::size_t line_end = text.find('\n', at) + 1;
    const std::string line = text.substr(line_start, line_end - line_start);
    std::string copies;
    for (int i = 1; i < kCopies; ++i) copies += line;
    text.insert(line_end, copies);
    dovo::test_support::ScratchFolder folder("gk_pictures_");
    const std::string path = folder.Write("MANY.DLF", text);
    const ScopedPictureFolder guard((samples / "Images").string() + "/");
    const KernelFile f;
    ASSERT_EQ(GkFileLoad(f.file, path), kGkOk) << GkFileLoadError();
    const int32_t report = GkLoadGetReport(GkFileGetLoad(f.file, 0), 0);
    int32_t width = 0, height = 0;
    ASSERT_EQ(GkRptGetPageSize(report, width, height), kGkOk);
    GkRptSetZoom(report, 0);
    const QtMessages messages;
    GkResetPictureCounters();
    for (int paint = 0; paint < 2; ++paint) {  // drawn, then as far as kept copied
        const QImage shown = Preview(report, 1, width + 2, height + 2);
        // The picture's box (148, 464)-(646, 1025) holds the pallet load.
        EXPECT_LT(CountColour(shown.copy(148, 464, 498, 561), qRgb(255, 255, 255)), 498 * 561 / 2) << paint;
    }
    const GkPictureCounters counts = GkGetPictureCounters();
    EXPECT_LE(counts.kept_peak, counts.kept_bound);
    EXPECT_LE(counts.solids, 2 * kGkPageSolids);
    EXPECT_EQ(counts.decodes, 1u);  // the logo
    for (const std::string& seen : messages.Seen()) ADD_FAILURE() << seen;
}

// tests/data/gk/tree_8_of_8.dlf: its tree drawn alone is 4,096 boxes (its fourth level of 8 x 8 x 8 x 8). A page of n
// small pictures of it shares that budget: every picture follows the inners as deep as keeps the whole page within
// it (9 pictures: two levels, 9 x 64; 1,000: the tree's top alone, 1,000 boxes). Past 4,096 pictures not even one
// box each fits: the pictures in page order take one box each while the budget lasts, the rest are empty frames.
// The same on the screen, on paper and in draft.
TEST(GkPagePictures, ThePicturesOfAPageShareOneBudgetOfSolids) {
    dovo::gk::test::NeedGui();
    const struct {
        int pictures;
        uint64_t solids;
    } cases[] = {{1, 4096}, {8, 4096}, {9, 576}, {64, 4096}, {65, 520}, {1000, 1000}, {5000, 4096}};
    const struct {
        const char* name;
        bool preview;
        int32_t mode;
    } ways[] = {{"preview", true, kGkPrintFull}, {"print", false, kGkPrintFull}, {"draft", false, kGkPrintDraft}};
    for (const auto& c : cases) {
        const KernelFile f;
        ASSERT_EQ(GkFileLoad(f.file, Fixture("tree_8_of_8.dlf")), kGkOk);
        const int32_t load = GkFileGetLoad(f.file, 0);
        const int32_t tree = GkLoadFindOuterByName(load, "tree");
        const int32_t report = GkLoadGetReport(load, 0);
        const int32_t page = GkRptNewPage(report);
        const int32_t page_no = GkRptGetNumPages(report) - 1;
        const int columns = static_cast<int>(std::ceil(std::sqrt(double(c.pictures))));
        const int cell = 1000 / columns;
        for (int i = 0; i < c.pictures; ++i) {
            const int32_t x = (i % columns) * cell, y = (i / columns) * cell;
            ASSERT_NE(GkRptPageAddOuterPicture(page, {x, y, x + cell, y + cell}, tree), 0);
        }
        for (const auto& way : ways) {
            SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + way.name);
            GkResetPictureCounters();
            const auto start = std::chrono::steady_clock::now();
            if (way.preview) {
                Preview(report, page_no, 1000, 1000);
            } else {
                Print(report, page_no, way.mode, 1000, 1000);
            }
            // A guard against the page taking minutes, not a measure of its speed.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
            EXPECT_EQ(GkGetPictureCounters().solids, c.solids);
        }
    }
}
