#pragma once
// The plumbing every screen needs, written once: finding the screen's objects by path with a
// report that says what is missing, binding buttons to a handler that outlives nothing, and
// sliding panels. A screen's set-up is a table of its members and their paths:
//
//     const InterfacePart<Menu> kParts[] = {
//         Part<&Menu::StartButton>("MenuPanel/StartBattle"),
//         Part<&Menu::Title>("MenuPanel/Title"),
//     };
//     FindParts(*this, canvas, kParts, [](const std::string& why) { ... });
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/Guard.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/io/Result.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {

// A part of a screen that the scene or the resources lack. A missing reference too: a step
// that reaches for it stops the same way.
struct MissingPart : MissingReference {
    using MissingReference::MissingReference;
};

// ---------------------------------------------------------------- finding parts

// The registered name of a component type ("Image"), for reports.
std::string ComponentKindName(std::type_index type);

// The object at `path` below `under` (T = Object), or its component T. When it is not there,
// the reason: "<path> is missing", "<path> has no <Kind>", "the parent of <path> is gone".
template <class T>
Result<T*> FindPart(Object* under, std::string_view path) {
    if (!under) return Result<T*>::Fail("the parent of " + std::string(path) + " is gone");
    Transform* t = under->transform().Find(path);
    if (!t) return Result<T*>::Fail(under->Path() + "/" + std::string(path) + " is missing");
    if constexpr (std::is_same_v<T, Object>) {
        return &t->object();
    } else {
        T* c = t->object().template GetComponent<T>();
        if (!c) return Result<T*>::Fail(t->object().Path() + " has no " + ComponentKindName(std::type_index(typeid(T))));
        return c;
    }
}

// The same for a step that cannot go on without the part: throws MissingPart.
template <class T>
T& NeedPart(Object* under, std::string_view path) {
    Result<T*> found = FindPart<T>(under, path);
    if (!found) throw MissingPart(found.error());
    return **found;
}

// The label of an object: the first text on it or among its descendants (MissingPart if none).
Text& NeedLabel(Object& o);

// One row of a screen's table: where a member's object is, and how to set the member.
template <class Owner>
struct InterfacePart {
    const char* path;  // below the screen's root
    Status (*find)(Owner& owner, Object* root, const char* path);
};

namespace detail {
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<Ref<T> C::*> {
    using Owner = C;
    using Type = T;
};
}  // namespace detail

// The table row of a Ref member: Part<&Screen::OkButton>("Dialog/OkButton").
template <auto Member>
constexpr auto Part(const char* path) {
    using Info = detail::MemberOf<decltype(Member)>;
    using Owner = typename Info::Owner;
    return InterfacePart<Owner>{path, [](Owner& owner, Object* root, const char* at) -> Status {
                                    auto found = FindPart<typename Info::Type>(root, at);
                                    owner.*Member = found.valueOr(nullptr);
                                    return found ? Status() : Status::FailAs(found);
                                }};
}

// Sets every member of the table from below root, in the table's order. Each part that is
// missing is handed to onMissing with why (its member is left none); onMissing may throw to
// stop at the first. True when every part was found.
template <class Owner, class OnMissing>
bool FindParts(Owner& owner, Object* root, std::span<const InterfacePart<Owner>> parts, OnMissing&& onMissing) {
    bool all = true;
    for (const InterfacePart<Owner>& part : parts) {
        Status found = part.find(owner, root, part.path);
        if (found) continue;
        all = false;
        onMissing(found.error());
    }
    return all;
}

// ---------------------------------------------------------------- binding buttons

// The report of a stopped handler or step: "[Custom Exception] <step>: <why>".
void ReportInterfaceFailure(std::string_view step, std::string_view why);


// Runs one step of a screen. A missing part or a reference to an object that is gone stops
// the step with a report "<step>: <why>", and the game goes on. False when it stopped.
template <class F>
bool RunStep(const char* step, F&& f) {
    return Guard<MissingReference>(f, [&](const char* why) { ReportInterfaceFailure(step, why); });
}

// Makes `act` the button's only click listener. It runs while `owner` lives; a missing part
// or reference inside it stops the handler with a report "<name>: <why>", and the game goes on.
template <class Owner, class Act>
void BindClick(Button& button, Owner* owner, const char* name, Act act) {
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([self = Ref<Owner>(owner), name, act = std::move(act)] {
        if (Owner* o = self.get()) RunStep(name, [&] { act(*o); });
    });
}

// ---------------------------------------------------------------- sliding panels

// Panels slide over half a second, eased out: fast at first, settling on the target.
inline constexpr float kSlideSeconds = 0.5f;
// The eased share of the way covered after t seconds of a slide, 0 to 1.
float SlideProgress(float t);

// One panel of a slide and where its anchored position goes.
struct SlideMove {
    Ref<Object> panel;
    Vec2 target;
};
using SlideMoves = std::array<SlideMove, 3>;  // unused rows have no panel

// Slides the panels from where they are when it starts to their targets, one step each frame,
// the first at once. Then calls then(true); when a panel is destroyed on the way the slide
// stops there and calls then(false). Start it on the component that owns the panels.
Routine Slide(SlideMoves moves, std::function<void(bool arrived)> then = {});

}  // namespace platform
