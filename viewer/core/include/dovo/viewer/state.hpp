#pragma once
// The viewer's module globals, shared by the open loop, the review window and the annotation editor. Flags are the
// forms' 16-bit -1/0.
#include <cstdint>
#include <string>

#include "dovo/shared/environment.hpp"

namespace dovo::viewer {

inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

struct AnnoStyle {
    std::string text;  // the pending text: being edited or about to be placed
    uint32_t text_colour = 0;
    uint32_t back_colour = 0;
    uint32_t border_colour = 0;
    std::string font_name;
    int16_t font_size = 0;  // kernel units
    int16_t bold = kFalse;
    int16_t ok = kFalse;  // the editor's placing button was pressed with a non-empty text
    int16_t del = kFalse;
    int16_t pool_mode = kFalse;
    bool operator==(const AnnoStyle&) const = default;
};

// The print record is the shared module's: its print dialog reads and writes it.
using PrintSettings = dovo::shared::PrintSettings;

struct FolioState {
    std::string ReportTitle;
    std::string PendingFilePath;  // "" = ask
    int16_t AnnotationsEditable = kFalse;
    int32_t LoadFileHandle = 0;
    std::string LoadFileError;  // why the last file did not load; "" when it did
    int32_t LoadHandle = 0;
    int32_t MarkerOuter = 0;
    int32_t CurrentReport = 0;
    int16_t CurrentPage = 0;
    AnnoStyle anno_style;
    PrintSettings print_settings;
    int32_t AnnoPoolReport = 0;  // nothing in the viewer sets it
    double AnnoPoolCount = 0;
    int32_t ReportHookValue = 0;
    int16_t LastKernelResult = 0;  // low 16 bits of the last status nobody tests
};

// The one instance, and its starting values back (tests).
FolioState& Folio();
void ResetFolio();

// The command of the report's first button: it does nothing.
void ReportCommandHook(int32_t& value);

inline constexpr const char* kReportTitle = "DOVO's Report Viewer";

}  // namespace dovo::viewer
