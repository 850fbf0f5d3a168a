#include "platform/io/Resources.h"

#include "platform/io/Files.h"
#include "platform/io/Template.h"

namespace platform {

namespace fs = std::filesystem;

bool TextAsset::LoadFrom(std::string& error) {
    auto t = files::ReadAll(file, &error);
    if (!t) return false;
    text = std::move(*t);
    return true;
}

bool Template::LoadFrom(std::string& error) {
    auto t = files::ReadAll(file, &error);
    if (!t) return false;
    if (!json::Parse(*t, data, error)) return false;
    return true;
}

bool Resources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, const std::string_view* extensions,
                                           size_t extensionCount, std::string* error) const {
    if (!IsSafeRelativePath(path)) {
        if (error) *error = "resource path refused: '" + std::string(path) + "' leaves the resource folder";
        return std::nullopt;
    }
    std::error_code ec;
    fs::path rootCanonical = fs::weakly_canonical(root_, ec);
    auto inside = [&](const fs::path& candidate) {
        fs::path c = fs::weakly_canonical(candidate, ec);
        auto rel = c.lexically_relative(rootCanonical);
        return !rel.empty() && *rel.begin() != "..";
    };
    auto check = [&](const fs::path& candidate) -> std::optional<fs::path> {
        if (!fs::is_regular_file(candidate, ec)) return std::nullopt;
        if (!inside(candidate)) {
            if (error) *error = "resource path refused: '" + std::string(path) + "' leads outside the resource folder";
            return std::nullopt;
        }
        return candidate;
    };
    fs::path base = root_ / fs::path(std::string(path));
    for (size_t i = 0; i < extensionCount; ++i) {
        fs::path candidate = base;
        candidate += std::string(extensions[i]);
        if (auto r = check(candidate)) return r;
        if (error && !error->empty()) return std::nullopt;
    }
    return check(base);
}

std::string Resources::DisplayPath(const fs::path& file) const {
    auto rel = file.lexically_relative(root_);
    if (rel.empty() || *rel.begin() == "..") return file.string();
    return "resources/" + rel.generic_string();
}

void Resources::ReportRefusal(const std::string& why) const {
    if (reportRefusal_) reportRefusal_(why);
}

}  // namespace platform
