#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Something loaded by path from resources/. Loaded once, kept for the engine's life. Each kind
// names the file extensions it is found by (kExtensions) and reads its file in LoadFrom.
struct Asset {
    virtual ~Asset() = default;
    std::string path;               // the path it was asked for, e.g. "sound/click"
    std::filesystem::path file;     // the file it came from
};

struct TextAsset : Asset {
    static constexpr std::string_view kExtensions[] = {".json", ".txt"};
    std::string text;
    bool LoadFrom(std::string& error);
};

}  // namespace platform
