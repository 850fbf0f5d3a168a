#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace platform::files {

// The data folder's own files (save, records, preferences) are a few KB; anything this large
// is refused unread.
inline constexpr uint64_t kMaxDataFileBytes = uint64_t(4) << 20;
// Whole-file reads of resources: texts and templates (the largest is a few KB), and images.
inline constexpr uint64_t kMaxTextResourceBytes = uint64_t(4) << 20;
inline constexpr uint64_t kMaxResourceFileBytes = uint64_t(16) << 20;

// A regular file, following links.
bool Exists(const std::filesystem::path& path);
// Anything at all under that name: a file, a folder, a pipe, a link (even a dangling one).
bool NameTaken(const std::filesystem::path& path);

// A file opened for reading and checked to be a regular file. Opening never blocks (a pipe or
// device under the name is refused, not waited on); reads go to what was opened, whatever
// the name points at afterwards.
class ReadHandle {
public:
    // notFound() when nothing is under the name; a folder, pipe or device there fails with
    // "<path> is a folder, not a file".
    static Result<ReadHandle> Open(const std::filesystem::path& path);
    ReadHandle(ReadHandle&& other) noexcept;
    ReadHandle& operator=(ReadHandle&& other) noexcept;
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    ~ReadHandle();

    int fd() const { return fd_; }
    uint64_t size() const { return size_; }
    // Identity of the opened file, to tell whether a name still leads to it.
    uint64_t device() const { return device_; }
    uint64_t inode() const { return inode_; }
    // The full content; refused without reading when the file holds more than maxBytes.
    Result<std::string> ReadAll(uint64_t maxBytes) const;
    // Up to n bytes at the offset; fewer at the end of the file.
    Result<size_t> ReadAt(uint64_t offset, char* buffer, size_t n) const;
    // Where the opened file really is (links resolved), when the system can tell.
    std::optional<std::filesystem::path> RealPath() const;

private:
    ReadHandle() = default;
    int fd_ = -1;
    uint64_t size_ = 0, device_ = 0, inode_ = 0;
    std::filesystem::path path_;
};

// The whole file as bytes, refusing a file larger than maxBytes before reading any of it; a
// failure when it cannot be read or is not a regular file (notFound() when there is none).
Result<std::string> ReadAll(const std::filesystem::path& path, uint64_t maxBytes = UINT64_MAX);
// Replaces the file's content as a whole: the text goes to a fresh temporary file in the same
// folder (created exclusively, never through a link), which is then renamed over the target,
// and the folder is synced. Every rename installs a whole file, also with several writers.
Status WriteAllAtomic(const std::filesystem::path& path, std::string_view content);
// What marks the temporary files of WriteAllAtomic: "<name>.tmp-<pid>-<n>".
inline constexpr const char* kTemporaryMark = ".tmp-";
inline constexpr int64_t kTemporaryMaxAgeSeconds = 600;
// Removes the temporary files in the folder that a killed write left behind: those whose
// writer process is gone, or that are older than any write takes. Returns how many.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);
// Appends one line to a log with a single write, on a line of its own even when the log
// ends in a line cut short. The log is only ever a regular file of its
// own: a link is not followed (it could lead to the save) and a pipe is not waited on.
void AppendLogLine(const std::filesystem::path& path, std::string_view line);
// Removes the file; nothing under the name counts as done.
Status Delete(const std::filesystem::path& path);
// Renames whatever is under the name to "<name>.<label>-N" with the lowest N not taken;
// returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view label);

}  // namespace platform::files
