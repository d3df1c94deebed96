#pragma once
// FIFOs for the tests that give a reader one in place of its file. A reader must refuse a FIFO at once; one that
// waited for a writer would hang the test, so the guard stands in for the writer should the test still be running
// long after it should have ended: it opens each FIFO for writing and closes it again (the read then ends at an
// empty file) and the test fails. The guard only keeps a faulty reader from hanging; it times nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dovo::test_support {

class FifoGuard {
public:
    FifoGuard() : writer_([this] { Watch(); }) {}
    ~FifoGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        writer_.join();
        if (stood_in_) ADD_FAILURE() << "a reader waited for a writer at the other end of a FIFO";
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Makes a FIFO at the path (its folder must exist) and gives the path.
    std::string Make(const std::string& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        std::lock_guard<std::mutex> lock(mutex_);
        fifos_.push_back(path);
        return path;
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) return;
        // Still running: a reader waits. Be the writer it waits for, until the test ends.
        while (!done_) {
            for (const std::string& fifo : fifos_) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    stood_in_ = true;
                    ::close(fd);
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> fifos_;
    bool done_ = false;
    bool stood_in_ = false;
    std::thread writer_;  // last: it starts once the rest is made
};

}  // namespace dovo::test_support
