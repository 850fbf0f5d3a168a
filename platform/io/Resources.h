#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/io/Json.h"

namespace platform {

// Something loaded by path from resources/. Loaded once, kept for the engine's life.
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

    // None when the resource does not exist or cannot be read; the last problem is kept in
    // lastError() (a missing resource is not an error and leaves it empty).
    template <class T>
    const T* Load(std::string_view path) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if (auto it = cache_.find(key); it != cache_.end()) return static_cast<const T*>(it->second.get());
        lastError_.clear();
        auto file = Resolve(path, std::data(T::kExtensions), std::size(T::kExtensions), &lastError_);
        if (!file) {
            if (!lastError_.empty()) ReportRefusal(lastError_);
            return nullptr;
        }
        auto asset = std::make_unique<T>();
        asset->path = std::string(path);
        asset->file = *file;
        if (!asset->LoadFrom(lastError_) || !LoadParts(*asset)) {
            lastError_ = DisplayPath(*file) + ": " + lastError_;
            return nullptr;
        }
        const T* raw = asset.get();
        cache_.emplace(key, std::move(asset));
        return raw;
    }
    const std::string& lastError() const { return lastError_; }
    // "resources/scenes/Main.json" for a file under the resource folder.
    std::string DisplayPath(const std::filesystem::path& file) const;
    void ClearCache() { cache_.clear(); }

private:
    // Asset kinds made of other resources (an animation controller names clips, a clip names
    // sprites) declare LoadParts(Resources&, std::string& error) and load them through here.
    template <class T>
    bool LoadParts(T& asset) {
        if constexpr (requires(std::string& e) { asset.LoadParts(*this, e); }) {
            std::string why;  // the parts' own loads reuse lastError_
            bool ok = asset.LoadParts(*this, why);
            lastError_ = std::move(why);
            return ok;
        } else {
            return true;
        }
    }
    void ReportRefusal(const std::string& why) const;
    std::filesystem::path root_;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache_;
    std::string lastError_;
};

// Game-facing entry point on the current engine's resources.
struct ResourceLoader {
    template <class T>
    static const T* Load(std::string_view path);
};

}  // namespace platform
