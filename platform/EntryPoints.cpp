/*
 * Forwards static calls from game code to the engine that is current at the moment of the call.
 * Nothing is cached here, so after a change of engine the next call reaches the new one. The
 * functions are plain hand-overs to one subsystem, except that saving preferences joins two, the
 * store and the crash reporter.
 */
#include "platform/EntryPoints.h"

#include "platform/core/CustomException.h"

namespace platform {

float Random::Range(float min, float max) { return Engine::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Engine::Current().random().Range(min, max); }
float Random::value() { return Engine::Current().random().Value(); }
Vec2 Random::insideUnitCircle() { return Engine::Current().random().InsideUnitCircle(); }

bool Prefs::HasKey(std::string_view key) { return Engine::Current().prefs().HasKey(key); }
bool Prefs::HasInt(std::string_view key) { return Engine::Current().prefs().HasInt(key); }
bool Prefs::HasString(std::string_view key) { return Engine::Current().prefs().HasString(key); }
int Prefs::GetInt(std::string_view key, int d) { return Engine::Current().prefs().GetInt(key, d); }
std::string Prefs::GetString(std::string_view key, const std::string& d) {
    return Engine::Current().prefs().GetString(key, d);
}
void Prefs::SetInt(std::string_view key, int v) { Engine::Current().prefs().SetInt(key, v); }
void Prefs::SetString(std::string_view key, const std::string& v) { Engine::Current().prefs().SetString(key, v); }
void Prefs::DeleteKey(std::string_view key) { Engine::Current().prefs().DeleteKey(key); }
// The caller gets no result: a failed save becomes a crash report carrying the store's reason. One
// engine reference serves both steps, so the report goes to the engine whose store failed.
void Prefs::Save() {
    Engine& e = Engine::Current();
    if (auto saved = e.prefs().Save(); !saved) e.crashReporter().LogException("preferences could not be saved: " + saved.error());
}

void CrashReports::LogException(const std::string& message) { Engine::Current().crashReporter().LogException(message); }
void CrashReports::Report(std::string_view what, std::string_view why) { ReportCustomException(what, why); }
void CrashReports::ReportOnce(std::string_view what, std::string_view why) {
    Engine::Current().crashReporter().ReportOnce(CustomExceptionMessage(what, why));
}
void CrashReports::SetReportUncaughtExceptionsAsFatal(bool v) {
    Engine::Current().crashReporter().SetUncaughtExceptionsFatal(v);
}

// Taken by value and moved on, so a temporary is passed along without a copy here.
void Analytics::LogEvent(const std::string& name, AnalyticsParams params) {
    Engine::Current().analytics().LogEvent(name, std::move(params));
}

}  // namespace platform
