#pragma once
// Keeps every HP bar of the battle on its unit: after all frame updates it moves the bars,
// refreshes their fill and, once the camera zoom has changed, sizes them for the zoom.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class HPBar;
class Unit;

class HPBarManager : public platform::Component {
public:
    static platform::Ref<HPBarManager> Instance;

    std::vector<platform::Ref<HPBar>> bars;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Register(HPBar* bar);
    void Unregister(HPBar* bar);
    void FindAndRemoveHPBarByUnitScript(Unit* script);

private:
    platform::Ref<platform::Camera> cam;
    float last_orthographic_size = 0;
};
