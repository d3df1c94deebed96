// The kernel's pallet outers: any bytes as a pallet file, at any scale, build an outer or nothing, and what is built
// draws without harm.
#include <QImage>
#include <QPainter>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/properties.hpp"
#include "fuzz_support.hpp"

using namespace dovo::gk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const int32_t scale = static_cast<int32_t>(in.Word()) - 4;
    const std::string path = dovo::fuzz::WriteScratch("fuzz.pa4", in.Rest());
    const int32_t file = GkNewFile();
    const int32_t load = GkFileNewLoad(file);
    const int32_t outer = GkLoadNewPalletOuter(load, path, scale);
    if (outer != 0) {
        const int32_t context = GkLoadNewContext(load);
        GkSetShort(context, prop::kViewLeft, 0);
        GkSetShort(context, prop::kViewTop, 0);
        GkSetShort(context, prop::kViewRight, 48);
        GkSetShort(context, prop::kViewBottom, 32);
        GkContextSetFocusOuter(context, outer);
        QImage image(48, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            GkLoadDraw(load, context, &painter, 0);
        }
        GkLoadDeleteContext(context);
    }
    GkDeleteFile(file);
    return 0;
}
