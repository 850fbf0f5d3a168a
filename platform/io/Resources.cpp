/*
 * Turns a resource path into an opened, checked file and reads assets out of it. Load passes a
 * path through Resolve, which finds a name on disk, and then through OpenChecked, which tests the
 * file behind the open handle, so the two run in that order. While an asset loads, its reads go
 * through that checked handle; later reads open the file by its stored path. Refusals go to the
 * reporter, when one is set, as well as back to the caller.
 */
#include "platform/io/Resources.h"

#include <sys/stat.h>

#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Template.h"

namespace platform {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- assets

Result<const files::ReadHandle*> Asset::Source() const {
    // Resources::Load lends this handle for the length of a load and then clears it, which ties
    // the content to the very file that passed the checks. Afterwards the first read opens a
    // handle, which the asset keeps for later reads.
    if (checked_) return checked_;
    if (!ownHandle_) {
        auto h = files::ReadHandle::Open(file);
        if (!h) return Result<const files::ReadHandle*>::FailAs(h);
        ownHandle_ = std::move(*h);
    }
    return &*ownHandle_;
}

Result<std::string> Asset::ReadContent(uint64_t maxBytes) const {
    auto h = Source();
    if (!h) return Result<std::string>::FailAs(h);
    return h->ReadAll(maxBytes);
}

Status Asset::ParseContent(Json& out) const {
    auto text = ReadContent(files::kMaxTextResourceBytes);
    if (!text) return Status::FailAs(text);
    return json::Parse(*text, out);
}

Result<size_t> Asset::ReadAt(uint64_t offset, char* buffer, size_t n) const {
    auto h = Source();
    if (!h) return Result<size_t>::FailAs(h);
    return h->ReadAt(offset, buffer, n);
}

Result<files::ReadHandle> Asset::Reopen() const {
    auto h = files::ReadHandle::Open(file);
    // Device and inode together identify a file, so one replaced by a rename fails here, while one
    // rewritten in place passes. An asset without a recorded identity skips the comparison.
    if (h && identified_ && (h->device() != device_ || h->inode() != inode_))
        return Result<files::ReadHandle>::Fail(file.string() + " is no longer the file that was loaded");
    return h;
}

Status TextAsset::LoadFrom() {
    auto t = ReadContent(files::kMaxTextResourceBytes);
    if (!t) return Status::FailAs(t);
    text = std::move(*t);
    return {};
}

// Allocated up front so that data() has an object to return even before LoadFrom. The constructor
// and destructor stand here, where Json is a complete type, because unique_ptr needs that to
// delete it.
Template::Template() : data_(std::make_unique<Json>()) {}
Template::~Template() = default;

Status Template::LoadFrom() {
    return ParseContent(*data_);
}

// ---------------------------------------------------------------- resolving and opening

namespace {
bool Inside(const fs::path& file, const fs::path& rootCanonical) {
    // Compared part by part, not as text: against /res, /res/a.json gives "a.json",
    // /res-old/a.json gives "../res-old/a.json" and the root itself gives ".".
    auto rel = file.lexically_relative(rootCanonical);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}
}  // namespace

bool Resources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Only a whole part counts, so "a..b" passes, while "a/../b" is refused although it would
        // stay inside.
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

Result<fs::path> Resources::Resolve(std::string_view path, const std::string_view* extensions,
                                    size_t extensionCount) const {
    auto refused = [&](const char* how) {
        std::string why = "resource path refused: '" + std::string(path) + "' " + how;
        ReportRefusal(why);
        return Result<fs::path>::Fail(why);
    };
    if (!IsSafeRelativePath(path)) return refused("leaves the resource folder");
    std::error_code ec;
    fs::path rootCanonical = fs::weakly_canonical(root_, ec);
    fs::path base = root_ / fs::path(std::string(path));
    // The last round tries the path as given: with the extension ".json", "Prefabs/Unit" is looked
    // for as "Prefabs/Unit.json" and then as "Prefabs/Unit". The first regular file found decides,
    // even if it is then refused.
    for (size_t i = 0; i <= extensionCount; ++i) {
        fs::path candidate = base;
        if (i < extensionCount) candidate += std::string(extensions[i]);
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (!Inside(fs::weakly_canonical(candidate, ec), rootCanonical)) return refused("leads outside the resource folder");
        return candidate;
    }
    fs::path shown = base;
    if (extensionCount > 0) shown += std::string(extensions[0]);
    return Result<fs::path>::NotFound(DisplayPath(shown) + " does not exist");
}

Result<files::ReadHandle> Resources::Refuse(std::string_view path, const std::string& reason) const {
    std::string why = "resource path refused: '" + std::string(path) + "' " + reason;
    ReportRefusal(why);
    return Result<files::ReadHandle>::Fail(why);
}

Result<files::ReadHandle> Resources::OpenChecked(std::string_view path, const fs::path& file) {
    auto h = files::ReadHandle::Open(file);
    if (!h) {
        // Resolve saw a regular file: something else was put under the name since.
        std::error_code stat;
        const auto now = fs::status(file, stat);
        if (!stat && fs::exists(now) && !fs::is_regular_file(now)) return Refuse(path, "is not a file");
        return Result<files::ReadHandle>::Fail(DisplayPath(file) + ": " + h.error());
    }
    // The check is made on the file that was opened, so a link swapped in after the name was
    // resolved cannot lead the read anywhere else.
    std::error_code ec;
    const fs::path rootCanonical = fs::weakly_canonical(root_, ec);
    std::optional<fs::path> real = h->RealPath();
    if (!real) {
        // No /proc: where the name leads now, provided that is the very file that was opened.
        fs::path now = fs::canonical(file, ec);
        struct stat st {};
        if (ec || ::stat(now.c_str(), &st) != 0 || uint64_t(st.st_dev) != h->device() ||
            uint64_t(st.st_ino) != h->inode())
            return Refuse(path, "changed while it was opened");
        real = now;
    }
    if (!Inside(*real, rootCanonical)) return Refuse(path, "leads outside the resource folder");
    return std::move(*h);
}

std::string Resources::DisplayPath(const fs::path& file) const {
    // Worked out against root_ as given, not its canonical form, because Resolve builds its
    // candidates from root_.
    auto rel = file.lexically_relative(root_);
    if (rel.empty() || *rel.begin() == "..") return file.string();
    return "resources/" + rel.generic_string();
}

void Resources::ReportRefusal(const std::string& why) const {
    if (reportRefusal_) reportRefusal_(why);
}

}  // namespace platform
