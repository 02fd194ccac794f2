#pragma once
// A FIFO for tests of code that must refuse one without blocking. Should the
// code block in open() anyway, the watch opens the FIFO's other end after a
// few seconds, so the test fails (blocked() is true) instead of hanging.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fifotest {

class FifoWatch {
public:
    explicit FifoWatch(std::string path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        watch_ = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Opening for writing without blocking succeeds only while a reader waits.
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    blocked_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoWatch()
    {
        stop_ = true;
        watch_.join();
        ::unlink(path_.c_str());
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool made() const { return made_; }
    bool blocked() const { return blocked_; }
    // Still a FIFO: nothing replaced or removed it.
    bool intact() const
    {
        struct stat st {};
        return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> blocked_{false};
    std::thread watch_;
};

} // namespace fifotest
