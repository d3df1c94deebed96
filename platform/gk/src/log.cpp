// The kernel's logger: one line per GkLogError, appended to the current path; the file is opened and closed for
// each line so the line survives if the process dies right after.
#include "dovo/gk/gk.hpp"
#include "dovo/gk/guards.hpp"

#include "internal.hpp"

#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"

#include <mutex>
#include <utility>

namespace dovo::gk {
namespace {

struct LogState {
    std::mutex mutex;
    int32_t flags = kGkLogOn;
    std::string path;
};

LogState& Log() {
    static LogState state;
    return state;
}

}  // namespace

int32_t GkLogSetFlags(int32_t flags) {
    detail::Trace("GkLogSetFlags", {detail::Arg(flags)});
    std::lock_guard lock(Log().mutex);
    Log().flags = flags;
    return kGkOk;
}

int32_t GkLogSetPath(const std::string& path) {
    detail::Trace("GkLogSetPath", {detail::Arg(path)});
    std::lock_guard lock(Log().mutex);
    Log().path = path;
    return kGkOk;
}

int32_t GkLogError(const std::string& text) {
    detail::Trace("GkLogError", {detail::Arg(text)});
    std::lock_guard lock(Log().mutex);
    if ((Log().flags & kGkLogOn) == 0) return kGkOk;
    if (Log().path.empty()) return kGkNoLogPath;
    const std::filesystem::path target = dovo::win::ResolveForWrite(Log().path);
    // Only a regular file is a log: opened without blocking, so a FIFO at the path (with no reader) fails at once
    // instead of holding the program, and refused, as is a device. The log lies in the program folder, which other
    // users may write: a link one of them put at its name is followed only where the writers' rule lets it be.
    return dovo::win::AppendToRegularFile(target, text + "\r\n") ? kGkFileError : kGkOk;
}

ScopedLog::ScopedLog(const std::string& path, int32_t flags) {
    std::lock_guard lock(Log().mutex);
    previous_path_ = std::exchange(Log().path, path);
    previous_flags_ = std::exchange(Log().flags, flags);
}

ScopedLog::~ScopedLog() {
    std::lock_guard lock(Log().mutex);
    Log().path = std::move(previous_path_);
    Log().flags = previous_flags_;
}

}  // namespace dovo::gk
