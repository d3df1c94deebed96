// Helpers shared by the kernel tests.
#pragma once

#include "dovo/gk/gk.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>

namespace dovo::gk::test {

inline std::string Fixture(const std::string& name) { return std::string(DOVO_TEST_DATA_DIR) + "/gk/" + name; }

// A fresh file and load; the file is deleted with everything in it when the scope ends.
struct Scratch {
    int32_t file = dovo::gk::GkNewFile();
    int32_t load = dovo::gk::GkFileNewLoad(file);
    ~Scratch() { dovo::gk::GkDeleteFile(file); }
};

// Texts need a running application (its font database); made once for the whole test program.
inline void NeedGui() {
    static int argc = 1;
    static char name[] = "gk_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Draws outer into a white image of the size through a context aimed at it, as the pallet catalogue does.
// DOVO_GK_PICTURES names a folder to keep the pictures in for a look.
// render_mode: 1 solid faces, 2 outlines only.
inline QImage Render(int32_t load, int32_t outer, int w, int h, const std::string& keep_as = "",
                     int16_t render_mode = 1) {
    using namespace dovo::gk;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int32_t ctx = GkLoadNewContext(load);
    GkSetShort(ctx, prop::kRenderMode, render_mode);
    GkSetShort(ctx, prop::kErase, 0);
    GkSetShort(ctx, prop::kViewLeft, 0);
    GkSetShort(ctx, prop::kViewTop, 0);
    GkSetShort(ctx, prop::kViewRight, static_cast<int16_t>(w));
    GkSetShort(ctx, prop::kViewBottom, static_cast<int16_t>(h));
    GkContextSetFocusOuter(ctx, outer);
    GkContextSetCoordOuter(ctx, outer);
    {
        QPainter p(&img);
        GkLoadDraw(load, ctx, &p, 0);
    }
    GkLoadDeleteContext(ctx);
    if (const char* dir = std::getenv("DOVO_GK_PICTURES"); dir != nullptr && !keep_as.empty())
        img.save(QString::fromStdString(std::string(dir) + "/" + keep_as + ".png"));
    return img;
}

}  // namespace dovo::gk::test
