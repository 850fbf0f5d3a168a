#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

// A list of click listeners that can all be removed at once.
class ClickEvent {
public:
    void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke() const {
        auto copy = listeners_;  // a listener may rebind the button
        for (auto& f : copy) f();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

// A click is a press and a release on the same enabled, interactable button.
class Button : public Component {
public:
    bool interactable = true;
    ClickEvent onClick;

    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerClick(const PointerEventData&) override;
    void OnDisable() override { pressed_ = false; }
    // Shown pressed while the pointer holds it.
    bool isPressed() const { return pressed_ && interactable; }

private:
    bool pressed_ = false;
};

}  // namespace platform
