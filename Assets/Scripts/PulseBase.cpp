/*
 * Shapes one image's alpha into a pulse worked out from game time, and otherwise holds the image
 * at its rest colour or a dim alpha. While the component is enabled, Update rewrites the colour,
 * so the still looks last only when it is disabled.
 */
#include "PulseBase.h"

#include <algorithm>
#include <cmath>

#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<PulseBase> kPulseBaseType("PulseBase");
}  // namespace

Image* PulseBase::Target() {
    if (!hasTarget_) {
        targetImage = GetComponent<Image>();
        if (targetImage) originalColor = targetImage->color;
        hasTarget_ = true;
    }
    return targetImage.get();
}

void PulseBase::Awake() { Target(); }

void PulseBase::OnEnable() {
    if (Image* image = Target()) originalColor = image->color;
}

void PulseBase::Update() {
    Image* image = Target();
    if (!image) return;
    // The first fifth of a cycle holds maxAlpha, then alpha falls evenly: p 0.6 gives b 0.5, so
    // 0.7 between 0.4 and 1.
    float p = std::fmod(Time::time() * speed, 1.0f);
    float b = p < 0.2f ? 1.0f : 1.0f - (p - 0.2f) / 0.8f;
    b = std::clamp(b, 0.0f, 1.0f);
    image->color = {originalColor.r, originalColor.g, originalColor.b, minAlpha + b * (maxAlpha - minAlpha)};
}

void PulseBase::SetPulse(bool on) {
    SetEnabled(on);
    if (!on) ResetVisual();
}

void PulseBase::ResetVisual() {
    if (Image* image = Target()) image->color = originalColor;
}

void PulseBase::UnopenedBase() {
    if (Image* image = Target()) image->color = {originalColor.r, originalColor.g, originalColor.b, 0.4f};
}
