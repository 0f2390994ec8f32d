#include "worker_thread.h"

#include "win32_owners.h"

namespace audiolib {

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    handed_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Job::wait() {
    if (done_.valid()) done_.wait();
    if (own_.joinable()) own_.join();
}

WorkerThread::Job WorkerThread::run(std::function<void()> work) {
    auto handed = std::make_unique<Handed>();
    handed->work = std::move(work);
    Job job;
    job.done_ = handed->done.get_future();
    {
        std::lock_guard lock(mutex_);
        if (!busy_) {
            busy_ = true;
            next_ = std::move(handed);
            if (!thread_.joinable()) {
                pin_own_module();
                thread_ = std::thread([this] { serve(); });
            }
        }
    }
    if (handed) {
        job.own_ = std::thread([handed = std::move(handed)] {
            handed->work();
            handed->done.set_value();
        });
    } else {
        handed_.notify_one();
    }
    return job;
}

void WorkerThread::serve() {
    // Held for the thread's life, so a job's own apartment only counts up and down.
    ComApartment apartment;
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return ending_ || next_; });
        if (!next_) return;
        std::unique_ptr<Handed> handed = std::move(next_);
        lock.unlock();
        handed->work(); // what escapes a job ends the process, as from a thread of its own
        lock.lock();
        // Free again before the job counts as done: whoever waited for it may hand the next.
        busy_ = false;
        handed->done.set_value();
    }
}

} // namespace audiolib
