#pragma once
#include <filesystem>
#include <string>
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
};

}  // namespace platform
