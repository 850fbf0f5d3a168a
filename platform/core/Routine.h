#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace platform {

class Component;

// Recycles coroutine frames so starting a routine in a steady frame does not touch the heap.
struct RoutineFramePool {
    static void* Allocate(std::size_t size);
    static void Release(void* p, std::size_t size) noexcept;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds } kind = Kind::NextFrame;
    int64_t frame = 0;   // the frame in which it suspended
    double until = 0;    // frame time at which a Seconds wait ends
};

// A routine: a coroutine that pauses and resumes on later frames of the frame loop.
// Write it as a function returning Routine that co_awaits NextFrame() or Seconds(t).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RoutineFramePool::Release(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// Identifies a started routine so that it can be stopped. Reads as not running once the
// routine has ended for any reason.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Clear() { id_ = 0; }

private:
    uint64_t id_ = 0;
};

// Awaitables.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct SecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() { return {}; }
// Waits until at least `seconds` of frame time have passed, resuming in a later frame.
inline SecondsAwaiter Seconds(float seconds) { return {seconds}; }

}  // namespace platform
