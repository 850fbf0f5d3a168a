/*
 * Keeps each event in memory and, when a file is set, also appends it there as one JSON line.
 */
#include "platform/services/Analytics.h"

#include <fstream>

#include "platform/io/Json.h"

namespace platform {

void AnalyticsLogger::LogEvent(const std::string& name, AnalyticsParams params) {
    if (!file_.empty()) {
        Json p = Json::object();
        for (const auto& [k, v] : params) std::visit([&](const auto& x) { p[k] = x; }, v);
        std::ofstream out(file_, std::ios::app);
        if (out) out << Json{{"event", name}, {"params", p}}.dump() << '\n';
    }
    // This comes last because it moves params, which the loop above still reads.
    events_.push_back({name, std::move(params)});
}

}  // namespace platform
