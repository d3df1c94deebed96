#pragma once
// Everything that waits for a person or ends the process goes through these hooks. Programs install the Qt host
// (qt_host.hpp) or, in windowless programs, a host that writes what a message box would show to their log; tests
// install a RecordingHost that answers from a script.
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

class Host {
public:
    virtual ~Host() = default;
    virtual MsgAnswer MessageBox(const MessageBoxRequest& request) = 0;
    virtual void Beep() = 0;
    // Ends the program with the exit code. Never returns (a test host throws EndProgramRequested).
    [[noreturn]] virtual void EndProgram(int exit_code) = 0;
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

// Thrown by RecordingHost::EndProgram so a test sees where the program would have ended.
struct EndProgramRequested : std::runtime_error {
    explicit EndProgramRequested(int code);
    int exit_code;
};

// Test host: records every call in order and answers message boxes from a script. An unscripted box answers
// with the first button of its set (Ok, Abort, Yes, Retry).
class RecordingHost : public Host {
public:
    struct Call {
        enum Kind { Message, BeepCall, End } kind;
        MessageBoxRequest request;  // for Message
        int exit_code = 0;          // for End
    };

    void Answer(MsgAnswer answer) { answers_.push_back(answer); }
    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<std::string> MessageTexts() const;
    int BeepCount() const;

    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override;
    [[noreturn]] void EndProgram(int exit_code) override;

private:
    std::deque<MsgAnswer> answers_;
    std::vector<Call> calls_;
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
