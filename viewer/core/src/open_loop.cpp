#include "dovo/viewer/open_loop.hpp"

#include <filesystem>
#include <iostream>

#include "dovo/gk/gk.hpp"
#include "dovo/shared/environment.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/install.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/viewer/state.hpp"
#include "dovo/viewer/texts.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/text.hpp"

namespace dovo::viewer {
namespace {

constexpr const char* kMarkerData = "dvViewerData";
constexpr const char* kMarkerDp = "dvViewerDP";
constexpr int32_t kMarkerProperty = 5005;
constexpr int16_t kStopIcon = 16;
constexpr const char* kLoadFilePattern = "*.DLF";

int16_t Low16(int32_t status) { return static_cast<int16_t>(status & 0xFFFF); }

std::string TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsAbsolute(const std::string& path) {
    return path.front() == '/' || path.front() == '\\' ||
           (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) != 0);
}

}  // namespace

std::string PendingPathFromCommand(const std::string& command_text, const std::string& start_folder) {
    std::string text = command_text;
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == '"') {
        text.pop_back();
    }
    text = TrimBlanks(text);
    if (text.empty() || IsAbsolute(text) || start_folder.empty()) {
        return text;
    }
    return (std::filesystem::path(start_folder) / text).string();
}

dovo::ui::FileDialogRequest::Filter LoadFileFilter(const std::string& text) {
    // The dialog shows the description with the filter's pattern list: a list the text shows itself would stand
    // there twice. The dialog matches names ignoring case.
    std::string description = text;
    const auto open = text.rfind('(');
    if (open != std::string::npos && open > 0 && text.back() == ')') {
        description = TrimBlanks(text.substr(0, open));
    }
    return {description.empty() ? text : description, kLoadFilePattern};
}

std::string FolderOfChoice(const std::string& path) {
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string{} : path.substr(0, cut);
}

void ClearHandles() {
    auto& s = Folio();
    s.LoadFileHandle = 0;
    s.LoadHandle = 0;
    s.MarkerOuter = 0;
    s.CurrentReport = 0;
}

void CloseLoadFile() {
    auto& s = Folio();
    if (s.LoadFileHandle != 0) {
        s.LastKernelResult = Low16(dovo::gk::GkDeleteFile(s.LoadFileHandle));
    }
    ClearHandles();
}

void OpenLoadFile() {
    auto& s = Folio();
    CloseLoadFile();
    s.LoadFileHandle = dovo::gk::GkNewFile();
    s.LastKernelResult = Low16(dovo::gk::GkFileLoad(s.LoadFileHandle, s.PendingFilePath));
    s.LoadFileError = s.LastKernelResult != 0 ? dovo::gk::GkFileLoadError() : std::string();
    // A file the kernel cannot read gives an empty load: no marker, no reports, the "no reports" box.
    s.LoadHandle = s.LastKernelResult != 0 ? dovo::gk::GkFileNewLoad(s.LoadFileHandle)
                                           : dovo::gk::GkFileGetLoad(s.LoadFileHandle, 0);
}

void SetDefaultAnnoStyle() {
    auto& style = Folio().anno_style;
    style.text_colour = 0;
    style.back_colour = 0x00FFFF;  // RGB(255, 255, 0) in the kernel's 0x00BBGGRR order
    style.border_colour = 0;
    style.font_name = "Arial";
    style.font_size = 16;
    style.bold = kFalse;
    Folio().print_settings.copies = 1;
    Folio().print_settings.extra_blank_print = kFalse;
}

void ShowReports(const ReviewFactory& make_review) {
    auto& s = Folio();
    s.MarkerOuter = dovo::gk::GkLoadFindOuterByString(s.LoadHandle, kMarkerData, kMarkerProperty);
    int32_t count = dovo::gk::GkLoadGetNumReports(s.LoadHandle);
    if (count < 1 || s.MarkerOuter == 0) {
        s.MarkerOuter = dovo::gk::GkLoadFindOuterByString(s.LoadHandle, kMarkerDp, kMarkerProperty);
        count = dovo::gk::GkLoadGetNumReports(s.LoadHandle);
    }
    if (count > 0 && s.MarkerOuter != 0) {
        for (int32_t i = 0; i < count; ++i) {
            s.CurrentReport = dovo::gk::GkLoadGetReport(s.LoadHandle, i);
            SetDefaultAnnoStyle();
            const auto review = make_review();
            dovo::ui::RunModal(*review);
            s.CurrentReport = 0;
        }
        return;
    }
    // Which file, and why when it did not load, so that a person can tell a wrong choice from a damaged file.
    std::string text = dovo::shared::GetDictText(kTxtNoReports) + "\n" + dovo::win::Utf8ToCp1252(s.PendingFilePath);
    if (!s.LoadFileError.empty()) {
        text += "\n" + dovo::win::Utf8ToCp1252(s.LoadFileError);
    }
    dovo::shared::BeepMessage(text, 0, kStopIcon, dovo::shared::GetDictText(kTxtSuiteTitle));
}

void RunOpenLoop(const ReviewFactory& make_review) {
    try {
        dovo::shared::OpenDictionary();
        auto& s = Folio();
        s.LastKernelResult = Low16(dovo::gk::IwSet3DIDir(dovo::shared::Shared().folders.ImagesFolder));
        dovo::ui::FileDialogRequest request;
        request.mode = dovo::ui::FileDialogRequest::Mode::Open;
        request.filters = {LoadFileFilter(dovo::shared::GetDictText(kTxtLoadFileFilter))};
        std::string start_folder = dovo::shared::Shared().folders.ProgramFolder;
        for (;;) {
            if (TrimBlanks(s.PendingFilePath).empty()) {
                request.folder = start_folder;
                auto chosen = dovo::ui::ChooseFile(request);
                if (!chosen) {
                    dovo::ui::EndProgram(0);
                }
                s.PendingFilePath = *chosen;
                start_folder = FolderOfChoice(*chosen);
            }
            dovo::shared::ChangeToProgramFolder();
            s.AnnotationsEditable = kFalse;
            OpenLoadFile();
            ShowReports(make_review);
            s.PendingFilePath.clear();
        }
    } catch (const dovo::ui::EndProgramRequested&) {
        throw;
    } catch (const dovo::win::SuiteError& error) {
        std::cerr << "folioview: error " << error.number << ": " << error.description << '\n';
    } catch (const std::exception& error) {
        std::cerr << "folioview: " << error.what() << '\n';
    }
    dovo::ui::EndProgram(1);
}

void FolioMain(const std::string& command_text, const std::string& start_folder, const ReviewFactory& make_review) {
    dovo::ui::SetPointer(dovo::ui::kPointerHourglass);
    dovo::shared::SetupInstallPaths();
    dovo::shared::Shared().folders.TempFolder = dovo::shared::GetTempFolder();
    dovo::shared::CheckRegionalSettings();
    auto& s = Folio();
    s.PendingFilePath = PendingPathFromCommand(command_text, start_folder);
    s.ReportTitle = kReportTitle;
    dovo::shared::SetScreenLayout();
    RunOpenLoop(make_review);
}

}  // namespace dovo::viewer
