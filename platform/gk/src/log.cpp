// The kernel's logger: one line per GkLogError, appended to the current path; the file is opened and closed for
// each line so the line survives if the process dies right after.
#include "dovo/gk/gk.hpp"
#include "dovo/gk/guards.hpp"

#include "internal.hpp"

#include "dovo/win/paths.hpp"

#include <cstdio>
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
    std::FILE* f = std::fopen(target.c_str(), "ab");
    if (f == nullptr) return kGkFileError;
    const std::string line = text + "\r\n";
    const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    const bool closed = std::fclose(f) == 0;
    return ok && closed ? kGkOk : kGkFileError;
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
