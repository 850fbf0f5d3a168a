#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

bool Animator::Prepare() {
    readyFor_ = controller;
    values_.clear();
    state_ = -1;
    if (!controller) return false;
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
    Enter(controller->defaultState, 0);
    return true;
}

void Animator::Report(const std::string& problem, std::string_view key) {
    // A controller's fault is reported for the first animator that meets it: code asking for a
    // missing parameter or state ten times a second, on every unit, says so once.
    const std::string message = "Animator of '" + object().Path() + "': " + problem;
    if (controller) engine().crashReporter().ReportOnce(message, "controller " + controller->path + ": " + std::string(key));
    else engine().crashReporter().ReportOnce(message);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Ready()) {
        Report("no controller to set \"" + std::string(name) + "\" on", {});
        return;
    }
    int p = controller->FindParameter(name);
    if (p < 0) {
        Report("controller '" + controller->path + "' has no parameter \"" + std::string(name) + "\"",
               "parameter:" + std::string(name));
        return;
    }
    if (values_[size_t(p)] == value) return;
    values_[size_t(p)] = value;
    int chosen = controller->ChooseState(values_);
    if (chosen >= 0 && chosen != state_) Enter(chosen, 0);
}

int Animator::GetInteger(std::string_view name) const {
    if (!controller || readyFor_ != controller) {
        int p = controller ? controller->FindParameter(name) : -1;
        return p >= 0 ? controller->parameters[size_t(p)].defaultValue : 0;
    }
    int p = controller->FindParameter(name);
    return p >= 0 ? values_[size_t(p)] : 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!Ready()) {
        Report("no controller to play \"" + std::string(stateName) + "\" on", {});
        return;
    }
    if (layer != 0) {
        Report("there is no layer " + std::to_string(layer) + ", only layer 0", "layer");
        return;
    }
    int s = controller->FindState(stateName);
    if (s < 0) {
        Report("controller '" + controller->path + "' has no state \"" + std::string(stateName) + "\"",
               "state:" + std::string(stateName));
        return;
    }
    const AnimationClip& clip = *controller->states[size_t(s)].clip;
    double n = normalizedTime > 0 ? double(normalizedTime) : 0;  // NaN too
    n = clip.loop ? n - std::floor(n) : std::min(n, 1.0);
    Enter(s, n * clip.length());
}

void Animator::Evaluate(float deltaSeconds) {
    if (!Ready()) return;
    // An inactive animator keeps still: it fires nothing.
    if (!isActiveAndEnabled()) {
        ShowFrame();
        return;
    }
    Advance(deltaSeconds);
}

void Animator::Update() {
    if (!Ready()) return;
    if (enteredFrame_ == engine().time().frameCount) return;
    Advance(engine().time().deltaTime);
}

std::string_view Animator::currentStateName() const {
    if (!controller || state_ < 0 || readyFor_ != controller) return {};
    return controller->states[size_t(state_)].name;
}

float Animator::normalizedTime() const {
    if (!controller || state_ < 0 || readyFor_ != controller) return 0;
    double length = controller->states[size_t(state_)].clip->length();
    return length > 0 ? float(time_ / length) : 0;
}

void Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    includeStart_ = true;
    ++epoch_;
    enteredFrame_ = engine().time().frameCount;
    ShowFrame();
}

void Animator::Advance(double dt) {
    if (!(dt > 0)) dt = 0;
    const AnimationClip& clip = *controller->states[size_t(state_)].clip;
    const double length = clip.length();
    const uint64_t epoch = ++epoch_;
    bool inclusive = includeStart_;
    includeStart_ = false;
    if (!clip.loop) {
        double to = std::min(time_ + dt, length);
        if (!clip.events.empty() && !FireEvents(clip, time_, to, inclusive, epoch)) return;
        time_ = to;
    } else {
        // Pass by pass, in the clip's own time, so that a window always starts exactly where
        // the last one ended: nothing fires twice and nothing is skipped.
        double from = time_, remaining = dt;
        for (;;) {
            double to = from + remaining;
            if (to < length) {
                if (!clip.events.empty() && !FireEvents(clip, from, to, inclusive, epoch)) return;
                time_ = to;
                break;
            }
            if (!clip.events.empty() && !FireEvents(clip, from, length, inclusive, epoch)) return;
            remaining = to - length;
            if (clip.events.empty()) remaining = std::fmod(remaining, length);
            from = 0;
            inclusive = true;  // the next pass's start is a new moment
        }
    }
    ShowFrame();
}

bool Animator::FireEvents(const AnimationClip& clip, double from, double to, bool inclusive, uint64_t epoch) {
    Ref<Animator> self(this);
    for (size_t i = 0; i < clip.events.size(); ++i) {
        double t = clip.events[i].time;
        if (t > to) break;
        if (t < from || (t == from && !inclusive)) continue;
        time_ = t;  // code run by the event sees the clip at the event's time
        Dispatch(clip, i);
        // Stopped: destroyed, deactivated or disabled, or another state or advance took over.
        if (!self || epoch_ != epoch || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Dispatch(const AnimationClip& clip, size_t eventIndex) {
    const std::string& function = clip.events[eventIndex].function;
    const ComponentRegistry& registry = ComponentRegistry::Get();
    Object& o = object();
    Ref<Animator> self(this);
    bool handled = false;
    // By index: an operation may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        engine().SafeCall(c, "animation event", [&] { handled = registry.Invoke(*c, function) || handled; });
        if (!self || !isActiveAndEnabled()) return;
    }
    // Once per event of the clip, not at every pass of every object playing it.
    if (!handled)
        engine().crashReporter().ReportOnce("animation event \"" + function + "\" of clip '" + clip.path +
                                                "' reaches no component of '" + o.Path() + "'",
                                            "clip " + clip.path + ": event " + std::to_string(eventIndex));
}

void Animator::ShowFrame() {
    if (!controller || state_ < 0) return;
    // Looked up once per change of the object's components: this runs for every animated
    // object in every frame.
    const Object& o = object();
    if (!rendererFound_ || rendererVersion_ != o.componentsVersion()) {
        renderer_ = o.GetComponent<SpriteRenderer>();
        rendererVersion_ = o.componentsVersion();
        rendererFound_ = true;
    }
    if (renderer_) renderer_->sprite = controller->states[size_t(state_)].clip->FrameAt(time_);
}

}  // namespace platform
