#include "platform/log/CrashReporter.h"

#include <iostream>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {
// Long enough for any report the game makes; a message quoting a whole file is cut.
constexpr size_t kMaxMessageBytes = 16384;

}  // namespace

void CrashReporter::Report(const std::string& message, bool fatal) noexcept {
    // Reporting is the last line of defence: it never throws, and what it writes is always
    // one valid JSON line, whatever bytes the message carries (file contents, file names).
    try {
        CrashReport r{json::Printable(message, kMaxMessageBytes), fatal, clock_ ? *clock_ : 0.0};
        std::cerr << (fatal ? "[fatal] " : "[report] ") << r.message << '\n';
        if (!file_.empty()) {
            Json line = {{"time", r.time}, {"fatal", fatal}, {"message", r.message}};
            files::AppendLogLine(file_, line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
        }
        reports_.push_back(std::move(r));
    } catch (...) {
        // Out of memory while reporting: nothing more can be done without making it worse.
    }
}

void CrashReporter::ReportOnce(const std::string& message, std::string_view key) noexcept {
    try {
        if (!reportedOnce_.insert(key.empty() ? message : std::string(key)).second) return;
    } catch (...) {
        // Out of memory: report it anyway rather than lose it.
    }
    Report(message, false);
}

}  // namespace platform
