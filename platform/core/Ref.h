#pragma once
#include <cstdint>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

// Thrown when code reaches through a Ref whose object is gone. The frame loop catches it
// around every callback and reports it, as a game engine reports a missing reference.
struct MissingReference : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Asks for the cache line holding p ahead of its use, in a loop over objects that lie all over
// the heap. A prefetch never faults: p need not be valid.
inline void PrefetchMemory(const void* p) { __builtin_prefetch(p); }

// Process-wide table of live objects. Each entry has a generation that changes when the
// object goes away, so a stale handle is detected with one comparison and never dangles.
class HandleTable {
public:
    static bool Alive(uint32_t slot, uint32_t gen) { return slot != 0 && slot < gens_.size() && gens_[slot] == gen; }
    static void Acquire(uint32_t& slot, uint32_t& gen);
    static void Release(uint32_t slot);

private:
    static inline std::vector<uint32_t> gens_{0};
    static inline std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at (objects and components).
class Handled {
public:
    Handled() { HandleTable::Acquire(slot_, gen_); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { Invalidate(); }
    // Objects and components start on a cache line, so that the fields a frame reads of
    // each, kept together in its class, come in one line rather than two; blocks of one
    // size lie side by side (see Ref.cpp).
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n);
    static constexpr std::size_t kCacheLine = 64;
    bool IsAlive() const { return HandleTable::Alive(slot_, gen_); }
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return gen_; }

protected:
    // From here on every Ref to this reads as none.
    void Invalidate() {
        if (slot_ != 0) HandleTable::Release(slot_);
        slot_ = 0;
    }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Weak handle: compares equal to none once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Assign(o.get()); }

    T* get() const { return ptr_ && HandleTable::Alive(slot_, gen_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference("a reference to a destroyed or unset object was used");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; slot_ = gen_ = 0; }
    // Asks for the cache line at `offset` into the target ahead of its use; harmless when the
    // target is gone, as a prefetch never faults.
    void Prefetch(std::size_t offset = 0) const {
        if (ptr_) PrefetchMemory(reinterpret_cast<const char*>(ptr_) + offset);
    }

private:
    void Assign(T* p) {
        ptr_ = p;
        if (p) {
            const Handled* h = p;
            slot_ = h->handleSlot();
            gen_ = h->handleGeneration();
        } else {
            slot_ = gen_ = 0;
        }
    }
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace platform
