#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/Json.h"

namespace platform {

// Key-value store of integers and strings, kept as one JSON file in the data folder and
// written out on request.
class Preferences {
public:
    // Reads the file. False when it was not taken as it was, and error says what happened: a
    // damaged file (not JSON, too deep, too large, not a file at all) is moved aside and the
    // store starts empty; entries that are neither strings nor integers the store can hold
    // are dropped, so they read as missing.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr);
    bool Save(std::string* error = nullptr) const;

    bool HasKey(std::string_view key) const;
    // The key holds a value of that kind; a value of the other kind reads as missing for it.
    bool HasInt(std::string_view key) const;
    bool HasString(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, const std::string& value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    Json values_ = Json::object();
};

// Game-facing entry points on the current engine's store.
struct PlayerPrefs {
    static bool HasKey(std::string_view key);
    static bool HasInt(std::string_view key);
    static bool HasString(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, const std::string& value);
    static void DeleteKey(std::string_view key);
    // Writes the store to disk; a failure is reported to the crash reporter.
    static void Save();
};

}  // namespace platform
