#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

// Something loaded by path from resources/. Loaded once, kept for the engine's life.
struct Asset {
    virtual ~Asset() = default;
    std::string path;               // the path it was asked for, e.g. "sound/click"
    std::filesystem::path file;     // the file it came from

    // For LoadFrom: the bytes of the file. Loaded through Resources they come from the file
    // that was opened and checked to lie inside the resource folder, never from whatever the
    // name leads to by the time it is read.
    std::optional<std::string> ReadContent(std::string& error, uint64_t maxBytes = files::kMaxResourceFileBytes) const;
    // For formats read in pieces: up to n bytes at the offset, from the same file.
    std::optional<size_t> ReadAt(uint64_t offset, char* buffer, size_t n, std::string& error) const;
    // For a later reader (the audio device, the renderer): the file opened again, refused
    // unless the name still leads to the very file that was loaded.
    std::optional<files::ReadHandle> Reopen(std::string& error) const;

private:
    friend class Resources;
    const files::ReadHandle* Source(std::string& error) const;
    const files::ReadHandle* checked_ = nullptr;         // set by Resources during LoadFrom
    mutable std::optional<files::ReadHandle> ownHandle_;  // an asset loaded without Resources
    bool identified_ = false;
    uint64_t device_ = 0, inode_ = 0;
};

// Why a load gave nothing: no such resource, a path or file that is not allowed (it leaves
// the resource folder, or is not a plain file), or a file that is there but cannot be read
// or is not of its kind.
enum class ResourceProblem { None, Missing, Refused, Broken };

struct TextAsset : Asset {
    static constexpr std::string_view kExtensions[] = {".json", ".txt"};
    std::string text;
    bool LoadFrom(std::string& error);
};

// An object template ("Prefabs/..."): the data of one object tree, built on instantiation.
struct Template : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    Json data;
    bool LoadFrom(std::string& error);
};

class Resources {
public:
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // The file behind a resource path, trying the asset kind's extensions. Refuses (and
    // says why in error) a path that is absolute or would leave the resource folder.
    std::optional<std::filesystem::path> Resolve(std::string_view path, const std::string_view* extensions,
                                                 size_t extensionCount, std::string* error = nullptr) const;
    static bool IsSafeRelativePath(std::string_view path);

    // None when the resource does not exist or cannot be read; what went wrong is kept in
    // lastProblem() and lastError() (a missing resource is not an error and leaves it empty)
    // and said in full by lastReason(). Refusals are reported to the crash reporter here.
    template <class T>
    const T* Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if (auto it = cache_.find(key); it != cache_.end()) return static_cast<const T*>(it->second.get());
        lastError_.clear();
        lastProblem_ = ResourceProblem::None;
        auto file = Resolve(path, std::data(T::kExtensions), std::size(T::kExtensions), &lastError_);
        if (!file) {
            if (!lastError_.empty()) {
                lastProblem_ = ResourceProblem::Refused;
                ReportRefusal(lastError_);
            } else {
                lastProblem_ = ResourceProblem::Missing;
                lastMissing_ = DisplayPath(root_ / (std::string(path) + std::string(T::kExtensions[0])));
            }
            return nullptr;
        }
        auto opened = OpenChecked(path, *file);
        if (!opened) return nullptr;
        auto asset = std::make_unique<T>();
        asset->path = std::string(path);
        asset->file = *file;
        asset->checked_ = &*opened;
        asset->identified_ = true;
        asset->device_ = opened->device();
        asset->inode_ = opened->inode();
        const bool loaded = asset->LoadFrom(lastError_);
        asset->checked_ = nullptr;
        asset->ownHandle_.reset();
        if (!loaded) {
            lastProblem_ = ResourceProblem::Broken;
            lastError_ = DisplayPath(*file) + ": " + lastError_;
            return nullptr;
        }
        const T* raw = asset.get();
        cache_.emplace(key, std::move(asset));
        return raw;
    }
    const std::string& lastError() const { return lastError_; }
    ResourceProblem lastProblem() const { return lastProblem_; }
    // A sentence for a report: "resources/Languages/fra.json does not exist", or the error.
    std::string lastReason() const;
    // "resources/scenes/Main.json" for a file under the resource folder.
    std::string DisplayPath(const std::filesystem::path& file) const;
    void ClearCache() { cache_.clear(); }

private:
    // Opens the resolved file and checks the opened file itself: a regular file inside the
    // resource folder. Sets the problem and the error otherwise.
    std::optional<files::ReadHandle> OpenChecked(std::string_view path, const std::filesystem::path& file);
    void ReportRefusal(const std::string& why) const;
    std::filesystem::path root_;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache_;
    std::string lastError_;
    std::string lastMissing_;
    ResourceProblem lastProblem_ = ResourceProblem::None;
};

// Game-facing entry point on the current engine's resources.
struct ResourceLoader {
    template <class T>
    static const T* Load(std::string_view path);
};

}  // namespace platform
