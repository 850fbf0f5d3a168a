#include <array>
#include <new>

#include "platform/core/Routine.h"

namespace platform {

namespace {
constexpr std::size_t kBucket = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are recycled
// Frames kept per size: far more than a battle runs at once, so steady play never allocates,
// while a one-off burst does not hold its memory for good.
constexpr std::size_t kKeptPerBucket = 4096;

// A free frame holds the link to the next free one of its size, so keeping any number of
// frames needs no memory of its own (and releasing one never allocates).
struct FreeFrame {
    FreeFrame* next;
};
struct FreeList {
    FreeFrame* head = nullptr;
    std::size_t count = 0;
};
struct FreeLists {
    std::array<FreeList, kBuckets> lists;
    ~FreeLists() {
        for (auto& l : lists)
            while (l.head) {
                FreeFrame* f = l.head;
                l.head = f->next;
                ::operator delete(f);
            }
    }
};
FreeLists& Lists() {
    static FreeLists f;
    return f;
}
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    std::size_t b = (size + kBucket - 1) / kBucket;
    if (b == 0 || b > kBuckets) return ::operator new(size);
    FreeList& list = Lists().lists[b - 1];
    if (FreeFrame* f = list.head) {
        list.head = f->next;
        --list.count;
        return f;
    }
    return ::operator new(b * kBucket);
}

void RoutineFramePool::Release(void* p, std::size_t size) noexcept {
    std::size_t b = (size + kBucket - 1) / kBucket;
    if (b == 0 || b > kBuckets) {
        ::operator delete(p);
        return;
    }
    FreeList& list = Lists().lists[b - 1];
    if (list.count >= kKeptPerBucket) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<FreeFrame*>(p);
    f->next = list.head;
    list.head = f;
    ++list.count;
}

}  // namespace platform
