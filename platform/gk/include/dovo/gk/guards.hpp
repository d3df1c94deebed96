#pragma once
// Guards for the kernel's process-wide settings (tests): each installs a setting for the lifetime of a scope and
// puts back the one in force before at its end, so a failing test leaves nothing behind for the next. Guards are not
// kernel calls: the call trace does not record them.
#include <cstdint>
#include <string>

#include "dovo/gk/gk.hpp"

namespace dovo::gk {

// The logger's path and flags (GkLogSetPath, GkLogSetFlags).
class ScopedLog {
public:
    explicit ScopedLog(const std::string& path = {}, int32_t flags = kGkLogOn);
    ~ScopedLog();
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;

private:
    std::string previous_path_;
    int32_t previous_flags_;
};

// The kernel's picture folder (IwSet3DIDir).
class ScopedPictureFolder {
public:
    explicit ScopedPictureFolder(const std::string& folder);
    ~ScopedPictureFolder();
    ScopedPictureFolder(const ScopedPictureFolder&) = delete;
    ScopedPictureFolder& operator=(const ScopedPictureFolder&) = delete;

private:
    std::string previous_;
};

}  // namespace dovo::gk
