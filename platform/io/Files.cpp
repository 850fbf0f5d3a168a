#include "platform/io/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform::files {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadAll(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return ss.str();
}

bool WriteAllAtomic(const fs::path& path, std::string_view content, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path.string() + ": " + std::strerror(errno);
        return false;
    };
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush");
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot replace");
    }
    return true;
}

bool Delete(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view label) {
    for (int n = 1; n < 100000; ++n) {
        fs::path target = path;
        target += "." + std::string(label) + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // link + unlink never replaces an existing target, unlike rename.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        fs::rename(path, target, ec);
        if (!ec) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform::files
