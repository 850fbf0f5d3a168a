#include "platform/input/InputDispatcher.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

namespace {

struct PointerTrack {
    Ref<Object> target;
    bool isUI = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool down = false;
};

struct DispatchState : EngineModule {
    std::array<PointerTrack, 16> tracks;
    Ref<Component> catcher;
};

DispatchState& State(Engine& e) {
    if (auto* s = e.GetModule<DispatchState>()) return *s;
    return *e.AddModule(std::make_unique<DispatchState>());
}

Canvas* RootCanvas(const Object& o) {
    Canvas* found = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) found = c;
    return found;
}

// Depth-first in drawing order; the last graphic hit is the topmost.
void HitUI(Engine& e, Canvas& canvas, Object& o, Vec2 p, Object*& hit) {
    if (!o.activeInHierarchy()) return;
    Rect r = canvas.ScreenRect(o.transform(), e.screenSize());
    if (auto* g = o.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget && r.Contains(p)) hit = &o;
    // A mask hides what lies outside it, also from the pointer.
    if (o.GetComponent<RectMask2D>() && !r.Contains(p)) return;
    for (Transform* c : o.transform().children()) HitUI(e, canvas, c->object(), p, hit);
}

Object* PointerHandler(Object* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        for (auto& c : o->components())
            if (c->ReceivesPointerEvents() && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class F>
void ForEachComponent(Engine& e, Object* o, const char* what, F&& f) {
    if (!o) return;
    Ref<Object> keep(o);
    for (size_t i = 0; i < o->components().size() && keep; ++i) {
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        e.SafeCall(c, what, [&] { f(*c); });
    }
}

}  // namespace

void SetPointerCatcher(Engine& engine, Component* catcher) { State(engine).catcher = catcher; }

bool ScreenRectOf(Engine& engine, const Object& o, Rect& out) {
    Canvas* canvas = RootCanvas(o);
    if (!canvas) return false;
    out = canvas->ScreenRect(o.transform(), engine.screenSize());
    return true;
}

PointerHit HitTest(Engine& e, Vec2 p) {
    std::vector<Canvas*> canvases;
    e.FindObjectsOfType(canvases, false);
    // World-space canvases (HP bars over units) take no raycasts: presses go to what lies below.
    std::erase_if(canvases,
                  [](Canvas* c) { return RootCanvas(c->object()) != c || !c->enabled() || c->isWorldSpace(); });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* c : canvases) {
        Object* hit = nullptr;
        HitUI(e, *c, c->object(), p, hit);
        if (hit) {
            Object* handler = PointerHandler(hit);
            return {handler, true};  // a graphic blocks what lies below even without a handler
        }
    }
    if (Camera* cam = Camera::main()) {
        Vec2 w = cam->ScreenToWorldPoint({p.x, p.y, 0}).xy();
        Collider2D* best = nullptr;
        int bestOrder = 0;
        float bestZ = 0;
        std::vector<Collider2D*> colliders;
        if (auto* physics = e.GetModule<PhysicsWorld>()) {
            physics->OverlapPointAll(w, colliders);
        } else {
            e.FindObjectsOfType(colliders, false);
            std::erase_if(colliders, [w](Collider2D* c) { return !c->enabled() || !c->OverlapPoint(w); });
        }
        for (Collider2D* col : colliders) {
            auto* sr = col->GetComponent<SpriteRenderer>();
            int order = sr ? sr->sortingOrder : 0;
            float z = col->transform().position().z;
            if (!best || order > bestOrder || (order == bestOrder && z < bestZ)) {
                best = col;
                bestOrder = order;
                bestZ = z;
            }
        }
        if (best) return {&best->object(), false};
    }
    return {};
}

void DispatchPointerEvents(Engine& e) {
    auto& queue = e.input.queue();
    if (queue.empty()) return;
    DispatchState& st = State(e);
    auto events = std::move(queue);
    queue.clear();
    for (const PointerEvent& ev : events) {
        size_t slot = size_t(std::clamp(ev.pointerId, 0, int(st.tracks.size()) - 1));
        PointerTrack& tr = st.tracks[slot];
        e.input.SetPointerPosition(ev.position);
        PointerEventData data;
        data.pointerId = ev.pointerId;
        data.position = ev.position;
        switch (ev.kind) {
            case PointerEventKind::Down: {
                if (ev.pointerId == 0) e.input.SetPressed(true);
                PointerHit hit = HitTest(e, ev.position);
                Object* target = hit.object;
                if (!target && !hit.isUI && st.catcher) target = &st.catcher->object();
                tr = {target, hit.isUI, ev.position, ev.position, true};
                data.pressPosition = ev.position;
                data.pressed = target;
                data.hovered = target;
                ForEachComponent(e, target, "OnPointerDown", [&](Component& c) { c.OnPointerDown(data); });
                if (hit.object && !hit.isUI)
                    ForEachComponent(e, target, "OnMouseDown", [&](Component& c) { c.OnMouseDown(); });
                break;
            }
            case PointerEventKind::Move: {
                if (!tr.down) break;
                data.delta = ev.position - tr.lastPosition;
                data.pressPosition = tr.pressPosition;
                tr.lastPosition = ev.position;
                data.pressed = tr.target.get();
                ForEachComponent(e, tr.target.get(), "OnDrag", [&](Component& c) { c.OnDrag(data); });
                break;
            }
            case PointerEventKind::Up: {
                if (ev.pointerId == 0) e.input.SetPressed(false);
                if (!tr.down) break;
                data.delta = ev.position - tr.lastPosition;
                data.pressPosition = tr.pressPosition;
                Object* target = tr.target.get();
                data.pressed = target;
                tr.down = false;
                ForEachComponent(e, target, "OnPointerUp", [&](Component& c) { c.OnPointerUp(data); });
                if (target && tr.isUI && target->activeInHierarchy()) {
                    PointerHit now = HitTest(e, ev.position);
                    if (now.object == target)
                        ForEachComponent(e, target, "OnPointerClick", [&](Component& c) { c.OnPointerClick(data); });
                }
                tr.target.reset();
                break;
            }
        }
    }
}

bool Input::GetMouseButton(int button) { return Engine::Current().input.GetMouseButton(button); }
Vec2 Input::mousePosition() { return Engine::Current().input.mousePosition(); }
int Input::touchCount() { return Engine::Current().input.touchCount(); }
Touch Input::GetTouch(int index) { return Engine::Current().input.GetTouch(index); }
void Input::SetMultiTouchEnabled(bool on) { Engine::Current().input.multiTouchEnabled = on; }

}  // namespace platform
