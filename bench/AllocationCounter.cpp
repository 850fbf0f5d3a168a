#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gHeapAllocations{0};
}  // namespace

long bench::HeapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }

// Kept out of line: inlined into a caller, g++ would pair the malloc and free it sees against
// the new and delete and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
