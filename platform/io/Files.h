#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

bool Exists(const std::filesystem::path& path);
// The whole file as bytes; none when it cannot be read (error says why).
std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);
// Replaces the file's content as a whole: the text goes to a temporary file in the same
// folder, which is then renamed over the target, so a crash never leaves half a file.
bool WriteAllAtomic(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
bool Delete(const std::filesystem::path& path);
// Renames a file to "<name>.<label>-N" with the lowest N not taken; returns the new path.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view label);

}  // namespace platform::files
