#pragma once
// Dictionary ids of the report viewer's texts (English texts in platform/lang/dictionary/kvus.txt).
#include <cstdint>

namespace dovo::viewer {

inline constexpr int16_t kTxtSuiteTitle = 48;        // title of the "no reports" box
inline constexpr int16_t kTxtPrint = 2500;           // print button, mode 0
inline constexpr int16_t kTxtClose = 2506;           // closes the review window
inline constexpr int16_t kTxtPrinting = 2508;        // print progress, before the page count
inline constexpr int16_t kTxtZoom = 3012;            // title of the zoom list
inline constexpr int16_t kTxtWholePage = 3650;       // last zoom choice: the page fitted into the picture
inline constexpr int16_t kTxtLoadFileFilter = 3738;  // the open dialog's filter text
inline constexpr int16_t kTxtNoReports = 3765;       // a load without reports or without marker
inline constexpr int16_t kTxtAnnotation = 3769;      // annotation button
inline constexpr int16_t kTxtPageOfPaging = 3975;    // "of" in the page label after paging
inline constexpr int16_t kTxtDraft = 4064;           // print button, mode 1
inline constexpr int16_t kTxtFastPrint = 4065;       // print button, mode 2
inline constexpr int16_t kTxtHookButton = 6471;      // the report command button
inline constexpr int16_t kTxtPageOfLoad = 7294;      // "of" in the page label at load and in the print progress

}  // namespace dovo::viewer
