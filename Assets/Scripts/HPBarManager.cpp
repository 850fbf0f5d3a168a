/*
 * Walks the registered bars after the frame's updates, moves them to their unit's position plus
 * their own offset, then refreshes the fill and, when needed, the width. Bars enter through
 * Register, which also switches them on, and leave through Unregister or by their unit. References
 * in the list can come up empty, so the walk passes over bars and units that are gone.
 */
#include "HPBarManager.h"

#include <algorithm>

#include "HPBar.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

using namespace platform;

platform::Ref<HPBarManager> HPBarManager::Instance;

namespace {
const ComponentType<HPBarManager> kHPBarManagerType("HPBarManager");
}

void HPBarManager::Awake() {
    Instance = this;
    cam = Camera::main();
    last_orthographic_size = cam ? cam->orthographicSize : 0;
}

void HPBarManager::OnDestroy() {
    // A newer manager may have taken over Instance in its Awake; clearing it then would cut that
    // one off.
    if (Instance.get() == this) Instance = nullptr;
}

void HPBarManager::Register(HPBar* bar) {
    if (!bar) return;
    bar->object().SetActive(true);
    bars.push_back(bar);
}

void HPBarManager::Unregister(HPBar* bar) {
    auto it = std::find_if(bars.begin(), bars.end(), [bar](const Ref<HPBar>& b) { return b.get() == bar; });
    if (it != bars.end()) bars.erase(it);
}

void HPBarManager::LateUpdate() {
    Camera* camera = cam.get();
    if (!camera) return;
    float size = camera->orthographicSize;
    bool resize = size != last_orthographic_size;
    for (size_t i = 0; i < bars.size(); ++i) {
        // The bars and their units lie all over the heap: ask ahead for what the next ones read.
        if (i + 4 < bars.size()) {
            bars[i + 4].Prefetch();
            bars[i + 4].Prefetch(Handled::kCacheLine);
        }
        // Reading a bar's target touches the bar itself, so this comes two steps after the bar's
        // own prefetch: at i = 0 bar 4 is requested, at i = 2 its unit's transform.
        if (i + 2 < bars.size())
            if (HPBar* next = bars[i + 2].get())
                if (Object* followed = next->target.get()) PrefetchMemory(&followed->transform());
        HPBar* bar = bars[i].get();
        if (!bar) continue;
        Object* target = bar->target.get();
        if (!target) continue;
        Vec3 pos = target->transform().position();
        float z = pos.z + bar->offset.z;
        if (z < 0) {
            bar->object().SetActive(false);
            continue;
        }
        bar->transform().SetPosition({pos.x + bar->offset.x, pos.y + bar->offset.y, z});
        bar->SetHP();
        if (resize) bar->AdjustSize(size);
    }
}

void HPBarManager::FindAndRemoveHPBarByUnitScript(Unit* script) {
    // Unregister erases from bars, which would shift elements under a loop running over it, so the
    // loop walks a copy.
    std::vector<Ref<HPBar>> copy = bars;
    for (const auto& ref : copy) {
        HPBar* bar = ref.get();
        if (!bar || bar->unit_script.get() != script) continue;
        Unregister(bar);
        Object::Destroy(&bar->object());
    }
}
