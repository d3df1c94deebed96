#pragma once
// Dictionary ids of the report viewer's texts (English texts in platform/lang/dictionary/kvus.txt).
#include <cstdint>

namespace dovo::viewer {

inline constexpr int16_t kTxtCancel = 2;            // annotation editor: Cancel
inline constexpr int16_t kTxtSuiteTitle = 48;       // title of the "no reports" box and of the pool hint
inline constexpr int16_t kTxtPlaceOldPos = 83;      // annotation editor: place the pool annotation again
inline constexpr int16_t kTxtPlaceNewPos = 84;      // annotation editor: accept
inline constexpr int16_t kTxtAnnoInPool = 374;      // annotation editor: title of the pool counter
inline constexpr int16_t kTxtDelete = 416;          // annotation editor: Delete
inline constexpr int16_t kTxtPrint = 2500;          // print button, mode 0
inline constexpr int16_t kTxtClose = 2506;          // closes the review window
inline constexpr int16_t kTxtPrinting = 2508;       // print progress, before the page count
inline constexpr int16_t kTxtZoom = 3012;           // title of the zoom list
inline constexpr int16_t kTxtWholePage = 3650;      // last zoom choice: the page fitted into the picture
inline constexpr int16_t kTxtPoolPlaceHint = 3674;  // after OK in pool mode: how the text is placed
inline constexpr int16_t kTxtPoolNoDelete = 3675;   // Delete in pool mode
inline constexpr int16_t kTxtAnnoCaption = 3676;    // the annotation editor's caption
inline constexpr int16_t kTxtBorderColour = 3677;   // annotation editor buttons
inline constexpr int16_t kTxtBackColour = 3678;
inline constexpr int16_t kTxtTextColour = 3679;
inline constexpr int16_t kTxtFont = 3680;
inline constexpr int16_t kTxtLoadFileFilter = 3738;  // the open dialog's filter text
inline constexpr int16_t kTxtNoReports = 3765;       // a load without reports or without marker
inline constexpr int16_t kTxtAnnotation = 3769;      // annotation button
inline constexpr int16_t kTxtPageOfPaging = 3975;    // "of" in the page label after paging
inline constexpr int16_t kTxtDraft = 4064;           // print button, mode 1
inline constexpr int16_t kTxtFastPrint = 4065;       // print button, mode 2
inline constexpr int16_t kTxtHookButton = 6471;      // the report command button
inline constexpr int16_t kTxtPageOfLoad = 7294;      // "of" in the page label at load and in the print progress

}  // namespace dovo::viewer
