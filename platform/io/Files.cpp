#include "platform/io/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

namespace {

std::string Why(const std::string& what, const fs::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

std::string TooLarge(const fs::path& path, uint64_t size, uint64_t maxBytes) {
    return path.string() + " is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) +
           " are read)";
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder; the rename itself has happened either way.
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool NameTaken(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// ---------------------------------------------------------------- reading

Result<ReadHandle> ReadHandle::Open(const fs::path& path) {
    // Non-blocking, so a pipe under the name cannot hold the game up; no controlling terminal.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return Result<ReadHandle>::NotFound(Why("cannot open", path, err));
        return Result<ReadHandle>::Fail(Why("cannot open", path, err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int saved = errno;
        ::close(fd);
        return Result<ReadHandle>::Fail(Why("cannot read", path, saved));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result<ReadHandle>::Fail(path.string() + " is " + KindOf(st.st_mode) + ", not a file");
    }
    ReadHandle h;
    h.fd_ = fd;
    h.size_ = uint64_t(st.st_size);
    h.device_ = uint64_t(st.st_dev);
    h.inode_ = uint64_t(st.st_ino);
    h.path_ = path;
    return Result<ReadHandle>(std::move(h));
}

ReadHandle::ReadHandle(ReadHandle&& other) noexcept
    : fd_(other.fd_), size_(other.size_), device_(other.device_), inode_(other.inode_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

ReadHandle& ReadHandle::operator=(ReadHandle&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        device_ = other.device_;
        inode_ = other.inode_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

ReadHandle::~ReadHandle() {
    if (fd_ >= 0) ::close(fd_);
}

Result<size_t> ReadHandle::ReadAt(uint64_t offset, char* buffer, size_t n) const {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd_, buffer + done, n - done, off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Result<size_t>::Fail(Why("cannot read", path_, errno));
        }
        if (got == 0) break;
        done += size_t(got);
    }
    return done;
}

Result<std::string> ReadHandle::ReadAll(uint64_t maxBytes) const {
    // The size is checked first, so a huge (or sparse) file costs nothing; the read itself
    // also stops past the limit, for a file that grows meanwhile.
    if (size_ > maxBytes) return Result<std::string>::Fail(TooLarge(path_, size_, maxBytes));
    std::string out;
    out.reserve(size_t(size_));
    char chunk[65536];
    for (;;) {
        ssize_t got = ::pread(fd_, chunk, sizeof chunk, off_t(out.size()));
        if (got < 0) {
            if (errno == EINTR) continue;
            return Result<std::string>::Fail(Why("cannot read", path_, errno));
        }
        if (got == 0) break;
        if (out.size() + size_t(got) > maxBytes)
            return Result<std::string>::Fail(TooLarge(path_, out.size() + size_t(got), maxBytes));
        out.append(chunk, size_t(got));
    }
    return out;
}

std::optional<fs::path> ReadHandle::RealPath() const {
    std::error_code ec;
    fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(fd_), ec);
    if (ec || real.empty() || !real.is_absolute()) return std::nullopt;
    return real;
}

Result<std::string> ReadAll(const fs::path& path, uint64_t maxBytes) {
    auto h = ReadHandle::Open(path);
    if (!h) return Result<std::string>::FailAs(h);
    return h->ReadAll(maxBytes);
}

// ---------------------------------------------------------------- writing

Status WriteAllAtomic(const fs::path& path, std::string_view content) {
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    // A name of its own for every write, created exclusively and never through a link: two
    // writers never share a temporary file, and a link planted under the name is not followed.
    // The writer's process id in the name tells a later start whether anyone still holds it.
    static std::atomic<uint64_t> counter{0};
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path;
        tmp += kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return Status::Fail(Why("cannot create a temporary file for", path, errno));
    auto fail = [&](const char* what, int err) {
        ::unlink(tmp.c_str());
        return Status::Fail(Why(what, path, err));
    };
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            return fail("cannot write", saved);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        return fail("cannot flush", saved);
    }
    if (::close(fd) != 0) return fail("cannot flush", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace", errno);
    // Without this a power cut may bring back the previous file, or none.
    SyncFolder(folder);
    return {};
}

Status Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return Status::Fail("cannot remove " + path.string() + ": " + ec.message());
    return {};
}

Result<fs::path> MoveAside(const fs::path& path, std::string_view label) {
    std::string suffix = ".";
    suffix += label;
    suffix += '-';
    const size_t stem = suffix.size();
    for (int n = 1; n < 100000; ++n) {
        suffix.resize(stem);
        suffix += std::to_string(n);
        fs::path target = path;
        target += suffix;
        if (NameTaken(target)) continue;
        // link + unlink never replaces an existing target, unlike rename.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // Folders cannot be linked; the name was free a moment ago.
        std::error_code ec;
        fs::rename(path, target, ec);
        if (!ec) return target;
        return Result<fs::path>::Fail("cannot move " + path.string() + " aside: " + ec.message());
    }
    return Result<fs::path>::Fail("cannot move " + path.string() + " aside: no free name");
}

void AppendLogLine(const std::filesystem::path& path, std::string_view line) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A line cut by a kill mid-append would swallow this one: start afresh after it.
        std::string text;
        if (st.st_size > 0) {
            int rd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            char last = '\n';
            if (rd >= 0) {
                if (::pread(rd, &last, 1, off_t(st.st_size - 1)) != 1) last = '\n';
                ::close(rd);
            }
            if (last != '\n') text = "\n";
        }
        text += line;
        line = text;
        size_t done = 0;
        while (done < line.size()) {
            ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
    }
    ::close(fd);
}

namespace {

// "<name>.tmp-<pid>-<n>": the writer's process id, or none when the name is not ours.
std::optional<pid_t> TemporaryWriter(const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    const std::string rest = name.substr(mark + std::strlen(kTemporaryMark));
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return std::nullopt;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return std::nullopt;
    return pid_t(std::stol(rest.substr(0, dash)));
}

}  // namespace

int RemoveLeftoverTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    const time_t now = std::time(nullptr);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        auto writer = TemporaryWriter(p.filename().string());
        if (!writer) continue;
        struct stat st {};
        // Only our own plain files: a link or folder under such a name is not ours to remove.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A live writer finishes within a second; one whose process is gone never will, and
        // an old file outlived its writer even when the id has been reused since.
        const bool writerGone = *writer <= 0 || (::kill(*writer, 0) != 0 && errno == ESRCH);
        const bool old = now - st.st_mtime > kTemporaryMaxAgeSeconds;
        if ((writerGone || old) && ::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace platform::files
