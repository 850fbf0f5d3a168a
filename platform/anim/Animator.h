#pragma once
// Plays an AnimatorController on its object: the current state's clip drives the object's
// SpriteRenderer, and each of the clip's events calls the named operation on every component of
// the object that registered one by that name (an event nobody handles is reported once).
//
// Animators advance in their own Update, by the frame's delta time. A state entered during a
// frame (by a parameter change, Play or the first activation) shows its first frame at once
// and starts moving at the next frame's Update, whatever order the components update in;
// Evaluate advances at once.
//
// Events fire once each and in order, also when one advance passes several of them or wraps a
// looping clip (an event at time 0 fires when the state is entered and at every wrap). None
// fires once the object is inactive or the animator disabled, nor after the state has changed:
// an event that releases a pooled effect or ends an attack stops the rest of that advance.
// State and time are kept while the object is inactive.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

class SpriteRenderer;

class Animator : public Component {
public:
    // Data field "controller": a resource path such as "Animations/robot_purple_club".
    const AnimatorController* controller = nullptr;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Enters a state (again, when it is the current one) at a fraction of its clip's length.
    // There is one layer, 0.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    // Advances now; Evaluate(0) right after Play shows the state's frame at once and fires the
    // events at its starting time.
    void Evaluate(float deltaSeconds);

    std::string_view currentStateName() const;
    // How far the current state's clip has played: 0 at its start, 1 at its end.
    float normalizedTime() const;

    void Awake() override { Ready(); }
    void Update() override;

private:
    // Ready for the controller set, with a state to play; asked at every frame and setting.
    bool Ready() { return readyFor_ == controller ? controller && state_ >= 0 : Prepare(); }
    bool Prepare();
    void Enter(int state, double time);
    void Advance(double dt);
    // Fires the events between from and to (from itself when inclusive); false when an
    // event stopped the advance.
    bool FireEvents(const AnimationClip& clip, double from, double to, bool inclusive, uint64_t epoch);
    void Dispatch(const AnimationClip& clip, size_t eventIndex);
    void ShowFrame();
    void Report(const std::string& problem, std::string_view key);

    const AnimatorController* readyFor_ = nullptr;
    int state_ = -1;
    double time_ = 0;            // seconds into the current state's clip
    bool includeStart_ = false;  // events at time_ have not fired yet
    int64_t enteredFrame_ = -1;
    uint64_t epoch_ = 0;  // changes with every state entry and every advance
    // The object's sprite renderer as last looked up, while its component list is unchanged.
    SpriteRenderer* renderer_ = nullptr;
    uint32_t rendererVersion_ = 0;
    bool rendererFound_ = false;
    std::vector<int> values_;  // the parameters' values; after what every frame reads
};

}  // namespace platform
