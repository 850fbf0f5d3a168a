#pragma once
// The base on a stage button of the campaign map: pulses while its stage is open, shows
// dimmed while it is closed and in its rest colour once cleared. The map decides which.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

class PulseBase : public platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetPulse(bool on);
    void ResetVisual();
    void UnopenedBase();

    const platform::Color& restColor() const { return originalColor; }

private:
    float speed = 1;
    float minAlpha = 0.4f;
    float maxAlpha = 1;
    platform::Ref<platform::Image> targetImage;
    platform::Color originalColor;

    // The image on this object, taken on first need: a base whose object was never active has
    // had no creation call yet. None when the object has no image.
    platform::Image* Target();
    bool hasTarget_ = false;
};
