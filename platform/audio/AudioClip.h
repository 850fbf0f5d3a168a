#pragma once
#include "platform/io/Asset.h"

namespace platform {

// A sound clip. Headless, only its format and length are read; the desktop backend decodes it.
struct AudioClip : Asset {
    static constexpr std::string_view kExtensions[] = {".wav"};
    float length = 0;  // seconds
    int frequency = 0;
    int channels = 0;
    Status LoadFrom();
};

}  // namespace platform
