/*
 * Keeps string and int preferences in one in-memory JSON object backed by a file. Load fills the
 * object and remembers the path, the getters and setters touch memory only, and Save writes the
 * whole object back. Changes are therefore lost unless Save follows them.
 */
#include "platform/io/Preferences.h"

#include <limits>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {
bool IsStorableInt(const Json& v) {
    // Unsigned values are tested first because the library also counts them as integers:
    // 18446744073709551615 read as int64_t would turn into -1 and pass the range check below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
    if (!v.is_number_integer()) return false;
    auto i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}
}  // namespace

Preferences::Preferences() : values_(std::make_unique<Json>(Json::object())) {}
Preferences::~Preferences() = default;

Status Preferences::Load(const std::filesystem::path& file) {
    // Set before anything can fail, so Save has a target even after a failed Load.
    file_ = file;
    *values_ = Json::object();
    // Asks for any entry, not just a regular file, so a folder or dangling link goes on to fail
    // the read and be moved aside instead of passing for a first start.
    if (!files::NameTaken(file)) return {};
    auto text = files::ReadAll(file, files::kMaxDataFileBytes);
    if (text && json::IsBlank(*text)) return {};
    Json parsed;
    Status parsing = text ? json::Parse(*text, parsed) : Status::FailAs(text);
    std::string why = parsing.error();
    if (parsing) {
        if (parsed.is_object()) {
            // Only what the store can hold is kept: anything else would read as a wrong
            // default, and would be written back as it came, however large.
            std::string dropped;
            for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                if (it->is_string() || IsStorableInt(*it))
                    (*values_)[it.key()] = std::move(it.value());
                else
                    dropped += (dropped.empty() ? "" : ", ") + json::Printable(it.key(), 64);
            }
            // With entries dropped, the file stays in place and the good ones are usable despite
            // the failure status; the next Save writes the file without the dropped ones.
            if (dropped.empty()) return {};
            return Status::Fail("preferences file " + file.string() + " holds entries other than strings and "
                                "32-bit integers, read as missing: " + json::Printable(dropped, 300));
        }
        why = "the text is not a JSON object";
    }
    // Reached for unreadable or oversized files as well as malformed ones; moving the file keeps
    // its content from being replaced by the next Save.
    auto moved = files::MoveAside(file, "damaged");
    return Status::Fail("preferences file " + file.string() + " is damaged (" + why + "); " +
                        (moved ? "moved to " + moved->string() : std::string("it could not be moved aside")));
}

Status Preferences::Save() const {
    // Before any Load there is no path, so this succeeds and writes nothing.
    if (file_.empty()) return {};
    return files::WriteAllAtomic(file_, values_->dump(4, ' ', false, Json::error_handler_t::replace));
}

bool Preferences::HasKey(std::string_view key) const { return values_->contains(key); }

bool Preferences::HasInt(std::string_view key) const {
    auto it = values_->find(key);
    return it != values_->end() && IsStorableInt(*it);
}

bool Preferences::HasString(std::string_view key) const {
    auto it = values_->find(key);
    return it != values_->end() && it->is_string();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_->find(key);
    // A key holding a string gives the default too, just like a missing one.
    if (it == values_->end() || !IsStorableInt(*it)) return defaultValue;
    return it->get<int>();
}

std::string Preferences::GetString(std::string_view key, const std::string& defaultValue) const {
    auto it = values_->find(key);
    if (it == values_->end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) { (*values_)[std::string(key)] = value; }
void Preferences::SetString(std::string_view key, const std::string& value) { (*values_)[std::string(key)] = value; }
void Preferences::DeleteKey(std::string_view key) { values_->erase(std::string(key)); }

}  // namespace platform
