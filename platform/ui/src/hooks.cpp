#include "dovo/ui/hooks.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace dovo::ui {

namespace {

class DefaultHost : public Host {
public:
    MsgAnswer MessageBox(const MessageBoxRequest& request) override { return FirstButton(request.buttons); }
    void Beep() override {}
    [[noreturn]] void EndProgram(int exit_code) override { std::exit(exit_code); }
};

DefaultHost g_default_host;
std::atomic<Host*> g_host{nullptr};

}  // namespace

LocalDateTime SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1,           local.tm_mday,           local.tm_hour,
                         local.tm_min,         std::min(local.tm_sec, 59), static_cast<int>(millis)};
}

Host& CurrentHost() {
    Host* host = g_host.load();
    return host != nullptr ? *host : g_default_host;
}

void SetHost(Host* host) { g_host.store(host); }

MsgAnswer ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) {
    MessageBoxRequest request;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = icon;
    return CurrentHost().MessageBox(request);
}

void Beep() { CurrentHost().Beep(); }

void EndProgram(int exit_code) {
    CurrentHost().EndProgram(exit_code);
    std::exit(exit_code);  // only reached when a host breaks its promise not to return
}

void SetPointer(int16_t code) { CurrentHost().SetPointer(code); }

void RunPendingMessages() { CurrentHost().RunPendingMessages(); }

LocalDateTime Now() { return CurrentHost().Now(); }

int RunModal(ModalDialog& dialog) { return CurrentHost().RunModal(dialog); }

std::optional<std::string> ChooseFile(const FileDialogRequest& request) { return CurrentHost().ChooseFile(request); }

bool ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) {
    return CurrentHost().ChoosePrinter(kind, settings);
}

bool OpenWithDesktop(const std::string& path) { return CurrentHost().OpenWithDesktop(path); }

ScreenInfo Screen() { return CurrentHost().Screen(); }

PixelRect GetWorkArea() {
    const ScreenInfo screen = Screen();
    PixelRect area{0, 0, screen.width, screen.height};
    if (!screen.taskbar_auto_hide) {
        // The bar lies along one whole edge: the area ends where it starts.
        const PixelRect& bar = screen.taskbar;
        const bool across = bar.Width() >= bar.Height();
        if (across && bar.top <= 0) {
            area.top = bar.bottom;
        } else if (across) {
            area.bottom = bar.top;
        } else if (bar.left <= 0) {
            area.left = bar.right;
        } else {
            area.right = bar.left;
        }
    }
    return {area.left + screen.left, area.top + screen.top, area.right + screen.left, area.bottom + screen.top};
}

std::optional<FontChoice> ChooseFont(const FontChoice& start) { return CurrentHost().ChooseFont(start); }

std::optional<uint32_t> ChooseColour(uint32_t start) { return CurrentHost().ChooseColour(start); }

ScreenInfo ScreenFromGeometry(const PixelRect& screen, const PixelRect& available, int logical_dpi, int depth) {
    ScreenInfo info;
    info.left = screen.left;
    info.top = screen.top;
    info.width = screen.Width();
    info.height = screen.Height();
    info.logical_dpi = logical_dpi;
    info.depth = depth;
    // The gap on each side, in screen coordinates; a part left to windows that reaches past the screen leaves none.
    const int w = info.width;
    const int h = info.height;
    const int bottom = std::max(0, screen.bottom - available.bottom);
    const int top = std::max(0, available.top - screen.top);
    const int left = std::max(0, available.left - screen.left);
    const int right = std::max(0, screen.right - available.right);
    const struct {
        int gap;
        PixelRect bar;
    } sides[] = {
        {bottom, {0, h - bottom, w, h}},
        {top, {0, 0, w, top}},
        {left, {0, 0, left, h}},
        {right, {w - right, 0, w, h}},
    };
    info.taskbar = PixelRect{0, h, w, h};
    info.taskbar_auto_hide = true;
    int widest = 0;
    for (const auto& side : sides) {
        if (side.gap > widest) {
            widest = side.gap;
            info.taskbar = side.bar;
            info.taskbar_auto_hide = false;
        }
    }
    return info;
}

PixelRect FitWithinArea(const PixelRect& window, const FrameMargins& frame, const PixelRect& area) {
    const int frame_width = frame.left + frame.right;
    const int frame_height = frame.top + frame.bottom;
    const int room_width = area.Width() - frame_width;
    const int room_height = area.Height() - frame_height;
    if (room_width <= 0 || room_height <= 0) {
        return window;
    }
    // The window gives up the room first; then the frame's corner goes where the whole frame lies within the area.
    const int width = std::min(window.Width(), room_width);
    const int height = std::min(window.Height(), room_height);
    const int x = std::clamp(window.left - frame.left, area.left, area.right - (width + frame_width));
    const int y = std::clamp(window.top - frame.top, area.top, area.bottom - (height + frame_height));
    return {x + frame.left, y + frame.top, x + frame.left + width, y + frame.top + height};
}

MsgAnswer FirstButton(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNo: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    }
    return MsgAnswer::Ok;
}

EndProgramRequested::EndProgramRequested(int code)
    : std::runtime_error("end program with code " + std::to_string(code)), exit_code(code) {}

ScopedHost::ScopedHost(Host& host) : previous_(g_host.exchange(&host)) {}

ScopedHost::~ScopedHost() { g_host.store(previous_); }

MsgAnswer LogHost::MessageBox(const MessageBoxRequest& request) {
    if (sink_) {
        sink_(request.title.empty() ? request.text : request.title + ": " + request.text);
    }
    return FirstButton(request.buttons);
}

void LogHost::EndProgram(int exit_code) { std::exit(exit_code); }

}  // namespace dovo::ui
