#include "platform/core/Ref.h"

#include <array>
#include <new>

namespace platform {

namespace {

constexpr std::size_t kLine = Handled::kCacheLine;

// Objects and components are carved in line-sized steps from large chunks, one size at a time,
// and a freed block goes back to its size's list. The objects a battle makes together (its
// units' components of one type) so lie side by side in memory, which the passes over them
// in every frame read far faster than blocks scattered across the heap. The chunks are kept
// for the life of the process, as the world reuses its blocks from one scene to the next.
// Everything here runs on the frame thread, like the handle table beside it.
class HandledBlocks {
public:
    static constexpr std::size_t kSizes = 16;  // blocks up to 1 KiB; larger ones stand alone
    static constexpr std::size_t kChunk = 64 * 1024;

    void* Take(std::size_t n) {
        const std::size_t k = SizeOf(n);
        if (k == 0 || k > kSizes) return ::operator new(n, std::align_val_t(kLine));
        Size& s = sizes_[k - 1];
        if (Free* f = s.free) {
            s.free = f->next;
            return f;
        }
        const std::size_t bytes = k * kLine;
        if (!s.next || s.next + bytes > s.end) {
            s.next = static_cast<char*>(::operator new(kChunk, std::align_val_t(kLine)));
            s.end = s.next + kChunk;
        }
        void* block = s.next;
        s.next += bytes;
        return block;
    }
    void Give(void* p, std::size_t n) {
        const std::size_t k = SizeOf(n);
        if (k == 0 || k > kSizes) {
            ::operator delete(p, std::align_val_t(kLine));
            return;
        }
        Size& s = sizes_[k - 1];
        s.free = new (p) Free{s.free};
    }

private:
    struct Free {
        Free* next;
    };
    struct Size {
        Free* free = nullptr;
        char* next = nullptr;  // the uncarved rest of the newest chunk
        char* end = nullptr;
    };
    static std::size_t SizeOf(std::size_t n) { return (n + kLine - 1) / kLine; }
    std::array<Size, kSizes> sizes_{};
};

HandledBlocks& Blocks() {
    static HandledBlocks* blocks = new HandledBlocks;  // outlives every static object
    return *blocks;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Each block on its own, so that the address sanitizer watches every one.
void* Handled::operator new(std::size_t n) { return ::operator new(n, std::align_val_t(kLine)); }
void Handled::operator delete(void* p, std::size_t) { ::operator delete(p, std::align_val_t(kLine)); }
#else
void* Handled::operator new(std::size_t n) { return Blocks().Take(n); }
void Handled::operator delete(void* p, std::size_t n) {
    if (p) Blocks().Give(p, n);
}
#endif

void HandleTable::Acquire(uint32_t& slot, uint32_t& gen) {
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(gens_.size());
        gens_.push_back(0);
    }
    gen = ++gens_[slot];
}

void HandleTable::Release(uint32_t slot) {
    if (slot == 0 || slot >= gens_.size()) return;
    ++gens_[slot];  // every handle of the old generation now reads none
    free_.push_back(slot);
}

}  // namespace platform
