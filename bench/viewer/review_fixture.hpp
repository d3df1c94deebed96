#pragma once
// The review window's logic on a report file, painted into a 762 x 484 canvas as the window does: the host and the
// loaded report the viewer's benchmarks and the speed goals share.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/viewer/state.hpp"
#include "samples.hpp"

namespace dovo::viewer::bench {

inline std::string Report50() { return dovo::test_support::SampleInstall().string() + "/Reports/REPORT50.DLF"; }

// A GUI application for the whole run (one made already is taken), and the sample pictures' folder.
inline void ReviewApp() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "viewer_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QGuiApplication(argc, argv);  // lives for the whole run
    dovo::gk::IwSet3DIDir(dovo::test_support::SampleInstall().string() + "/Images/");
}

class CanvasHost : public ReviewHost {
public:
    CanvasHost() : canvas(762, 484, QImage::Format_RGB32), painter(&canvas) {}
    QPainter* Canvas() override { return &painter; }
    QSize PictureSize() const override { return canvas.size(); }
    void Refresh() override { controller->Paint(painter); }
    void ShowPageLabel(const std::string&) override {}
    void EditAnnotation() override {
        if (editor) editor();
    }
    QImage canvas;
    std::function<void()> editor;
    QPainter painter;
    ReviewController* controller = nullptr;
};

// The report loaded and its first page shown; with visit_all, every page is shown once first (so their pictures
// are kept) and the first page shown again.
struct Review {
    int32_t file = dovo::gk::GkNewFile();
    CanvasHost host;
    ReviewController controller{host};
    int32_t pages = 0;
    explicit Review(bool visit_all = true, const std::string& path = Report50()) {
        using namespace dovo::gk;
        ResetFolio();
        if (GkFileLoad(file, path) == kGkOk) Folio().CurrentReport = GkLoadGetReport(GkFileGetLoad(file, 0), 0);
        host.controller = &controller;
        controller.Load();
        pages = GkRptGetNumPages(Folio().CurrentReport);
        if (!visit_all) return;
        for (int i = 1; i < pages; ++i) controller.NextPage();
        while (Folio().CurrentPage > 1) controller.PreviousPage();
    }
    ~Review() {
        dovo::gk::GkDeleteFile(file);
        ResetFolio();
    }
};

}  // namespace dovo::viewer::bench
