#pragma once
// One thread of the library's own, kept for the work that must run off the caller's thread (the
// device list, an output's loop): handed one job at a time, it waits between jobs in the
// multithreaded apartment. Opening and closing outputs thus neither starts nor ends a thread:
// each start is work for the system, and under Wine an ended thread's stack stays in memory
// until another thread ends. While the kept thread is busy, a job gets a thread of its own.

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace audiolib {

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // A job handed over; waiting for it (or letting it go) waits until it has returned.
    class Job {
    public:
        Job() = default;
        Job(Job&&) = default;
        Job& operator=(Job&&) = default;
        ~Job() { wait(); }
        void wait();

    private:
        friend class WorkerThread;
        std::future<void> done_;
        std::thread own_;
    };

    // Runs work on the kept thread, started at the first job, or on a thread of its own while
    // the kept one is busy.
    Job run(std::function<void()> work);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable handed_;
    struct Handed {
        std::function<void()> work;
        std::promise<void> done;
    };
    std::unique_ptr<Handed> next_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace audiolib
