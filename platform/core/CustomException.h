#pragma once
// One way to say what went wrong with bad input: "[Custom Exception] <what>: <why>", sent to
// the crash reporter as a non-fatal report, and the game goes on.
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kCustomException = "[Custom Exception]";

// "[Custom Exception] <what>", followed by ": <why>" when there is a reason.
std::string CustomExceptionMessage(std::string_view what, std::string_view why = {});
// Sends that message to the running engine's crash reporter; fatal only when asked.
void ReportCustomException(std::string_view what, std::string_view why = {}, bool fatal = false);

}  // namespace platform
