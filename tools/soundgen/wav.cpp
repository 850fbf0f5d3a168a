/*
 * Writes a buffer as a WAV file: a 44-byte header whose sizes follow from the sample count, then
 * the samples as little-endian 16-bit integers.
 */
#include <algorithm>
#include <fstream>

#include "dsp.hpp"

namespace sg {

namespace {

// Shifting bytes out lowest first gives the same file on any host byte order.
void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

// 16-bit PCM, mono, kSampleRate.
bool writeWav(const std::string& path, const Buffer& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size counts everything after its own field: 36 more header bytes plus the data.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);                   // chunk size
    putLe(out, 1, 2);                    // PCM
    putLe(out, 1, 2);                    // mono
    putLe(out, kSampleRate, 4);          // sample rate
    putLe(out, kSampleRate * 2, 4);      // byte rate
    putLe(out, 2, 2);                    // block align
    putLe(out, 16, 2);                   // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping comes first because 1.2 would scale to about 39320 and turn negative in 16
        // bits.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace sg
