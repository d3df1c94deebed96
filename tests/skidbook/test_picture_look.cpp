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

// The file Qt's JPEG writer makes of an image at the pictures' quality.
std::string QtJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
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

TEST_F(PictureLook, TheJpegIsTheFileQtsWriterMakesOfThePicture) {
    // The encoder reads the 32-bit picture as it lies in memory; the file must be, byte for byte, the one Qt's JPEG
    // writer makes of the picture's colour bytes (or of its grey levels for an 8-bit picture), and every format a
    // picture may come in gives the same file.
    const auto& m = dovo::pallet::Module();
    dovo::skidbook::frmPalletBrowse form(exporter_);
    form.Form_Load();
    struct Case {
        int bits;
        QImage::Format qt_source;  // what Qt's writer is given
    };
    const Case cases[] = {{24, QImage::Format_RGB888}, {8, QImage::Format_Grayscale8}};
    for (int16_t i = 0; i < m.PalletCount; ++i) {
        form.CurrentIndex = i;
        form.DrawPallet();
        const QImage& picture = form.LeadExport.Image();
        ASSERT_EQ(picture.format(), QImage::Format_RGB32);
        for (const Case& c : cases) {
            EXPECT_EQ(dovo::skidbook::JpegBytes(picture, c.bits), QtJpeg(picture.convertToFormat(c.qt_source)))
                << i << " " << c.bits;
        }
        if (i == 0) {
            // The density is the image's own: whole dots per centimetre are written as such, as Qt does.
            QImage per_cm = picture.copy();
            per_cm.setDotsPerMeterX(4000);
            per_cm.setDotsPerMeterY(6000);
            EXPECT_EQ(dovo::skidbook::JpegBytes(per_cm, 24), QtJpeg(per_cm.convertToFormat(QImage::Format_RGB888)));
            const std::string file = dovo::skidbook::JpegBytes(picture, 24);
            for (QImage::Format other : {QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGBX8888}) {
                EXPECT_EQ(dovo::skidbook::JpegBytes(picture.convertToFormat(other), 24), file) << other;
            }
        }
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
