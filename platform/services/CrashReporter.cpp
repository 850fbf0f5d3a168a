#include "platform/services/CrashReporter.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/Json.h"

namespace platform {

namespace {
// Long enough for any report the game makes; a message quoting a whole file is cut.
constexpr size_t kMaxMessageBytes = 16384;

// Appends one line with a single write. The log is only ever a regular file of its own: a
// link is not followed (it could lead to the save) and a pipe is not waited on.
void AppendLine(const std::filesystem::path& file, const std::string& line) {
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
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
}  // namespace

void CrashReporter::Report(const std::string& message, bool fatal) noexcept {
    // Reporting is the last line of defence: it never throws, and what it writes is always
    // one valid JSON line, whatever bytes the message carries (file contents, file names).
    try {
        CrashReport r{json::Printable(message, kMaxMessageBytes), fatal, clock_ ? *clock_ : 0.0};
        std::cerr << (fatal ? "[fatal] " : "[report] ") << r.message << '\n';
        if (!file_.empty()) {
            Json line = {{"time", r.time}, {"fatal", fatal}, {"message", r.message}};
            AppendLine(file_, line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
        }
        reports_.push_back(std::move(r));
    } catch (...) {
        // Out of memory while reporting: nothing more can be done without making it worse.
    }
}

}  // namespace platform
