#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/JsonFwd.h"
#include "platform/io/Result.h"

namespace platform {

// Key-value store of integers and strings, kept as one JSON file in the data folder and
// written out on request.
class Preferences {
public:
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Reads the file. A failure when it was not taken as it was, saying what happened: a
    // damaged file (not JSON, too deep, too large, not a file at all) is moved aside and the
    // store starts empty; entries that are neither strings nor integers the store can hold
    // are dropped, so they read as missing.
    Status Load(const std::filesystem::path& file);
    Status Save() const;

    bool HasKey(std::string_view key) const;
    // The key holds a value of that kind; a value of the other kind reads as missing for it.
    bool HasInt(std::string_view key) const;
    bool HasString(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, const std::string& value);
    void DeleteKey(std::string_view key);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<Json> values_;  // an object; held apart so this header needs no JSON library
};

}  // namespace platform
