/*
 * Reports missing interface parts and moves panels frame by frame. Slide is a routine that takes
 * its eased share of the way from SlideProgress and resumes after each NextFrame.
 */
#include "platform/ui/InterfaceKit.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/CustomException.h"

namespace platform {

std::string ComponentKindName(std::type_index type) {
    const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
    return info ? info->name : "component";
}

Text& NeedLabel(Object& o) {
    Text* t = o.GetComponentInChildren<Text>(true);
    if (!t) throw MissingPart(o.Path() + " has no text label");
    return *t;
}

void ReportInterfaceFailure(std::string_view step, std::string_view why) { ReportCustomException(step, why); }

float SlideProgress(float t) {
    // Halfway, at 0.25 s, u is 0.5 and the share is already 0.875; past the end u turns negative
    // and the clamp holds the share at 1.
    const float u = 1 - t / kSlideSeconds;
    return std::clamp(1 - u * u * u, 0.0f, 1.0f);
}

Routine Slide(SlideMoves moves, std::function<void(bool arrived)> then) {
    constexpr size_t kRows = std::tuple_size_v<SlideMoves>;
    Vec2 starts[kRows];
    bool used[kRows] = {};
    for (size_t i = 0; i < kRows; ++i)
        if (Object* panel = moves[i].panel.get()) {
            used[i] = true;
            starts[i] = panel->transform().anchoredPosition;
        }
    auto place = [&](float k) {
        for (size_t i = 0; i < kRows; ++i)
            if (used[i]) moves[i].panel->transform().anchoredPosition = starts[i] + (moves[i].target - starts[i]) * k;
    };
    auto anyGone = [&] {
        for (size_t i = 0; i < kRows; ++i)
            if (used[i] && !moves[i].panel) return true;
        return false;
    };
    float t = 0;
    for (;;) {
        t += Engine::Current().time().deltaTime;
        place(SlideProgress(t));
        co_await NextFrame();
        // Panels can be destroyed during the wait, so this check must come before place or the
        // last loop reaches for them again.
        if (anyGone()) {
            if (then) then(false);
            co_return;
        }
        if (t >= kSlideSeconds) break;
    }
    // Ends on the exact target, free of rounding from the interpolation.
    for (size_t i = 0; i < kRows; ++i)
        if (used[i]) moves[i].panel->transform().anchoredPosition = moves[i].target;
    if (then) then(true);
}

}  // namespace platform
