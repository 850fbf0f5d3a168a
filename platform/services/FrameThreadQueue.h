#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Hands work from other threads back to the frame loop: anything may post, and the frame
// thread runs what was posted at the start of its next frame, before Update and the routines.
// Game state is only touched on the frame thread, so handlers of outside services post their
// work here instead of locking.
class FrameThreadQueue {
public:
    FrameThreadQueue() : frameThread_(std::this_thread::get_id()) {}

    bool OnFrameThread() const { return std::this_thread::get_id() == frameThread_.load(); }
    // Any thread. Dropped once the queue is closed.
    void Post(std::function<void()> work);
    // Runs the work now on the frame thread, else posts it.
    void RunOnFrameThread(std::function<void()> work);

    // Frame thread: runs, in posting order, what was posted before the call; work posted while
    // it runs waits for the next drain.
    template <class Run>
    void Drain(Run&& run) {
        frameThread_ = std::this_thread::get_id();
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& work : batch) run(work);
    }
    // The engine is going: what is queued is dropped, later posts too.
    void Close();
    bool closed() const;
    size_t pendingCount() const;

private:
    std::atomic<std::thread::id> frameThread_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool closed_ = false;
};

}  // namespace platform
