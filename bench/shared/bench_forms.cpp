// Scaling and centring a form of twenty controls (ScaleFormControls then CenterFormOnScreen, as a form does when
// it loads), beside its yardstick in the same run: the same twenty controls given their new geometries and fonts
// directly. The program prints the time per form with its target (at most 1 ms) and the ratio to the yardstick.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dovo/shared/forms.hpp"
#include "dovo/ui/hooks.hpp"
#include "ratio_reporter.hpp"
#include "recording_host.hpp"

namespace {

// A form of the 640 x 480 design with twenty controls: buttons, labels, text boxes, combo boxes, and a frame
// holding four of them.
struct TwentyControlForm {
    QWidget form;
    std::vector<QWidget*> controls;
    std::vector<QRect> design;
    TwentyControlForm() {
        form.setGeometry(0, 0, 640, 480);
        auto* frame = new QFrame(&form);
        Add(frame, QRect(320, 240, 300, 200));
        for (int i = 0; i < 15; ++i) {
            QWidget* control = nullptr;
            switch (i % 4) {
            case 0: control = new QPushButton(QStringLiteral("Button"), &form); break;
            case 1: control = new QLabel(QStringLiteral("Label"), &form); break;
            case 2: control = new QLineEdit(&form); break;
            default: control = new QComboBox(&form); break;
            }
            Add(control, QRect(10 + (i % 3) * 100, 10 + (i / 3) * 40, 90, 30));
        }
        for (int i = 0; i < 4; ++i) {
            Add(new QLabel(QStringLiteral("Inside"), frame), QRect(10, 10 + i * 40, 120, 30));
        }
    }
    void Add(QWidget* control, const QRect& rect) {
        control->setGeometry(rect);
        controls.push_back(control);
        design.push_back(rect);
    }
    // Back to the design, so every run scales the same form.
    void Reset() {
        form.resize(640, 480);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            controls[i]->setGeometry(design[i]);
            controls[i]->setFont(QFont());
        }
    }
};

void BM_ScaleAndCenterForm(benchmark::State& state) {
    TwentyControlForm f;
    for (auto _ : state) {
        dovo::shared::ScaleFormControls(1.6F, 1.6F, f.form);
        dovo::shared::CenterFormOnScreen(f.form);
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScaleAndCenterForm)->Unit(benchmark::kMicrosecond);

// The yardstick: the same geometries and fonts set directly, and the form moved.
void BM_SetGeometriesDirectly(benchmark::State& state) {
    TwentyControlForm f;
    QFont font;
    font.setPointSizeF(font.pointSizeF() * 1.6);
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.controls.size(); ++i) {
            const QRect& r = f.design[i];
            f.controls[i]->setGeometry(QRect(r.x() * 8 / 5, r.y() * 8 / 5, r.width() * 8 / 5, r.height() * 8 / 5));
            f.controls[i]->setFont(font);
        }
        f.form.resize(1024, 768);
        f.form.move(0, 0);
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetGeometriesDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    dovo::ui::RecordingHost host;  // a 1024 x 768 screen
    dovo::ui::ScopedHost scope(host);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    dovo::shared::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatio("scale and centre a 20-control form", "BM_ScaleAndCenterForm", "BM_SetGeometriesDirectly",
                            "setting its geometries directly", 0.001, 2);
    benchmark::Shutdown();
    return 0;
}
