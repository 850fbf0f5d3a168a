#include "platform/services/CrashReporter.h"

#include <fstream>
#include <iostream>

#include "platform/io/Json.h"

namespace platform {

void CrashReporter::Report(const std::string& message, bool fatal) {
    CrashReport r{message, fatal, clock_ ? *clock_ : 0.0};
    reports_.push_back(r);
    std::cerr << (fatal ? "[fatal] " : "[report] ") << message << '\n';
    if (file_.empty()) return;
    Json line = {{"time", r.time}, {"fatal", fatal}, {"message", message}};
    std::ofstream out(file_, std::ios::app);
    if (out) out << line.dump() << '\n';
}

}  // namespace platform
