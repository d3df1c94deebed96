#pragma once
// Runs a real program of the build for end-to-end tests and waits for it.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace dovo::test_support {

// Runs `program` with the arguments and returns its exit code: 127 when it could not be started (126 when the
// folder could not be entered), -1 when no child could be made or it did not end normally.
// With `env` the child gets exactly those variables, else this process's environment; with `cwd` it starts there.
// A child still running after `timeout` (zero: no limit) is killed and the result is kTimedOut, so a program that
// hangs fails its test instead of stopping the whole suite.
constexpr int kTimedOut = -2;
inline int RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>* env = nullptr, const std::filesystem::path& cwd = {},
                      std::chrono::milliseconds timeout = std::chrono::milliseconds::zero()) {
    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    std::vector<char*> envp;
    if (env) {
        for (const auto& [name, value] : *env) {
            env_text.push_back(name + "=" + value);
        }
        for (auto& e : env_text) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
    }

    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), env ? envp.data() : environ);
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pid_t done = waitpid(pid, &status, timeout.count() > 0 ? WNOHANG : 0);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return kTimedOut;
        }
        if (done == 0) {
            usleep(5000);
        }
    }
    if (!WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace dovo::test_support
