/*
 * Builds the one-line message for bad input and passes it to the current engine's crash reporter.
 */
#include "platform/core/CustomException.h"

#include "platform/core/Engine.h"

namespace platform {

std::string CustomExceptionMessage(std::string_view what, std::string_view why) {
    std::string m(kCustomException);
    if (!what.empty()) m.append(" ").append(what);
    if (!why.empty()) m.append(": ").append(why);
    return m;
}

void ReportCustomException(std::string_view what, std::string_view why, bool fatal) {
    // With no engine running the message is dropped; Current() would abort.
    if (Engine::HasCurrent()) Engine::Current().crashReporter().Report(CustomExceptionMessage(what, why), fatal);
}

}  // namespace platform
