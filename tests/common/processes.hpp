#pragma once
// Other processes for the tests of files that several programs share: children that run a piece of the test at the
// same moment, and a child that runs as another user (nobody, 65534) where the tests run as root.
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace dovo::test_support {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

namespace detail {

inline int WaitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace detail

// Runs body(0) ... body(count - 1) in `count` child processes that start together (each waits until all are
// forked). True when every child's body returned true.
inline bool RunTogether(int count, const std::function<bool(int)>& body) {
    int start[2];
    if (pipe(start) != 0) {
        return false;
    }
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            char go = 0;
            const bool started = read(start[0], &go, 1) == 0;  // the parent closes its end: everybody starts
            _exit(started && body(i) ? 0 : 1);
        }
        if (pid > 0) {
            children.push_back(pid);
        }
    }
    close(start[0]);
    close(start[1]);
    bool all = static_cast<int>(children.size()) == count;
    for (const pid_t pid : children) {
        all = detail::WaitForChild(pid) == 0 && all;
    }
    return all;
}

// Makes this process (a child of the test's) the user nobody, with his group and no other: false when it cannot be
// (this process is not root).
inline bool BecomeNobody() {
    return setgroups(0, nullptr) == 0 && setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

// Runs body in a child process as the user nobody; the child's exit status: 0 when body returned true, 1 when it
// returned false, 2 when the user could not be changed (this process is not root).
inline int RunAsNobody(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!BecomeNobody()) {
            _exit(2);
        }
        _exit(body() ? 0 : 1);
    }
    return pid < 0 ? -1 : detail::WaitForChild(pid);
}

}  // namespace dovo::test_support
