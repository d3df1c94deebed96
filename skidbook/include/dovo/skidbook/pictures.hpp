#pragma once
// The pictures of the catalogue: their size from the exchange file, the pallet outer built through dvPA4, the kernel
// drawing it on a white bitmap, and the JPEG file. The browser form drives these; they need Qt Gui only.
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

namespace dovo::skidbook {

// The picture settings of [SkidbookUtility] and the size in pixels they give.
struct PictureSize {
    int16_t units = 0;  // 0 millimetres, anything else inches
    int16_t width = 0;  // pixels
    int16_t height = 0;
};

// units: profile integer, default 0. Inches: Width and Height (default 4) x 100 pixels. Millimetres: Width and
// Height (default 100) x 3.937, rounded half to even (100 mm gives 394). A size that comes out 0 or negative (a key
// that is not a number reads 0) takes the default size of its units. A size beyond 32767 pixels throws
// SuiteError 6 (overflow), as do units beyond the 16-bit range.
PictureSize ReadPictureSize(const std::string& exchange_file);

// [Main-Viewer] 256Colours of the pallet library's UserIniFile, default 0. With no settings file named (skidbook
// never names one) nothing is read and the result is 0.
int16_t Use256Colours();
// 8 bits per pixel when Use256Colours gives 1, else 24.
int PictureBits();

// A new dvPA4 builds entry `index` of the pallet list as pallet number 1; the outer stays in the kernel load.
int32_t BuildPalletOuter(int16_t index);

// Context properties 210 to 213: the view rectangle in pixels.
void SetViewRect(int32_t context, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// The bitmap that is drawn and saved (the imaging control of the form): a white picture of the given size and depth
// that the kernel draws into.
class PictureBitmap {
public:
    // An empty bitmap of the size; bits 8 (grey levels) or 24.
    void Create(int width, int height, int bits);
    // Fill with one colour (red + 256 green + 65536 blue).
    void Fill(uint32_t colour);
    // Draw the kernel load's context into the bitmap; the kernel status is returned.
    int32_t DrawLoad(int32_t load, int32_t context);
    // Save as JPEG: written beside the target and renamed into place, under exactly the file name given (the folder
    // found ignoring case). Throws SuiteError 75 when it cannot be written.
    void SaveJpeg(const std::string& path, int bits) const;

    const QImage& Image() const;

private:
    mutable QImage image_;
    mutable bool black_pending_ = false;  // Create's black fill, not made yet
};

// The JPEG bytes of an image at the given depth (8: grey levels, else colour). Throws SuiteError 75 when the
// encoder fails.
std::string JpegBytes(const QImage& image, int bits);

// The picture file of a pallet file: the name without its last three characters, then "jpg" (EURO.PA4: EURO.jpg).
std::string JpegName(const std::string& pa4_name);

// The picture of every entry 0 to PalletCount - 1 of the pallet list: one UTF-8 name each, the same in the export
// folder and in the catalogue. The JpegName of the entry's name as the folder holds it (a name that is not UTF-8
// read as Windows-1252), with the characters XML cannot hold written as the catalogue writes them. Names are kept
// apart ignoring case, as the suite's folders may be: a name equal ignoring case to one given before it (or to
// the catalogue's own, other_name) gets "_2" before its ".jpg", or "_3" and so on, the first that is still free.
// A name is cut before its ".jpg" (and suffix) where it would pass 255 bytes.
std::vector<std::string> PictureNames(const std::string& other_name);

// A measure with four decimals and the regional decimal sign (pattern "0.0000"), from its single-precision value.
std::string FourDecimals(float value);

}  // namespace dovo::skidbook
