#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

// The engine's one source of randomness: unseeded in the game, seeded in tests.
class RandomSource {
public:
    RandomSource();
    explicit RandomSource(uint64_t seed) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }

    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    // Uniform point inside the unit disc.
    Vec2 InsideUnitCircle();

private:
    std::mt19937_64 gen_;
};

}  // namespace platform
