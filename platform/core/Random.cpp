/*
 * Turns draws from one generator into floats, integers and disc points, so under a fixed seed the
 * order of calls decides the results.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <numbers>


namespace platform {

RandomSource::RandomSource() : gen_(std::random_device{}()) {}

float RandomSource::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits mapped onto [0, 1] inclusive, so both ends can come up.
    uint64_t bits = gen_() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

Vec2 RandomSource::InsideUnitCircle() {
    // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    float r = std::sqrt(Range(0.0f, 1.0f));
    float a = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return {r * std::cos(a), r * std::sin(a)};
}

}  // namespace platform
