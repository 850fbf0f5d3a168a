#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>

namespace platform {

namespace {
uint32_t Le32(const char* p) {
    return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
           (uint32_t(uint8_t(p[3])) << 24);
}
uint16_t Le16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
}  // namespace

// Reads the RIFF chunks of a WAV file up to its data chunk; the samples stay on disk.
bool AudioClip::LoadFrom(std::string& error) {
    std::ifstream in(file, std::ios::binary);
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    uint32_t byteRate = 0;
    char chunk[8];
    while (in.read(chunk, 8)) {
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) break;
            channels = Le16(fmt + 2);
            frequency = int(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            length = float(double(size) / byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "WAV file without a format or data chunk";
    return false;
}

}  // namespace platform
