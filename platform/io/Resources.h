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

namespace platform {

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
        if (auto it = cache_.find(KeyView{typeid(T), path}); it != cache_.end())
            return static_cast<const T*>(it->second.get());
        // A broken file stays broken for the run: it is not read and parsed again at every
        // request (a pool asking for a broken template over and over, a file of megabytes).
        if (auto it = broken_.find(KeyView{typeid(T), path}); it != broken_.end()) {
            lastProblem_ = ResourceProblem::Broken;
            lastError_ = it->second;
            return nullptr;
        }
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
        if (!loaded || !LoadParts(*asset)) {
            lastProblem_ = ResourceProblem::Broken;
            lastError_ = DisplayPath(*file) + ": " + lastError_;
            broken_.emplace(Key{typeid(T), std::string(path)}, lastError_);
            return nullptr;
        }
        const T* raw = asset.get();
        cache_.emplace(Key{typeid(T), std::string(path)}, std::move(asset));
        return raw;
    }
    const std::string& lastError() const { return lastError_; }
    ResourceProblem lastProblem() const { return lastProblem_; }
    // A sentence for a report: "resources/Languages/fra.json does not exist", or the error.
    std::string lastReason() const;
    // "resources/scenes/Main.json" for a file under the resource folder.
    std::string DisplayPath(const std::filesystem::path& file) const;
    void ClearCache() {
        cache_.clear();
        broken_.clear();
    }
    // Where refused paths are reported (the engine's crash reporter).
    void SetRefusalReporter(std::function<void(const std::string&)> report) { reportRefusal_ = std::move(report); }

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
    // Opens the resolved file and checks the opened file itself: a regular file inside the
    // resource folder. Sets the problem and the error otherwise.
    std::optional<files::ReadHandle> OpenChecked(std::string_view path, const std::filesystem::path& file);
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
    std::string lastError_;
    std::string lastMissing_;
    ResourceProblem lastProblem_ = ResourceProblem::None;
};

}  // namespace platform
