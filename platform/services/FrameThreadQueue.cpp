/*
 * One mutex guards both the pending work and the closed flag, so no work can slip in once Close
 * has taken the list.
 */
#include "platform/services/FrameThreadQueue.h"

namespace platform {

void FrameThreadQueue::Post(std::function<void()> work) {
    // Dropped work is released by the caller, after the lock.
    std::lock_guard lock(mutex_);
    if (!closed_) pending_.push_back(std::move(work));
}

void FrameThreadQueue::RunOnFrameThread(std::function<void()> work) {
    if (OnFrameThread()) work();
    else Post(std::move(work));
}

void FrameThreadQueue::Close() {
    // Declared outside the locked block so the work is destroyed after unlocking; a destructor
    // that posted again would otherwise block on the mutex.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
    }
}

bool FrameThreadQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t FrameThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace platform
