#pragma once
// Temporary files of the atomic writer's kind (".dovopack-" + six characters + ".tmp") held, open and locked, as a
// live process holds the file it is writing, while a program runs beside it; and the check afterwards that nothing
// of that kind is left in a folder but those held.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dovo::test_support {

class HeldTemporaries {
public:
    // A failure to hold one is fatal to the test (check HasFatalFailure after).
    HeldTemporaries(const std::filesystem::path& folder, const std::vector<std::string>& names) { Hold(folder, names); }
    ~HeldTemporaries() { Release(); }
    HeldTemporaries(const HeldTemporaries&) = delete;
    HeldTemporaries& operator=(const HeldTemporaries&) = delete;

    void Release() {
        for (const int fd : fds_) {
            close(fd);
        }
        fds_.clear();
    }

private:
    void Hold(const std::filesystem::path& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const int fd = open((folder / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            fds_.push_back(fd);
            ASSERT_EQ(flock(fd, LOCK_EX), 0);
        }
    }

    std::vector<int> fds_;
};

// Nothing of ours is left half-written in the folders beside the files a run wrote, but the names held.
inline void ExpectOnlyHeldTemporaries(std::initializer_list<std::filesystem::path> folders,
                                      const std::vector<std::string>& held) {
    for (const std::filesystem::path& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool ours = name.rfind(".dovopack-", 0) == 0 && name.size() == 20;
            EXPECT_TRUE(!ours || std::find(held.begin(), held.end(), name) != held.end()) << name;
        }
    }
}

}  // namespace dovo::test_support
