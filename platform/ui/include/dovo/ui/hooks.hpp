#pragma once
// Everything that waits for a person or ends the process goes through these hooks. Programs install the Qt host
// (qt_host.hpp) or, in windowless programs, a host that writes what a message box would show to their log; tests
// install a RecordingHost that answers from a script.
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovo::ui {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values as the classic message box returns them.
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;   // Windows-1252 bytes, as the programs hold texts
    std::string title;  // Windows-1252 bytes
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int default_button = 0;  // 0 = first button
};

// Mouse pointer codes as the forms number them; a host shows the nearest pointer it has for any other code.
enum PointerCode : int16_t {
    kPointerDefault = 0,
    kPointerCross = 2,
    kPointerSizeAll = 5,
    kPointerSizeNeSw = 6,
    kPointerSizeNs = 7,
    kPointerSizeNwSe = 8,
    kPointerSizeWe = 9,
    kPointerHourglass = 11,
};

// A moment of the local clock.
struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The system clock in local time (what the default host gives).
LocalDateTime SystemNow();

// New hooks get a default here, so a host written before them still builds.
class Host {
public:
    virtual ~Host() = default;
    virtual MsgAnswer MessageBox(const MessageBoxRequest& request) = 0;
    virtual void Beep() = 0;
    // Ends the program with the exit code. Never returns (a test host throws EndProgramRequested).
    [[noreturn]] virtual void EndProgram(int exit_code) = 0;
    // The one mouse pointer of the program (PointerCode); 0 gives the normal pointer back. Default: nothing.
    virtual void SetPointer(int16_t code) { (void)code; }
    // Lets the window messages that are waiting run once. Default: nothing.
    virtual void RunPendingMessages() {}
    // The current local date and time. Default: the system clock.
    virtual LocalDateTime Now() { return SystemNow(); }
};

// The host in force; never null (the default host answers every box with its first button, beeps do nothing and
// EndProgram calls std::exit). SetHost(nullptr) restores the default.
Host& CurrentHost();
void SetHost(Host* host);

// Shorthands through the current host.
MsgAnswer ShowMessage(const std::string& text, const std::string& title = {}, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None);
void Beep();
[[noreturn]] void EndProgram(int exit_code);
void SetPointer(int16_t code);
void RunPendingMessages();
LocalDateTime Now();

// Thrown by RecordingHost::EndProgram so a test sees where the program would have ended.
struct EndProgramRequested : std::runtime_error {
    explicit EndProgramRequested(int code);
    int exit_code;
};

// Test host: records every call in order and answers message boxes from a script. An unscripted box answers
// with the first button of its set (Ok, Abort, Yes, Retry). Pending-message runs are only counted (some routines
// ask for a thousand). The clock stands still at the time set (by default 2024-03-05 14:30:15.000).
class RecordingHost : public Host {
public:
    struct Call {
        enum Kind { Message, BeepCall, End, Pointer } kind;
        MessageBoxRequest request;  // for Message
        int exit_code = 0;          // for End
        int16_t pointer = 0;        // for Pointer
    };

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    void SetNow(const LocalDateTime& now) { now_ = now; }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<std::string> MessageTexts() const;
    int BeepCount() const;
    std::vector<int16_t> Pointers() const;
    int PendingMessageRuns() const { return pending_runs_; }

    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;
    void SetPointer(int16_t code) override;
    void RunPendingMessages() override { ++pending_runs_; }
    LocalDateTime Now() override { return now_; }

private:
    std::deque<MsgAnswer> answers_;
    std::vector<Call> calls_;
    int pending_runs_ = 0;
    LocalDateTime now_{2024, 3, 5, 14, 30, 15, 0};
};

// Installs a host for the lifetime of a scope (tests).
class ScopedHost {
public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* previous_;
};

// Host for windowless programs: a message box's title and text go to the sink (their log) and it answers with the
// first button; a beep does nothing; EndProgram calls std::exit.
class LogHost : public Host {
public:
    explicit LogHost(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override {}
    [[noreturn]] void EndProgram(int exit_code) override;

private:
    std::function<void(const std::string&)> sink_;
};

}  // namespace dovo::ui
