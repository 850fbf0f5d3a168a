#pragma once
// The HP bar of one unit: an interface element on the world-space bar canvas that floats at a
// fixed offset from its unit and fills with the unit's hit points.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class Unit;

class HPBar : public platform::Component {
public:
    // The manager places and fills every bar in every frame: what it reads comes first, so that
    // with the component's header it takes two cache lines.
    platform::Vec3 offset;
    // The object whose transform the bar follows (the unit's).
    platform::Ref<platform::Object> target;
    platform::Ref<Unit> unit_script;

    void Awake() override;
    void InitSettings(platform::Vec3 unit_offset, platform::Transform* unit_target, float length);
    void SetHP();
    void AdjustSize(float orthographicSize);

    // Whether the unit the bar follows still exists.
    bool HasTarget() const { return bool(target); }
    float fillAmount() const { return fillImage ? fillImage->fillAmount : 0; }
    platform::Vec2 size() const { return rt ? rt->sizeDelta : platform::Vec2{}; }

private:
    platform::Ref<platform::Image> fillImage;
    float max_hp = 1;
    float min_ratio = 0.05f;
    platform::Transform* rt = nullptr;
    platform::Vec2 StandardHPBarSize;
};
