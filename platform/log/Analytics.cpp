#include "platform/log/Analytics.h"

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

void AnalyticsLogger::LogEvent(const std::string& name, AnalyticsParams params) {
    if (!file_.empty()) {
        Json p = Json::object();
        for (const auto& [k, v] : params) std::visit([&](const auto& x) { p[k] = x; }, v);
        // Event names and parameters may carry any bytes (a stage name from a file, say); the
        // line stays valid JSON, and the log is written as safely as the crash reports.
        files::AppendLogLine(file_, Json{{"event", name}, {"params", p}}.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n');
    }
    events_.push_back({name, std::move(params)});
}

}  // namespace platform
