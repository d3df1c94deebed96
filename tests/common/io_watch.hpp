#pragma once
// Watching what a piece of code does to the disk: the bytes this process reads (from /proc/self/io) and the opens of
// one file (through inotify), so tests can show that a reader reads only what it uses and opens a file once.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace dovo::test_support {

// Bytes read by this process so far ("rchar": every read call, whatever the cache holds).
inline uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return 0;
}

// Counts the opens of one file from construction on.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            // Closes are watched too: inotify merges an event into an identical one just before it, so only an
            // open, close, open sequence shows every open.
            inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE);
        }
    }
    ~OpenCounter() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Ok() const { return fd_ >= 0; }
    // The opens since the last call (or since construction).
    int Opens() {
        int opens = 0;
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) {
                return opens;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) {
                    ++opens;
                }
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

}  // namespace dovo::test_support
