#include "dovo/skidbook/pictures.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <QPainter>

#include <jpeglib.h>  // after <cstddef> and <cstdio>: it uses size_t and FILE without declaring them

#include "dovo/exportkit/environment.hpp"
#include "dovo/exportkit/xml_outline.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"

namespace dovo::skidbook {

namespace {

using dovo::pallet_file::kCmPerInch;
using dovo::win::SuiteError;

const char* const kSettingsSection = "SkidbookUtility";
constexpr int kInchDefault = 4;  // inches
constexpr int kPixelsPerInch = 100;
constexpr int kMillimetreDefault = 100;
constexpr double kPixelsPerMillimetre = 3.937;
// The JPEG quality the pictures are saved with: high, as the catalogue's pictures are looked at closely.
constexpr int kJpegQuality = 90;

constexpr std::size_t kMaxNameBytes = 255;  // the longest file name the folders take

// The text cut to at most max bytes, never inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, std::size_t max) {
    if (text.size() <= max) {
        return text;
    }
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

[[noreturn]] void ThrowOverflow() {
    throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
}

int16_t ToInteger16(double value) {
    return dovo::win::CInt(value);  // rounds half to even; beyond 16 bits it throws overflow
}

int16_t PixelSize(const std::string& key, int16_t units, const std::string& exchange_file) {
    if (units != 0) {
        const long long inches = dovo::win::GetProfileInt(kSettingsSection, key, kInchDefault, exchange_file);
        long long pixels = inches * kPixelsPerInch;
        if (pixels > std::numeric_limits<int16_t>::max() || pixels < std::numeric_limits<int16_t>::min()) {
            ThrowOverflow();
        }
        if (pixels <= 0) {
            pixels = kInchDefault * kPixelsPerInch;
        }
        return static_cast<int16_t>(pixels);
    }
    const int millimetres = dovo::win::GetProfileInt(kSettingsSection, key, kMillimetreDefault, exchange_file);
    int16_t pixels = ToInteger16(millimetres * kPixelsPerMillimetre);
    if (pixels <= 0) {
        pixels = ToInteger16(kMillimetreDefault * kPixelsPerMillimetre);
    }
    return pixels;
}

// ---- JPEG encoding ----
// The pictures are encoded with libjpeg in the settings Qt's JPEG writer uses (its defaults at the pictures' quality
// with baseline tables, no optimised Huffman tables, not progressive, the density of the image, no comment), so
// the files are the same bytes; libjpeg reads the 32-bit rows as they lie in memory, where Qt's writer copies each
// row to 8-bit red, green and blue first.

#if !defined(JCS_EXTENSIONS)
#error "the JPEG library must read 32-bit rows (libjpeg-turbo's extended colour spaces)"
#endif
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kQRgbSpace = JCS_EXT_BGRX;  // 0xffRRGGBB in memory: blue, green, red, unused
#else
constexpr J_COLOR_SPACE kQRgbSpace = JCS_EXT_XRGB;
#endif

struct JpegSource {
    QImage image;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
};

struct JpegOutput {
    unsigned char* buffer = nullptr;  // malloc'ed by libjpeg
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

struct JpegFailure {
    jpeg_error_mgr manager;  // first member: libjpeg hands its address back
    std::jmp_buf jump;
    char* message;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* failure = reinterpret_cast<JpegFailure*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, failure->message);
    std::longjmp(failure->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}  // warnings change nothing in the file

// The density Qt's writer records: dots per inch when the image's dots per metre are nearer whole inches than whole
// centimetres, else dots per centimetre.
void SetDensity(jpeg_compress_struct& cinfo, const QImage& image) {
    const double x = image.dotsPerMeterX();
    const double y = image.dotsPerMeterY();
    const double diff_inch = std::abs(x * kCmPerInch / 100. - qRound(x * kCmPerInch / 100.)) +
                             std::abs(y * kCmPerInch / 100. - qRound(y * kCmPerInch / 100.));
    const double diff_cm = (std::abs(x / 100. - qRound(x / 100.)) + std::abs(y / 100. - qRound(y / 100.))) * kCmPerInch;
    if (diff_inch < diff_cm) {
        cinfo.density_unit = 1;
        cinfo.X_density = static_cast<UINT16>(qRound(x * kCmPerInch / 100.));
        cinfo.Y_density = static_cast<UINT16>(qRound(y * kCmPerInch / 100.));
    } else {
        cinfo.density_unit = 2;
        cinfo.X_density = static_cast<UINT16>((image.dotsPerMeterX() + 50) / 100);
        cinfo.Y_density = static_cast<UINT16>((image.dotsPerMeterY() + 50) / 100);
    }
}

// libjpeg reports a failure by a long jump: nothing between here and libjpeg owns anything to destroy, and the
// output buffer is freed on the way out.
bool Compress(const JpegSource& source, JSAMPROW* rows, JpegOutput& output) {
    jpeg_compress_struct cinfo{};
    JpegFailure failure{};
    failure.message = output.message;
    cinfo.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = OnJpegError;
    failure.manager.output_message = OnJpegMessage;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        std::free(output.buffer);
        output.buffer = nullptr;
        output.size = 0;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &output.buffer, &output.size);
    cinfo.image_width = static_cast<JDIMENSION>(source.image.width());
    cinfo.image_height = static_cast<JDIMENSION>(source.image.height());
    cinfo.input_components = source.components;
    cinfo.in_color_space = source.space;
    jpeg_set_defaults(&cinfo);
    SetDensity(cinfo, source.image);
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        jpeg_write_scanlines(&cinfo, rows + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

PictureSize ReadPictureSize(const std::string& exchange_file) {
    PictureSize size;
    const long long units = dovo::win::GetProfileInt(kSettingsSection, "units", 0, exchange_file);
    if (units > std::numeric_limits<int16_t>::max() || units < std::numeric_limits<int16_t>::min()) {
        ThrowOverflow();
    }
    size.units = static_cast<int16_t>(units);
    size.width = PixelSize("Width", size.units, exchange_file);
    size.height = PixelSize("Height", size.units, exchange_file);
    return size;
}

int16_t Use256Colours() {
    const std::string& settings = dovo::pallet::Module().UserIniFile;
    if (settings.empty()) {
        return 0;
    }
    const int value = dovo::win::GetProfileInt("Main-Viewer", "256Colours", 0, settings);
    return static_cast<int16_t>(value);
}

int PictureBits() { return Use256Colours() == 1 ? 8 : 24; }

int32_t BuildPalletOuter(int16_t index) {
    const auto& list = dovo::pallet::Module().PalletList;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw SuiteError(dovo::win::kSubscriptOutOfRange, dovo::win::ErrorDescription(dovo::win::kSubscriptOutOfRange));
    }
    const dovo::pallet::PalletEntry& entry = list[static_cast<std::size_t>(index)];
    dovo::pallet::dvPA4 pallet;
    pallet.SetODimX(entry.Length);
    pallet.SetODimY(entry.Width);
    pallet.SetODimZ(entry.Height);
    pallet.SetWeight(entry.Weight);
    pallet.SetPalletIndex(index);
    pallet.SetPalletNo(1);
    pallet.SetIsTruck(false);
    return pallet.CreatePallet();
}

void SetViewRect(int32_t context, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    auto& module = dovo::pallet::Module();
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kViewLeft, x0));
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kViewTop, y0));
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kViewRight, x1));
    module.LastKernelResult = static_cast<int16_t>(dovo::gk::GkSetShort(context, dovo::gk::prop::kViewBottom, y1));
}

void PictureBitmap::Create(int width, int height, int bits) {
    if (width <= 0 || height <= 0) {
        throw SuiteError(dovo::win::kInvalidArgument, "Invalid picture size");
    }
    // The kernel draws in colour; an 8-bit picture is reduced to grey levels when it is saved.
    (void)bits;
    // The picture before, when it has the size, is taken again: a new one would be fresh memory, page by page, for
    // every picture of a run.
    if (image_.width() != width || image_.height() != height || image_.format() != QImage::Format_RGB32) {
        image_ = QImage(width, height, QImage::Format_RGB32);
    }
    if (image_.isNull()) {
        throw SuiteError(dovo::win::kOutOfMemory, dovo::win::ErrorDescription(dovo::win::kOutOfMemory));
    }
    // A new bitmap is black; the fill waits, as the picture step fills it white at once.
    black_pending_ = true;
}

void PictureBitmap::Fill(uint32_t colour) {
    image_.fill(dovo::ui::ColorFromRgb(colour));
    black_pending_ = false;
}

const QImage& PictureBitmap::Image() const {
    if (black_pending_) {
        image_.fill(Qt::black);
        black_pending_ = false;
    }
    return image_;
}

int32_t PictureBitmap::DrawLoad(int32_t load, int32_t context) {
    Image();
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int32_t status = dovo::gk::GkLoadDraw(load, context, &painter, 0);
    painter.end();
    return status;
}

std::string JpegBytes(const QImage& image, int bits) {
    // A grey picture is its grey levels; a 32-bit picture goes to the encoder row by row as it lies in memory; any
    // other format is first made 8-bit red, green and blue.
    JpegSource source;
    if (bits == 8) {
        source.image = image.convertToFormat(QImage::Format_Grayscale8);
        source.space = JCS_GRAYSCALE;
        source.components = 1;
    } else if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
               image.format() == QImage::Format_ARGB32_Premultiplied) {
        source.image = image;
        source.space = kQRgbSpace;
        source.components = 4;
    } else {
        source.image = image.convertToFormat(QImage::Format_RGB888);
        source.space = JCS_RGB;
        source.components = 3;
    }
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(source.image.height()));
    for (int y = 0; y < source.image.height(); ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(source.image.constScanLine(y));
    }
    JpegOutput output;
    if (!Compress(source, rows.data(), output)) {
        throw SuiteError(dovo::win::kPathFileAccess, std::string("Path/File access error (") + output.message + ")");
    }
    std::string bytes(reinterpret_cast<const char*>(output.buffer), output.size);
    std::free(output.buffer);
    return bytes;
}

void PictureBitmap::SaveJpeg(const std::string& path, int bits) const {
    const std::string bytes = JpegBytes(Image(), bits);
    // The catalogue names the picture by this very name: a file of an earlier run whose name differs only in case is
    // not taken for it.
    if (!dovo::win::WriteFileAtomicAt(dovo::win::ResolveFolderKeepName(path), bytes)) {
        dovo::win::ThrowWriteError(dovo::win::LastWriteError(), path);
    }
}

std::string JpegName(const std::string& pa4_name) {
    return pa4_name.substr(0, pa4_name.size() >= 3 ? pa4_name.size() - 3 : 0) + "jpg";
}

std::vector<std::string> PictureNames(const std::string& other_name) {
    const auto& module = dovo::pallet::Module();
    const std::size_t count =
        std::min(module.PalletList.size(), static_cast<std::size_t>(std::max<int>(0, module.PalletCount)));
    std::vector<std::string> names;
    names.reserve(count);
    std::unordered_set<std::string> taken;             // lower case
    std::unordered_map<std::string, int> next_number;  // lower-case stem: the next suffix number to try
    if (!other_name.empty()) {
        taken.insert(dovo::win::ToLowerAscii(other_name));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string natural =
            dovo::exportkit::XmlSafeText(dovo::exportkit::FileNameToUtf8(JpegName(module.PalletList[i].Name)));
        const std::size_t tail_at = natural.size() >= 4 && natural.compare(natural.size() - 4, 4, ".jpg") == 0
                                        ? natural.size() - 4
                                        : natural.size() - std::min<std::size_t>(3, natural.size());
        const std::string stem = natural.substr(0, tail_at);
        const std::string tail = natural.substr(tail_at);
        std::string name = CutUtf8(stem, kMaxNameBytes - tail.size()) + tail;
        if (!taken.insert(dovo::win::ToLowerAscii(name)).second) {
            int& n = next_number[dovo::win::ToLowerAscii(stem)];
            n = std::max(n, 2);
            for (;; ++n) {
                const std::string suffix = "_" + std::to_string(n) + tail;
                name = CutUtf8(stem, kMaxNameBytes - suffix.size()) + suffix;
                if (taken.insert(dovo::win::ToLowerAscii(name)).second) {
                    ++n;
                    break;
                }
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::string FourDecimals(float value) {
    // The single's own digits (7 significant) first, so 1219.2 gives 1219.2000 and not 1219.1999.
    char shortest[64];
    const auto r1 = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::general, 7);
    double exact = 0;
    std::from_chars(shortest, r1.ptr, exact);
    char text[64];
    const auto r2 = std::to_chars(text, text + sizeof text, exact, std::chars_format::fixed, 4);
    std::string result(text, r2.ptr);
    if (result.rfind("-0.0000", 0) == 0 && result.size() == 7) {
        result.erase(0, 1);
    }
    const char decimal = dovo::win::CurrentLocale().Signs().decimal;
    for (char& c : result) {
        if (c == '.') {
            c = decimal;
        }
    }
    return result;
}

}  // namespace dovo::skidbook
