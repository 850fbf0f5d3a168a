#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

// Local stand-in for an analytics logger: events go to analytics.jsonl in the data folder
// and stay in memory for tests.
class AnalyticsLogger {
public:
    void Open(const std::filesystem::path& file) { file_ = file; }
    void LogEvent(const std::string& name, AnalyticsParams params = {});
    const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    std::filesystem::path file_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace platform
