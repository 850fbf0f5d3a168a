#include "AllocationCounter.h"

#include <malloc.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/physics/PhysicsWorld.h"

// The counter sits under the whole malloc family, so what the C++ runtime, the standard library
// and the shared libraries (Box2D among them) take from the heap is counted as well, aligned
// operator new included. Only the benchmark's own thread counts: the services' worker threads
// allocate on their own schedule. Sanitizer builds keep their own allocator and count nothing.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Initial-exec TLS of the executable itself: reading it never allocates.
thread_local long tHeapAllocations = 0;
}  // namespace

long bench::HeapAllocations() { return tHeapAllocations; }
// Every heap block Box2D takes goes through the physics module's replacement of the library's
// allocation function, which counts them.
long bench::Box2DAllocations() { return platform::Box2DHeapBlocks(); }
bool bench::CountingAllocations() { return true; }

extern "C" {
void* malloc(size_t size) {
    ++tHeapAllocations;
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    ++tHeapAllocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    ++tHeapAllocations;
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    ++tHeapAllocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    ++tHeapAllocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1))) return EINVAL;
    ++tHeapAllocations;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}


#else

long bench::HeapAllocations() { return 0; }
long bench::Box2DAllocations() { return 0; }
bool bench::CountingAllocations() { return false; }

#endif
