#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Files.h"
#include "platform/io/JsonFwd.h"
#include "platform/io/Result.h"

namespace platform {

// Something loaded by path from resources/. Loaded once, kept for the engine's life. Each kind
// names the file extensions it is found by (kExtensions) and reads its file in LoadFrom.
struct Asset {
    virtual ~Asset() = default;
    std::string path;               // the path it was asked for, e.g. "sound/click"
    std::filesystem::path file;     // the file it came from

    // For LoadFrom: the bytes of the file. Loaded through Resources they come from the file
    // that was opened and checked to lie inside the resource folder, never from whatever the
    // name leads to by the time it is read.
    Result<std::string> ReadContent(uint64_t maxBytes = files::kMaxResourceFileBytes) const;
    // For formats written as JSON (templates, animations): the content, read as a text
    // resource and parsed.
    Status ParseContent(Json& out) const;
    // For formats read in pieces: up to n bytes at the offset, from the same file.
    Result<size_t> ReadAt(uint64_t offset, char* buffer, size_t n) const;
    // For a later reader (the audio device, the renderer): the file opened again, refused
    // unless the name still leads to the very file that was loaded.
    Result<files::ReadHandle> Reopen() const;

private:
    friend class Resources;
    Result<const files::ReadHandle*> Source() const;
    const files::ReadHandle* checked_ = nullptr;         // set by Resources during LoadFrom
    mutable std::optional<files::ReadHandle> ownHandle_;  // an asset loaded without Resources
    bool identified_ = false;
    uint64_t device_ = 0, inode_ = 0;
};

struct TextAsset : Asset {
    static constexpr std::string_view kExtensions[] = {".json", ".txt"};
    std::string text;
    Status LoadFrom();
};

}  // namespace platform
