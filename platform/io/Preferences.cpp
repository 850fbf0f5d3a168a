#include "platform/io/Preferences.h"

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

Preferences::Preferences() : values_(std::make_unique<Json>(Json::object())) {}
Preferences::~Preferences() = default;

bool Preferences::Load(const std::filesystem::path& file, std::string* error) {
    file_ = file;
    *values_ = Json::object();
    if (!files::Exists(file)) return true;
    std::string readError;
    auto text = files::ReadAll(file, &readError);
    Json parsed;
    std::string parseError;
    if (text && !json::IsBlank(*text) && json::Parse(*text, parsed, parseError) && parsed.is_object()) {
        *values_ = std::move(parsed);
        return true;
    }
    if (text && json::IsBlank(*text)) return true;
    auto moved = files::MoveAside(file, "damaged");
    if (error)
        *error = "preferences file " + file.string() + " is damaged (" + (text ? parseError : readError) +
                 "); moved to " + (moved ? moved->string() : std::string("(could not move)"));
    return false;
}

bool Preferences::Save(std::string* error) const {
    if (file_.empty()) return true;
    return files::WriteAllAtomic(file_, values_->dump(4), error);
}

bool Preferences::HasKey(std::string_view key) const { return values_->contains(key); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_->find(key);
    if (it == values_->end() || !it->is_number_integer()) return defaultValue;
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
void Preferences::DeleteAll() { *values_ = Json::object(); }

}  // namespace platform
