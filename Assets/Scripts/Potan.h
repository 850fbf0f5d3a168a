#pragma once
// One pooled explosion: its animation starts afresh each time the pool shows it, and its
// end event hands it back to the pool.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Potan : public platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnEffectEnd();

private:
    platform::Ref<platform::Animator> anim;
};
