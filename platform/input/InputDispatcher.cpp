/*
 * Turns queued pointer events into callbacks on the components of one target object. A press runs
 * HitTest, which asks the canvases first and the colliders after them, and stores the target in
 * the pointer's track; moves and the release then go to that stored target, wherever the pointer
 * is by then. The held list and pointer position in InputState are updated before the callbacks of
 * each event, so handlers read the state that belongs to it. The static Input functions read the
 * same state through the current engine.
 */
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

// Walks to the top without stopping at the first canvas, so with nested canvases the outermost one
// is returned; null when there is none.
Canvas* RootCanvas(const Object& o) {
    Canvas* found = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) found = c;
    return found;
}

// Depth-first in drawing order; the last graphic hit is the topmost.
void HitUI(Engine& e, Canvas& canvas, Object& o, Vec2 p, Object*& hit) {
    // An inactive object takes its whole subtree out of the test.
    if (!o.activeInHierarchy()) return;
    Rect r = canvas.ScreenRect(o.transform(), e.screenSize());
    if (auto* g = o.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget && r.Contains(p)) hit = &o;
    // A mask hides what lies outside it, also from the pointer; so does a canvas of fixed shape
    // in the window's margins beside it.
    const Vec2 screen = e.screenSize();
    bool inWindow = p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
    bool masks = o.GetComponent<RectMask2D>() || (&o == &canvas.object() && canvas.keepAspect && inWindow);
    // Beside it only the layers over the whole window (a dialog's cover) are hit.
    bool outside = masks && !r.Contains(p);
    // Outside a RectMask2D below the canvas object the whole subtree is skipped, so a list row
    // scrolled out of view can't be hit.
    for (Transform* c : o.transform().children())
        if (!outside || (&o == &canvas.object() && canvas.FillsWindow(*c))) HitUI(e, canvas, c->object(), p, hit);
}

// Climbs from the hit graphic, itself included, to the nearest object with an active component
// that receives pointer events. A press on a label inside a button thus reaches the button. Null
// when nobody up to the root takes events.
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
    // Goes by index and reads the size anew each round, because a callback may add components and
    // so move the list's storage. Whether a component is active is asked at its turn, so one
    // disabled by an earlier callback is skipped.
    for (size_t i = 0; i < o->components().size() && keep; ++i) {
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        e.SafeCall(c, what, [&] { f(*c); });
    }
}

}  // namespace

InputDispatcher& InputDispatcher::Of(Engine& engine) { return engine.Module<InputDispatcher>(); }

InputState& InputOf(Engine& engine) { return InputDispatcher::Of(engine).state(); }

void SetPointerCatcher(Engine& engine, Component* catcher) { InputDispatcher::Of(engine).SetPointerCatcher(catcher); }

void DispatchPointerEvents(Engine& engine) { InputDispatcher::Of(engine).Dispatch(engine); }

// When this returns false, `out` is left untouched.
bool ScreenRectOf(Engine& engine, const Object& o, Rect& out) {
    Canvas* canvas = RootCanvas(o);
    if (!canvas) return false;
    out = canvas->ScreenRect(o.transform(), engine.screenSize());
    return true;
}

PointerHit HitTest(Engine& e, Vec2 p) {
    std::vector<Canvas*> canvases;
    // Nested canvases are dropped from the list below, since HitUI reaches their graphics while
    // walking down from the root canvas.
    e.world().FindObjectsOfType(canvases, false);
    // World-space canvases (HP bars over units) take no raycasts: presses go to what lies below.
    std::erase_if(canvases,
                  [](Canvas* c) { return RootCanvas(c->object()) != c || !c->enabled() || c->isWorldSpace(); });
    // Highest sortingOrder first; the stable sort keeps canvases of equal order in the order they
    // were found.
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
    // Without a main camera no world object can be hit, and the result is empty.
    if (Camera* cam = Camera::main()) {
        Vec2 w = cam->ScreenToWorldPoint({p.x, p.y, 0}).xy();
        Collider2D* best = nullptr;
        int bestOrder = 0;
        float bestZ = 0;
        std::vector<Collider2D*> colliders;
        if (auto* physics = e.GetModule<PhysicsWorld>()) {
            physics->OverlapPointAll(w, colliders);
        } else {
            // With no physics module installed, each collider is tested by itself.
            e.world().FindObjectsOfType(colliders, false);
            std::erase_if(colliders, [w](Collider2D* c) { return !c->enabled() || !c->OverlapPoint(w); });
        }
        for (Collider2D* col : colliders) {
            auto* sr = col->GetComponent<SpriteRenderer>();
            int order = sr ? sr->sortingOrder : 0;
            float z = col->transform().position().z;
            // Sorting order decides before depth: order 2 at z 5 beats order 1 at z -3. At equal
            // order the smaller z wins, and on a full tie the first found stays. A collider
            // without a sprite counts as order 0.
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

// A pointer that is down keeps its track; otherwise a free one is lent to it. That one stays
// marked as not down until Dispatch handles a press, which is how moves without a press are
// recognised.
InputDispatcher::PointerTrack& InputDispatcher::TrackOf(int pointerId) {
    for (auto& t : tracks_)
        if (t.down && t.pointerId == pointerId) return t;
    for (auto& t : tracks_)
        if (!t.down) {
            t.pointerId = pointerId;
            return t;
        }
    return tracks_.back();  // more fingers than anyone has: the last one is shared
}

void InputDispatcher::Dispatch(Engine& e) {
    if (state_.queue().empty()) return;
    // The loop runs over a list of its own, so an event queued by a callback waits in the state's
    // queue for a later dispatch.
    state_.TakeQueue(events_);
    for (const PointerEvent& ev : events_) {
        PointerTrack& tr = TrackOf(ev.pointerId);
        // Done for every pointer id, so mousePosition() follows the latest event of whichever
        // pointer.
        state_.SetPointerPosition(ev.position);
        PointerEventData data;
        data.pointerId = ev.pointerId;
        data.position = ev.position;
        switch (ev.kind) {
            case PointerEventKind::Down: {
                state_.SetPointerHeld(ev.pointerId, true);
                PointerHit hit = HitTest(e, ev.position);
                Object* target = hit.object;
                // The catcher steps in only when nothing at all was hit. A graphic without a
                // handler gives a null target but isUI true, so a press on a plain panel does not
                // fall through to the catcher.
                if (!target && !hit.isUI && catcher_) target = &catcher_->object();
                // Stored even when the target is null: the press is still tracked, and its moves
                // go to nobody.
                tr = {ev.pointerId, target, hit.isUI, ev.position, ev.position, true};
                data.pressPosition = ev.position;
                data.pressed = target;
                data.hovered = target;
                ForEachComponent(e, target, "OnPointerDown", [&](Component& c) { c.OnPointerDown(data); });
                // Only an object hit through its collider gets OnMouseDown; the catcher gets
                // OnPointerDown alone.
                if (hit.object && !hit.isUI)
                    ForEachComponent(e, target, "OnMouseDown", [&](Component& c) { c.OnMouseDown(); });
                break;
            }
            case PointerEventKind::Move: {
                if (!tr.down) break;
                // Measured from this press's previous event: a press at x 100 moved to 110 and
                // then 125 gives deltas 10 and 15, while pressPosition stays 100.
                data.delta = ev.position - tr.lastPosition;
                data.pressPosition = tr.pressPosition;
                tr.lastPosition = ev.position;
                data.pressed = tr.target.get();
                ForEachComponent(e, tr.target.get(), "OnDrag", [&](Component& c) { c.OnDrag(data); });
                break;
            }
            case PointerEventKind::Up: {
                state_.SetPointerHeld(ev.pointerId, false);
                if (!tr.down) break;
                data.delta = ev.position - tr.lastPosition;
                data.pressPosition = tr.pressPosition;
                Object* target = tr.target.get();
                data.pressed = target;
                tr.down = false;
                ForEachComponent(e, target, "OnPointerUp", [&](Component& c) { c.OnPointerUp(data); });
                // A click needs a press on the interface, a target still active after OnPointerUp,
                // and a release that resolves to the same handler. Sliding from a button's label
                // to its edge still clicks, as both lead to the button.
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
    events_.clear();
}

// Room for 16 ids, as many as there are tracks; the list can still grow beyond that.
InputState::InputState() { held_.reserve(16); }

bool InputState::IsPointerHeld(int pointerId) const {
    for (int id : held_)
        if (id == pointerId) return true;
    return false;
}

// An id is listed at most once, so a repeated press is undone by a single release. Releasing an id
// that is not held does nothing.
void InputState::SetPointerHeld(int pointerId, bool held) {
    for (size_t i = 0; i < held_.size(); ++i)
        if (held_[i] == pointerId) {
            if (!held) held_.erase(held_.begin() + std::ptrdiff_t(i));
            return;
        }
    if (held) held_.push_back(pointerId);
}

bool Input::GetMouseButton(int button) { return InputOf(Engine::Current()).GetMouseButton(button); }
bool Input::IsPointerHeld(int pointerId) { return InputOf(Engine::Current()).IsPointerHeld(pointerId); }
Vec2 Input::mousePosition() { return InputOf(Engine::Current()).mousePosition(); }
int Input::touchCount() { return InputOf(Engine::Current()).touchCount(); }
// An index outside the touch list throws std::out_of_range, since the state reads it with at().
Touch Input::GetTouch(int index) { return InputOf(Engine::Current()).GetTouch(index); }
void Input::SetMultiTouchEnabled(bool on) { InputOf(Engine::Current()).multiTouchEnabled = on; }

}  // namespace platform
