#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform {

struct CrashReport {
    std::string message;
    bool fatal = false;
    double time = 0;  // frame time when it was reported
};

// Local stand-in for a phone's crash reporter: reports go to crash-reports.jsonl in the data
// folder, one JSON object a line, and stay in memory for tests. Messages are kept as valid
// UTF-8: bytes that are not become "\xNN".
class CrashReporter {
public:
    void Open(const std::filesystem::path& file) { file_ = file; }
    void LogException(const std::string& message) noexcept { Report(message, false); }
    void Report(const std::string& message, bool fatal) noexcept;
    // Reports a message the first time its key (the message itself unless one is given) comes
    // since the last scene load: a broken part of a screen that is touched every frame is
    // reported once per screen, not every frame. A key names a fault shared by many objects
    // (one animation controller's missing state), reported for the first of them.
    void ReportOnce(const std::string& message, std::string_view key = {}) noexcept;
    // Begins a new screen for ReportOnce; the engine calls it when it loads a scene.
    void ForgetReportedOnce() noexcept { reportedOnce_.clear(); }
    // When set, exceptions that escape game callbacks are reported as fatal.
    void SetUncaughtExceptionsFatal(bool v) { uncaughtFatal_ = v; }
    bool uncaughtExceptionsFatal() const { return uncaughtFatal_; }
    const std::vector<CrashReport>& reports() const { return reports_; }
    void SetClock(const double* frameTime) { clock_ = frameTime; }

private:
    std::filesystem::path file_;
    std::vector<CrashReport> reports_;
    bool uncaughtFatal_ = false;
    const double* clock_ = nullptr;
    std::unordered_set<std::string> reportedOnce_;
};

}  // namespace platform
