// The pictures as a person sees them: each sample pallet drawn at the default size is compared pixel by pixel with
// its reference picture, drawn with every polygon antialiased (tests/data/skidbook/pictures). The cheaper drawing
// may differ only where a person cannot tell: along the edges, by little, and the picture as a whole almost not.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/skidbook/browse.hpp"
#include "dovo/skidbook/browser_form.hpp"
#include "dovo/skidbook/pictures.hpp"
#include "qt_app.hpp"
#include "samples.hpp"
#include "scratch.hpp"

namespace {

namespace fs = std::filesystem;

struct Difference {
    double mean = 0;          // mean absolute difference per channel, levels of 255
    int largest = 0;          // largest channel difference
    int off_edge_pixels = 0;  // pixels differing by more than 24 levels with no edge within one pixel
};

// An edge pixel: its reference differs from a neighbour by more than a few levels.
bool NearEdge(const QImage& reference, int x, int y) {
    const QRgb c = reference.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= reference.width() || ny >= reference.height()) {
                continue;
            }
            const QRgb n = reference.pixel(nx, ny);
            if (std::abs(qRed(c) - qRed(n)) + std::abs(qGreen(c) - qGreen(n)) + std::abs(qBlue(c) - qBlue(n)) > 12) {
                return true;
            }
        }
    }
    return false;
}

Difference Compare(const QImage& picture, const QImage& reference) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int diff[] = {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))};
            const int most = std::max({diff[0], diff[1], diff[2]});
            sum += diff[0] + diff[1] + diff[2];
            d.largest = std::max(d.largest, most);
            if (most > 24 && !NearEdge(reference, x, y)) {
                ++d.off_edge_pixels;
            }
        }
    }
    d.mean = sum / (3.0 * reference.width() * reference.height());
    return d;
}

class PictureLook : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::skidbook::test::App();
        auto& m = dovo::pallet::Module();
        m.PalletFolder = dovo::test_support::SampleTutor().string() + "/";
        m.ModuleScale = 1.0;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        kit_.ExportFile = (scratch_.path() / "catalogue.xml").string();
        exporter_.ExchangeFile = (scratch_.path() / "none.ini").string();
        dovo::skidbook::ScanPalletFiles(exporter_);
    }
    void TearDown() override {
        dovo::gk::GkDeleteFile(dovo::pallet::Module().KernelFile);
        dovo::pallet::ResetModuleState();
    }

    dovo::test_support::ScratchFolder scratch_;
    dovo::exportkit::ExportKit kit_{"skidbook.log"};
    dovo::skidbook::Exporter exporter_{kit_};
};

TEST_F(PictureLook, EverySamplePalletLooksAsItsReference) {
    const auto& m = dovo::pallet::Module();
    ASSERT_GT(m.PalletCount, 0);
    dovo::skidbook::frmPalletBrowse form(exporter_);
    form.Form_Load();  // the size and the folder; every picture once
    const char* write_to = std::getenv("DOVO_WRITE_REFERENCE_PICTURES");
    for (int16_t i = 0; i < m.PalletCount; ++i) {
        form.CurrentIndex = i;
        form.DrawPallet();
        const QImage picture = form.LeadExport.Image().convertToFormat(QImage::Format_RGB32);
        const std::string name = m.PalletList[static_cast<std::size_t>(i)].Name;
        const std::string png = name.substr(0, name.size() - 3) + "png";
        if (write_to != nullptr) {
            picture.save(QString::fromStdString(std::string(write_to) + "/" + png), "PNG");
            continue;
        }
        const QImage reference(QString::fromStdString(std::string(DOVO_TEST_DATA_DIR) + "/skidbook/pictures/" + png));
        ASSERT_FALSE(reference.isNull()) << png;
        ASSERT_EQ(picture.size(), reference.size()) << png;
        const Difference d = Compare(picture, reference.convertToFormat(QImage::Format_RGB32));
        EXPECT_LT(d.mean, 0.5) << png;
        EXPECT_EQ(d.off_edge_pixels, 0) << png;
        EXPECT_LE(d.largest, 48) << png;
    }
}

TEST_F(PictureLook, TheJpegOfThe32BitPictureIsTheJpegOfItsColourBytes) {
    // The writer takes the 32-bit picture without a converted copy; the file is the one a copy in 8-bit red, green
    // and blue gives.
    const auto& m = dovo::pallet::Module();
    dovo::skidbook::frmPalletBrowse form(exporter_);
    form.Form_Load();
    for (int16_t i = 0; i < m.PalletCount; ++i) {
        form.CurrentIndex = i;
        form.DrawPallet();
        const QImage& picture = form.LeadExport.Image();
        ASSERT_EQ(picture.format(), QImage::Format_RGB32);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        ASSERT_TRUE(writer.write(picture.convertToFormat(QImage::Format_RGB888)));
        EXPECT_EQ(dovo::skidbook::JpegBytes(picture, 24), expected) << i;
    }
}

TEST(PictureBitmapTest, ANewBitmapIsBlackUntilFilled) {
    dovo::skidbook::test::App();
    dovo::skidbook::PictureBitmap bitmap;
    bitmap.Create(4, 3, 24);
    EXPECT_EQ(bitmap.Image().pixel(3, 2), qRgb(0, 0, 0));
    bitmap.Fill(0x0000FF);  // red
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(255, 0, 0));
    bitmap.Create(2, 2, 24);
    bitmap.Fill(0xFFFFFF);
    EXPECT_EQ(bitmap.Image().pixel(1, 1), qRgb(255, 255, 255));
}

}  // namespace
