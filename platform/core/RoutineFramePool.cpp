#include <array>
#include <new>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

namespace {
constexpr std::size_t kBucket = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are recycled

struct FreeLists {
    std::array<std::vector<void*>, kBuckets> lists;
    ~FreeLists() {
        for (auto& l : lists)
            for (void* p : l) ::operator delete(p);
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
    auto& list = Lists().lists[b - 1];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    list.reserve(16);
    return ::operator new(b * kBucket);
}

void RoutineFramePool::Release(void* p, std::size_t size) noexcept {
    std::size_t b = (size + kBucket - 1) / kBucket;
    if (b == 0 || b > kBuckets) {
        ::operator delete(p);
        return;
    }
    auto& list = Lists().lists[b - 1];
    if (list.size() == list.capacity()) {
        ::operator delete(p);  // never grow the list here: no allocation on release
        return;
    }
    list.push_back(p);
}

}  // namespace platform
