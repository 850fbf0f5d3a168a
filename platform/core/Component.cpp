/*
 * Connects a component to the engine behind its object: switching it on or off, its routines, and
 * the wording of reports about exceptions its callbacks let escape.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace platform {

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // Without an object there is no world to tell, so only the flag changes.
    if (object_) {
        object_->engine().world().SetComponentEnabled(*this, e);
    } else {
        enabled_ = e;
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().routines().Start(*this, std::move(routine)); }

void Component::StopCoroutine(RoutineHandle& handle) {
    // Id 0 marks an empty handle, so a second stop does nothing.
    if (handle.id() != 0 && object_) engine().routines().Stop(handle.id());
    handle.Clear();
}

void ReportCallbackError(CrashReporter& reports, const Component* c, const char* what, const char* message) {
    std::string where;
    if (c && c->object_) {
        const auto* info = ComponentRegistry::Get().FindFor(*c);
        where = " in " + (info ? info->name : std::string("component")) + " of '" + c->object_->Path() + "'";
    }
    reports.Report(std::string(what) + where + ": " + message, reports.uncaughtExceptionsFatal());
}

}  // namespace platform
