#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/services/FrameThreadQueue.h"

namespace platform {

// The pending result of an asynchronous service call. It may complete on any thread; its
// continuation always runs on the frame thread, at the start of the frame after completion.
template <class T>
class ServiceTask {
public:
    explicit ServiceTask(std::weak_ptr<FrameThreadQueue> queue) : state_(std::make_shared<State>()) {
        state_->queue = std::move(queue);
    }

    // Any thread; only the first completion counts.
    void Complete(T result) const {
        std::function<void(T)> next;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->result) return;
            state_->result = result;
            next = std::move(state_->continuation);
        }
        if (next) Hand(std::move(next), result);
    }
    // Attaches the one continuation (a later one replaces an earlier one still waiting).
    void ContinueOnFrameThread(std::function<void(T)> next) const {
        std::optional<T> ready;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->result) {
                state_->continuation = std::move(next);
                return;
            }
            ready = state_->result;
        }
        Hand(std::move(next), *ready);
    }
    bool IsCompleted() const {
        std::lock_guard lock(state_->mutex);
        return state_->result.has_value();
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<T> result;
        std::function<void(T)> continuation;
        std::weak_ptr<FrameThreadQueue> queue;
    };
    void Hand(std::function<void(T)> next, T result) const {
        if (auto queue = state_->queue.lock()) queue->Post([next = std::move(next), result] { next(result); });
    }
    std::shared_ptr<State> state_;
};

}  // namespace platform
