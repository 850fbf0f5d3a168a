#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/io/Asset.h"
#include "platform/io/Result.h"

namespace platform {

// How a part named by another resource failed, after its path: "does not exist" or
// "cannot be loaded: <why>".
template <class T>
std::string PartFailure(const Result<T>& load) {
    return load.notFound() ? std::string("does not exist") : "cannot be loaded: " + load.error();
}

class Resources {
public:
    explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    static bool IsSafeRelativePath(std::string_view path);

    // The asset at a resource path (cached: a second load gives the same one), or why there is
    // none: the path does not exist (notFound(), "resources/Languages/fra.json does not exist"),
    // is refused (absolute, or leading out of the resource folder; also reported to the crash
    // reporter here) or the file cannot be read or decoded ("resources/x.json: ...").
    template <class T>
    Result<const T*> Load(std::string_view path) {
        if (auto it = cache_.find(KeyView{typeid(T), path}); it != cache_.end())
            return static_cast<const T*>(it->second.get());
        // A broken file stays broken for the run: it is not read and parsed again at every
        // request (a pool asking for a broken template over and over, a file of megabytes).
        if (auto it = broken_.find(KeyView{typeid(T), path}); it != broken_.end())
            return Result<const T*>::Fail(it->second);
        auto file = Resolve(path, std::data(T::kExtensions), std::size(T::kExtensions));
        if (!file) return Result<const T*>::FailAs(file);
        auto opened = OpenChecked(path, *file);
        if (!opened) return Result<const T*>::FailAs(opened);
        auto asset = std::make_unique<T>();
        asset->path = std::string(path);
        asset->file = *file;
        asset->checked_ = &*opened;
        asset->identified_ = true;
        asset->device_ = opened->device();
        asset->inode_ = opened->inode();
        Status loaded = asset->LoadFrom();
        if (loaded) loaded = LoadParts(*asset);
        asset->checked_ = nullptr;
        asset->ownHandle_.reset();
        if (!loaded) {
            std::string why = DisplayPath(*file) + ": " + loaded.error();
            broken_.emplace(Key{typeid(T), std::string(path)}, why);
            return Result<const T*>::Fail(std::move(why));
        }
        const T* raw = asset.get();
        cache_.emplace(Key{typeid(T), std::string(path)}, std::move(asset));
        return raw;
    }
    // "resources/scenes/Main.json" for a file under the resource folder.
    std::string DisplayPath(const std::filesystem::path& file) const;
    void ClearCache() {
        cache_.clear();
        broken_.clear();
    }
    // Where refused paths are reported (the engine's crash reporter).
    void SetRefusalReporter(std::function<void(const std::string&)> report) { reportRefusal_ = std::move(report); }

private:
    // The file behind a resource path, trying the asset kind's extensions. Refuses a path that
    // is absolute or would leave the resource folder.
    Result<std::filesystem::path> Resolve(std::string_view path, const std::string_view* extensions,
                                          size_t extensionCount) const;
    // Asset kinds made of other resources (an animation controller names clips, a clip names
    // sprites) declare Status LoadParts(Resources&) and load them through here.
    template <class T>
    Status LoadParts(T& asset) {
        if constexpr (requires { asset.LoadParts(*this); }) return asset.LoadParts(*this);
        else return {};
    }
    // Opens the resolved file and checks the opened file itself: a regular file inside the
    // resource folder.
    Result<files::ReadHandle> OpenChecked(std::string_view path, const std::filesystem::path& file);
    Result<files::ReadHandle> Refuse(std::string_view path, const std::string& reason) const;
    void ReportRefusal(const std::string& why) const;
    std::filesystem::path root_;
    std::function<void(const std::string&)> reportRefusal_;
    // Looked up by kind and path without building a key string.
    struct Key {
        std::type_index type;
        std::string path;
    };
    struct KeyView {
        std::type_index type;
        std::string_view path;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.type != b.type) return a.type < b.type;
            return std::string_view(a.path) < std::string_view(b.path);
        }
    };
    std::map<Key, std::unique_ptr<Asset>, KeyLess> cache_;
    std::map<Key, std::string, KeyLess> broken_;
};

}  // namespace platform
