#include "platform/core/Ref.h"

namespace platform {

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
