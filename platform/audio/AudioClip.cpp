/*
 * Finds a WAV file's channels, sample rate and length by walking its chunk headers. The length is
 * the data chunk's size divided by the byte rate, so the format chunk has to come before the data.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>

namespace platform {

namespace {
// The casts to uint8_t keep a signed char from spreading its sign bit into the higher bytes.
uint32_t Le32(const char* p) {
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
           (uint32_t(uint8_t(p[3])) << 24);
}
uint16_t Le16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
}  // namespace

// Reads the RIFF chunks of a WAV file up to its data chunk; the samples stay on disk.
Status AudioClip::LoadFrom() {
    char header[12];
    auto got = ReadAt(0, header, 12);
    if (!got) return Status::FailAs(got);
    if (*got < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return Status::Fail("not a WAV file");
    uint32_t byteRate = 0;
    uint64_t at = 12;
    char chunk[8];
    while ((got = ReadAt(at, chunk, 8)) && *got == 8) {
        at += 8;
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || (got = ReadAt(at, fmt, 16), !got || *got < 16)) break;
            channels = Le16(fmt + 2);
            frequency = int(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            // For example, 176400 bytes at 88200 bytes per second last 2 seconds.
            length = float(double(size) / byteRate);
            return {};
        }
        // RIFF pads chunks to an even length: a size of 5 advances by 6.
        at += uint64_t(size) + (size & 1);
    }
    if (!got) return Status::FailAs(got);
    return Status::Fail("WAV file without a format or data chunk");
}

}  // namespace platform
