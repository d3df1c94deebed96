#pragma once
// The viewer's suites: the shared module's fixture with the viewer's state reset, a stub dictionary holding every
// text the viewer shows, and the sample load files with reports.
#include <string>

#include "dovo/viewer/open_loop.hpp"
#include "dovo/viewer/state.hpp"
#include "dovo/viewer/texts.hpp"
#include "samples.hpp"
#include "shared_test_support.hpp"

namespace dovo::viewer::test {

using dovo::shared::test::SharedTest;

inline const std::vector<int> kViewerTextIds = {
    kTxtSuiteTitle,     kTxtPrint,         kTxtClose,        kTxtPrinting,     kTxtZoom,         kTxtWholePage,
    kTxtLoadFileFilter, kTxtNoReports,     kTxtAnnotation,   kTxtPageOfPaging, kTxtDraft,        kTxtFastPrint,
    kTxtHookButton,     kTxtPageOfLoad,    kTxtCancel,       kTxtPlaceOldPos,  kTxtPlaceNewPos,  kTxtAnnoInPool,
    kTxtDelete,         kTxtPoolPlaceHint, kTxtPoolNoDelete, kTxtAnnoCaption,  kTxtBorderColour, kTxtBackColour,
    kTxtTextColour,     kTxtFont};

inline std::string SampleReport(const std::string& name) {
    return (dovo::test_support::SampleInstall() / "Reports" / name).string();
}

class ViewerTest : public SharedTest {
protected:
    ViewerTest() { ResetFolio(); }
    ~ViewerTest() override {
        CloseLoadFile();
        ResetFolio();
    }
};

}  // namespace dovo::viewer::test
