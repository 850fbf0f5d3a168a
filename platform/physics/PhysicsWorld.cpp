#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace {

// Takes an item out of an unordered list in which every item keeps its own place (index).
template <class T>
void SwapRemove(std::vector<T*>& list, T& item, int T::*index) {
    T* last = list.back();
    list[size_t(item.*index)] = last;
    last->*index = item.*index;
    list.pop_back();
    item.*index = -1;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
// Null for the static body of a collider without a rigidbody.
Rigidbody2D* RigidbodyOf(b2Body* b) { return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer); }

b2BodyType KindOf(RigidbodyType2D t) { return t == RigidbodyType2D::Dynamic ? b2_dynamicBody : b2_kinematicBody; }

// Box2D caps a body's travel per step; a MovePosition farther than that is a jump, not a run.
constexpr float kMaxStepTravel = 0.9f * b2_maxTranslation;

// A collider's shape in world units, relative to its object's position: the centre, and the half
// extents of a box or the radius of a circle.
struct Geometry {
    float cx = 0, cy = 0, a = 0, b = 0;
    bool valid = false;
    bool operator==(const float (&applied)[4]) const {
        return cx == applied[0] && cy == applied[1] && a == applied[2] && b == applied[3];
    }
};

Geometry GeometryOf(const Collider2D& c) {
    Vec3 s = c.transform().lossyScale();
    Geometry g;
    g.cx = c.offset.x * s.x;
    g.cy = c.offset.y * s.y;
    if (c.shape() == Collider2D::Shape::Box) {
        Vec2 size = static_cast<const BoxCollider2D&>(c).size;
        g.a = std::fabs(size.x * s.x) / 2;
        g.b = std::fabs(size.y * s.y) / 2;
        // Box2D cannot weigh a box of (almost) no area.
        g.valid = 4 * g.a * g.b > 1e-6f;
    } else {
        g.a = static_cast<const CircleCollider2D&>(c).radius * std::max(std::fabs(s.x), std::fabs(s.y));
        g.valid = g.a > 0;
    }
    g.valid = g.valid && std::isfinite(g.cx) && std::isfinite(g.cy) && std::isfinite(g.a) && std::isfinite(g.b);
    return g;
}

// What the shape of a collider on an object at the root depends on; false for one lower in the
// hierarchy, whose scale depends on its parents.
struct ShapeInputs {
    Vec3 scale;
    Vec2 offset, size;
};
bool ShapeInputsOf(const Collider2D& c, ShapeInputs& out) {
    const Transform& t = c.transform();
    if (t.parent()) return false;
    out.scale = t.localScale;
    out.offset = c.offset;
    if (c.shape() == Collider2D::Shape::Box) out.size = static_cast<const BoxCollider2D&>(c).size;
    else out.size = {static_cast<const CircleCollider2D&>(c).radius, 0};
    return true;
}

std::string Describe(const Collider2D& c) {
    Vec3 s = c.transform().lossyScale();
    std::string scale = " at scale " + Num(s.x) + " x " + Num(s.y);
    if (c.shape() == Collider2D::Shape::Box) {
        Vec2 size = static_cast<const BoxCollider2D&>(c).size;
        return "size " + Num(size.x) + " x " + Num(size.y) + scale;
    }
    return "radius " + Num(static_cast<const CircleCollider2D&>(c).radius) + scale;
}

void SetShape(b2Shape& shape, Collider2D::Shape kind, const Geometry& g) {
    if (kind == Collider2D::Shape::Box) {
        static_cast<b2PolygonShape&>(shape).SetAsBox(g.a, g.b, b2Vec2(g.cx, g.cy), 0);
    } else {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_radius = g.a;
        circle.m_p.Set(g.cx, g.cy);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Every touching pair is reported at every step, so contacts must stay current: a sleeping
    // pair would keep the state it had when it fell asleep, even after a move by code.
    world_->SetAllowSleeping(false);
    // Units walk at a few units a second and cannot tunnel through each other in a 0.02 s step;
    // continuous collision would only cost time (the most of a crowded step).
    world_->SetContinuousPhysics(false);
}

PhysicsWorld::~PhysicsWorld() { Detach(); }

void PhysicsWorld::OnEngineShutdown(Engine&) { Detach(); }

// The components outlive the world when the engine shuts down; they forget it.
void PhysicsWorld::Detach() {
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->worldIndex_ = -1;
        rb->hasMove_ = false;
    }
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->worldIndex_ = c->pendingIndex_ = -1;
    }
    bodies_.clear();
    colliders_.clear();
    pending_.clear();
    touching_.clear();
    world_.reset();
}

int PhysicsWorld::bodyCount() const { return world_ ? world_->GetBodyCount() : 0; }

void PhysicsWorld::ReportOnce(Component& c, const std::string& what) {
    const ComponentTypeInfo* info = ComponentRegistry::Get().FindFor(c);
    c.engine().crashReporter().ReportOnce((info ? info->name : std::string("physics component")) + " of '" +
                                          c.object().Path() + "': " + what);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (!world_ || rb.world_) return;
    Vec2 at = rb.transform().position().xy();
    b2BodyDef def;
    def.type = KindOf(rb.bodyType_);
    if (Finite(at)) {
        def.position = ToB2(at);
    } else {
        ReportOnce(rb, "its object's position is not a number; the body starts at the origin");
    }
    def.fixedRotation = rb.freezeRotation;
    def.linearDamping = std::isfinite(rb.linearDrag) && rb.linearDrag >= 0 ? rb.linearDrag : 0;
    if (Finite(rb.velocity_)) def.linearVelocity = ToB2(rb.velocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.world_ = this;
    rb.worldIndex_ = int(bodies_.size());
    bodies_.push_back(&rb);
    joinedSinceSync_ = true;
    // Room for every touching pair bodies of these sizes can form (about six neighbours each),
    // made while bodies arrive rather than in a step where a crowd first presses together.
    if (touching_.capacity() < 4 * bodies_.size()) touching_.reserve(8 * bodies_.size());
    rb.transformAt_ = at;
    rb.bodyAt_ = FromB2(def.position);
    rb.hasMove_ = false;
    rb.appliedFreeze_ = rb.freezeRotation;
    rb.appliedMass_ = rb.mass;
    rb.appliedDrag_ = rb.linearDrag;
    ApplyMass(rb);
    MarkCollidersOf(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    if (rb.body_) {
        rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
        // The shapes go with the body; their colliders wait for it (or stand alone if it is gone).
        for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* c = ColliderOf(f);
            c->fixture_ = nullptr;
            if (c->world_ == this) MarkPending(*c);
        }
        world_->DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    rb.hasMove_ = false;
    SwapRemove(bodies_, rb, &Rigidbody2D::worldIndex_);
    rb.world_ = nullptr;
}

void PhysicsWorld::MarkCollidersOf(Rigidbody2D& rb) {
    for (const auto& comp : rb.object().components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->world_ == this) MarkPending(*c);
}

// Box2D weighs shapes by area; the body's mass is the component's, spread the same way.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    float m = rb.mass;
    if (!(std::isfinite(m) && m > 0)) {
        ReportOnce(rb, "mass " + Num(m) + " is not a positive number; 1 is used");
        m = 1;
    }
    float area = 0, inertia = 0;
    b2Vec2 centre(0, 0);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        centre += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData out;
    out.mass = m;
    out.center.SetZero();
    out.I = 0;
    if (area > 0) {
        out.center = (1.0f / area) * centre;
        out.I = inertia * (m / area);
        // Box2D insists on a positive inertia about the centre; a speck far off the centre has
        // none worth keeping, and that body simply does not turn.
        float aboutCentre = out.I - m * b2Dot(out.center, out.center);
        if (rb.freezeRotation || !(aboutCentre > 1e-5f * out.I)) out.I = 0;
    }
    b->SetMassData(&out);
}

void PhysicsWorld::Teleport(b2Body* body, Vec2 to) { body->SetTransform(ToB2(to), body->GetAngle()); }

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    bool massChanged = false;
    if (rb.freezeRotation != rb.appliedFreeze_) {
        rb.appliedFreeze_ = rb.freezeRotation;
        b->SetFixedRotation(rb.freezeRotation);
        massChanged = true;
    }
    if (rb.mass != rb.appliedMass_) {
        rb.appliedMass_ = rb.mass;
        massChanged = true;
    }
    if (rb.linearDrag != rb.appliedDrag_) {
        rb.appliedDrag_ = rb.linearDrag;
        bool ok = std::isfinite(rb.linearDrag) && rb.linearDrag >= 0;
        if (!ok) ReportOnce(rb, "linear drag " + Num(rb.linearDrag) + " is negative or not a number; 0 is used");
        b->SetLinearDamping(ok ? rb.linearDrag : 0);
    }
    if (massChanged) ApplyMass(rb);
    // A move of the transform by code puts the body there.
    Vec2 t = rb.transform().position().xy();
    if (t != rb.transformAt_) {
        rb.transformAt_ = t;
        if (Finite(t)) {
            Teleport(b, t);
            rb.bodyAt_ = t;
        } else {
            ReportOnce(rb, "its object was moved to a position that is not a number; the body stays");
        }
    }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (!world_ || c.world_) return;
    c.world_ = this;
    c.worldIndex_ = int(colliders_.size());
    c.serial_ = nextSerial_++;
    colliders_.push_back(&c);
    joinedSinceSync_ = true;
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.world_ != this) return;
    UnmarkPending(c);
    DestroyFixture(c);
    SwapRemove(colliders_, c, &Collider2D::worldIndex_);
    c.world_ = nullptr;
}

void PhysicsWorld::MarkPending(Collider2D& c) {
    if (c.pendingIndex_ >= 0) return;
    c.pendingIndex_ = int(pending_.size());
    pending_.push_back(&c);
}

void PhysicsWorld::UnmarkPending(Collider2D& c) {
    if (c.pendingIndex_ < 0) return;
    SwapRemove(pending_, c, &Collider2D::pendingIndex_);
}

// Takes the collider's shape (and its own static body) out of the world.
void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (c.fixture_) {
        b2Body* b = c.fixture_->GetBody();
        b->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (Rigidbody2D* rb = RigidbodyOf(b)) ApplyMass(*rb);
    }
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
}

// Puts the collider's shape on the body it belongs to: its object's rigidbody, or a static body
// of its own when the object has none.
void PhysicsWorld::BuildCollider(Collider2D& c) {
    c.syncedValid_ = false;
    Rigidbody2D* host = c.object().GetComponent<Rigidbody2D>();
    if (host && host->gone_) host = nullptr;
    Geometry g = GeometryOf(c);
    if (!g.valid) ReportOnce(c, Describe(c) + " has no area; it takes no part in physics until that changes");
    b2Body* owner = host ? host->body_ : c.ownBody_;
    if (!g.valid || (host && c.ownBody_) || (c.fixture_ && c.fixture_->GetBody() != owner)) DestroyFixture(c);
    if (!g.valid) return;
    if (!host && !c.ownBody_) {
        Vec2 at = c.transform().position().xy();
        if (!Finite(at)) {
            ReportOnce(c, "its object's position is not a number; it takes no part in physics until that changes");
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(at);
        c.ownBody_ = world_->CreateBody(&def);
        c.ownBodyAt_ = at;
    }
    owner = host ? host->body_ : c.ownBody_;
    if (!owner) return;  // the rigidbody is not in the world; the collider waits for it
    if (c.fixture_) {
        SetShape(*c.fixture_->GetShape(), c.shape(), g);
        Teleport(owner, FromB2(owner->GetPosition()));  // refreshes the shape's bounds
        c.fixture_->SetSensor(c.isTrigger);
        c.appliedTrigger_ = c.isTrigger;
    } else {
        b2PolygonShape box;
        b2CircleShape circle;
        b2Shape* shape = c.shape() == Collider2D::Shape::Box ? static_cast<b2Shape*>(&box) : &circle;
        SetShape(*shape, c.shape(), g);
        b2FixtureDef def;
        def.shape = shape;
        def.density = 0;  // the rigidbody's mass is set as a whole
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = owner->CreateFixture(&def);
        c.appliedTrigger_ = c.isTrigger;
    }
    c.applied_[0] = g.cx;
    c.applied_[1] = g.cy;
    c.applied_[2] = g.a;
    c.applied_[3] = g.b;
    if (host) ApplyMass(*host);
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    if (!c.fixture_) {
        // Waiting for its rigidbody, or its shape or position was unusable: try again.
        Rigidbody2D* host = c.object().GetComponent<Rigidbody2D>();
        if (!host || host->gone_ || host->body_) BuildCollider(c);
        return;
    }
    // Most colliders are unchanged from one step to the next: their shape is worked out again
    // only when a field it depends on has changed.
    ShapeInputs in;
    bool plain = ShapeInputsOf(c, in);
    if (!plain || !c.syncedValid_ || !(in.scale == c.syncedScale_ && in.offset == c.syncedOffset_ && in.size == c.syncedSize_)) {
        Geometry g = GeometryOf(c);
        if (!(g == c.applied_)) {
            // Reshaped in place, so the contacts it has are kept.
            BuildCollider(c);
            if (!c.fixture_) return;
        }
        c.syncedScale_ = in.scale;
        c.syncedOffset_ = in.offset;
        c.syncedSize_ = in.size;
        c.syncedValid_ = plain;
    }
    if (c.appliedTrigger_ != c.isTrigger) {
        c.fixture_->SetSensor(c.isTrigger);
        c.appliedTrigger_ = c.isTrigger;
    }
    if (c.ownBody_) {
        Vec2 t = c.transform().position().xy();
        if (t != c.ownBodyAt_) {
            c.ownBodyAt_ = t;
            if (Finite(t)) Teleport(c.ownBody_, t);
            else ReportOnce(c, "its object was moved to a position that is not a number; the shape stays");
        }
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncTransforms() {
    if (!world_) return;
    // Objects being destroyed leave now, not at the end of the frame.
    const uint64_t marks = Object::destroyingMarks();
    const bool look = marks != syncedMarks_ || joinedSinceSync_;
    joinedSinceSync_ = false;
    for (size_t i = 0; i < bodies_.size();) {
        if (i + 4 < bodies_.size()) PrefetchMemory(bodies_[i + 4]);
        if (i + 2 < bodies_.size()) PrefetchMemory(&bodies_[i + 2]->transform());
        Rigidbody2D* rb = bodies_[i];
        if (look && rb->object().isDestroying()) {
            RemoveBody(*rb);
            continue;
        }
        SyncBody(*rb);
        ++i;
    }
    for (size_t i = 0; i < colliders_.size();) {
        if (i + 4 < colliders_.size()) {
            PrefetchMemory(colliders_[i + 4]);
            PrefetchMemory(reinterpret_cast<const char*>(colliders_[i + 4]) + Handled::kCacheLine);
        }
        if (i + 2 < colliders_.size()) PrefetchMemory(&colliders_[i + 2]->transform());
        Collider2D* c = colliders_[i];
        if (look && c->object().isDestroying()) {
            RemoveCollider(*c);
            continue;
        }
        if (c->pendingIndex_ < 0) SyncCollider(*c);
        ++i;
    }
    // In the order they came, so that the same scene builds the same world.
    for (size_t i = 0; i < pending_.size(); ++i) {
        pending_[i]->pendingIndex_ = -1;
        BuildCollider(*pending_[i]);
    }
    pending_.clear();
    syncedMarks_ = marks;
}

void PhysicsWorld::FixedStep(Engine& engine, float dt) {
    if (!world_ || !(dt > 0)) return;
    SyncTransforms();

    // A move drives the body at the speed that reaches the target in this step; its own
    // velocity is restored afterwards.
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMove_) continue;
        b2Body* b = rb->body_;
        Vec2 delta = rb->moveTarget_ - FromB2(b->GetPosition());
        if (delta.SqrMagnitude() > kMaxStepTravel * kMaxStepTravel) {
            Teleport(b, rb->moveTarget_);
            rb->hasMove_ = false;
            continue;
        }
        rb->velocity_ = FromB2(b->GetLinearVelocity());
        // Box2D damps the velocity before moving the body; a move still arrives.
        float k = b->GetType() == b2_dynamicBody ? 1 + dt * b->GetLinearDamping() : 1;
        b->SetLinearVelocity(ToB2(delta * (k / dt)));
    }

    world_->Step(dt, velocityIterations, positionIterations);

    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (i + 2 < bodies_.size()) PrefetchMemory(bodies_[i + 2]->body_);
        Rigidbody2D* rb = bodies_[i];
        b2Body* b = rb->body_;
        if (rb->hasMove_) {
            b->SetLinearVelocity(ToB2(rb->velocity_));
            rb->hasMove_ = false;
        }
        b2Vec2 p = b->GetPosition();
        if (p.x == rb->bodyAt_.x && p.y == rb->bodyAt_.y) continue;
        rb->bodyAt_ = {p.x, p.y};
        Transform& t = rb->transform();
        if (!t.parent()) {
            t.localPosition.x = p.x;
            t.localPosition.y = p.y;
            rb->transformAt_ = rb->bodyAt_;
        } else {
            t.SetPosition({p.x, p.y, t.position().z});
            rb->transformAt_ = t.position().xy();
        }
    }

    touching_.clear();
    for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        touching_.push_back({ColliderOf(fa), ColliderOf(fb)});
    }

    // Handlers may deactivate, destroy or move objects; a pair is reported only while both of
    // its colliders are still in the world.
    for (size_t i = 0; i < touching_.size(); ++i) {
        // The colliders' contact fields, in the line after their header.
        if (i + 2 < touching_.size()) {
            touching_[i + 2].a.Prefetch(Handled::kCacheLine);
            touching_[i + 2].b.Prefetch(Handled::kCacheLine);
        }
        Collider2D* a = touching_[i].a.get();
        Collider2D* b = touching_[i].b.get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        DeliverCollisionStay(engine, *a, *b);
        if (!a->inWorld() || !b->inWorld()) continue;
        DeliverCollisionStay(engine, *b, *a);
    }
}

// The components of the collider's object that may have a contact handler, in their order,
// found again whenever a component joins or leaves or turns out to have none.
void PhysicsWorld::FindListeners(Collider2D& c) {
    const Object& o = c.object();
    c.listenersVersion_ = o.componentsVersion();
    c.listenerCount_ = 0;
    c.listenersKnown_ = true;
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (comps[i]->lacksCollisionStay()) continue;
        if (c.listenerCount_ == Collider2D::kListeners || i > UINT16_MAX) {
            c.listenersKnown_ = false;  // too many to keep: every component is asked
            return;
        }
        c.listenerAt_[c.listenerCount_] = uint16_t(i);
        c.listeners_[c.listenerCount_++] = comps[i].get();
    }
}

// Every active and enabled component of to's object with a handler hears of from, by index,
// while both colliders stay in the world: a handler may add components to the object. Only
// the components found to have a handler are visited; once a handler has changed the list,
// the walk goes on over the whole list from where it stands.
void PhysicsWorld::DeliverCollisionStay(Engine& engine, Collider2D& to, Collider2D& from) {
    Object& o = to.object();
    const Collision2D collision{&from.object(), &from};
    auto call = [&](Component* comp) {
        engine.SafeCall(comp, "OnCollisionStay2D", [&] { comp->OnCollisionStay2D(collision); });
        if (comp->lacksCollisionStay()) to.listenersKnown_ = false;
    };
    size_t i = 0;
    if (!to.listenersKnown_ || to.listenersVersion_ != o.componentsVersion()) FindListeners(to);
    if (to.listenersKnown_) {
        // While the version holds, the components are the ones found (they leave the list,
        // and memory, only with a new version).
        const uint32_t version = o.componentsVersion();
        size_t k = 0;
        for (; k < to.listenerCount_ && to.inWorld() && from.inWorld(); ++k) {
            Component* comp = to.listeners_[k];
            if (comp->lacksCollisionStay() || !comp->isActiveAndEnabled()) continue;
            call(comp);
            if (o.componentsVersion() != version) break;
        }
        if (k == to.listenerCount_ || o.componentsVersion() == version) return;
        i = size_t(to.listenerAt_[k]) + 1;
    }
    for (; i < o.components().size() && to.inWorld() && from.inWorld(); ++i) {
        Component* comp = o.components()[i].get();
        if (comp->lacksCollisionStay() || !comp->isActiveAndEnabled()) continue;
        call(comp);
    }
}

void PhysicsWorld::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out) {
    if (!world_) return;
    SyncTransforms();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) out->push_back(ColliderOf(f));
            return true;
        }
    } query;
    query.p = ToB2(point);
    query.out = &out;
    size_t first = out.size();
    b2AABB box;
    box.lowerBound = box.upperBound = query.p;
    world_->QueryAABB(&query, box);
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
}

}  // namespace platform

// ---------------------------------------------------------------- Box2D's heap blocks
//
// Box2D takes every heap block through these two functions of its library: the chunks of its
// block allocator, and the scratch its stack allocator cannot hold (100 KB, fixed in the
// library), which a crowded island exceeds at every step. Defined here they replace the
// library's, and a block given back is kept for the next request of its size or less, so a
// steady battle takes nothing from the heap. Only addresses change; Box2D's results do not
// depend on them.
namespace {

thread_local long tBox2DHeapBlocks = 0;

struct Box2DBlocks {
    // Room in front of each block for its capacity, keeping malloc's alignment.
    static constexpr size_t kHeader = 16;
    static constexpr size_t kKept = 8;
    std::mutex mutex;
    void* kept[kKept] = {};
    size_t keptCount = 0;

    static size_t& Capacity(void* block) { return *static_cast<size_t*>(block); }

    void* Take(size_t size) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            size_t best = kKept;
            for (size_t i = 0; i < keptCount; ++i)
                if (Capacity(kept[i]) >= size && (best == kKept || Capacity(kept[i]) < Capacity(kept[best]))) best = i;
            if (best != kKept) {
                void* block = kept[best];
                kept[best] = kept[--keptCount];
                return static_cast<char*>(block) + kHeader;
            }
        }
        // A quarter more than asked: the scratch of an island grows a little from step to step.
        size_t capacity = size + size / 4;
        void* block = std::malloc(kHeader + capacity);
        if (!block) return nullptr;
        ++tBox2DHeapBlocks;
        Capacity(block) = capacity;
        return static_cast<char*>(block) + kHeader;
    }
    void Give(void* mem) {
        if (!mem) return;
        void* block = static_cast<char*>(mem) - kHeader;
        std::lock_guard<std::mutex> lock(mutex);
        if (keptCount == kKept) {
            // Full: the smallest goes back to the heap.
            size_t smallest = 0;
            for (size_t i = 1; i < keptCount; ++i)
                if (Capacity(kept[i]) < Capacity(kept[smallest])) smallest = i;
            if (Capacity(block) <= Capacity(kept[smallest])) {
                std::free(block);
                return;
            }
            std::free(kept[smallest]);
            kept[smallest] = block;
            return;
        }
        kept[keptCount++] = block;
    }
};

// Never destroyed: worlds may still give blocks back while the program ends.
Box2DBlocks& Blocks() {
    static Box2DBlocks* blocks = new Box2DBlocks;
    return *blocks;
}

}  // namespace

long platform::Box2DHeapBlocks() { return tBox2DHeapBlocks; }

void* b2Alloc_Default(int32 size) { return Blocks().Take(size > 0 ? size_t(size) : 1); }
void b2Free_Default(void* mem) { Blocks().Give(mem); }
