/*
 * Builds object trees from JSON scenes and templates. BuildTree makes an object, or instantiates
 * the template it names, and ApplyObjectData then writes the entry's members onto it and calls
 * BuildTree for its children. References between objects wait in the LoadContext until the whole
 * tree stands, and ResolveDeferred then looks them up, in a scene from its roots and in a template
 * from its own root. The first error ends the build, and what was built so far is discarded, so
 * callers get a complete result or an error text.
 */
#include "platform/core/SceneBuilder.h"

#include <typeindex>

#include "platform/core/FieldCodec.h"
#include "platform/core/ObjectWorld.h"
#include "platform/core/Registry.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/io/Template.h"

namespace platform {

// Sets one component's fields from its entry in object data.
Status SceneBuilder::ApplyComponentData(Component& c, const ComponentTypeInfo& info, const Json& entry, LoadContext& ctx) {
    // Stops at the first bad member; fields set before it keep their new values, so the caller has
    // to treat the component as unusable after a failure.
    for (auto f = entry.begin(); f != entry.end(); ++f) {
        // The caller has already used this member to choose the component type.
        if (f.key() == "type") continue;
        if (f.key() == "enabled") {
            if (!f->is_boolean()) return Status::Fail("component '" + info.name + "': \"enabled\" is not true or false");
            c.enabled_ = f->get<bool>();
            continue;
        }
        auto setter = info.fields.find(f.key());
        if (setter == info.fields.end()) return Status::Fail("component '" + info.name + "' has no field '" + f.key() + "'");
        if (auto read = setter->second(c, f.value(), ctx); !read)
            return Status::Fail("component '" + info.name + "' field '" + f.key() + "': " + read.error());
    }
    return {};
}

Result<std::vector<Object*>> SceneBuilder::BuildScene(const std::string& name) {
    using Roots = Result<std::vector<Object*>>;
    const std::string path = "scenes/" + name;
    auto loaded = resources_.Load<Template>(path);
    if (!loaded)
        return Roots::Fail(loaded.notFound() ? "no scene named '" + name + "' (resources/" + path + ".json)"
                                             : loaded.error());
    const Template* data = *loaded;
    std::string file = resources_.DisplayPath(data->file);
    if (!data->data().is_object() || !data->data().contains("objects") || !data->data()["objects"].is_array())
        return Roots::Fail(file + ": a scene is an object with an \"objects\" array");
    std::vector<Object*> roots;
    LoadContext ctx(file, resources_);
    ctx.report = reporter_;
    // Holds roots by reference, so a lookup made after the loop sees every root, and the first
    // object can refer to one that comes last in the file.
    ctx.findObject = [&roots](std::string_view p) { return ObjectWorld::FindUnderRoots(roots, p, [](const Object&) { return true; }); };
    std::string error;
    for (const Json& obj : data->data()["objects"]) {
        auto o = BuildTree(obj, ctx, nullptr, 0);
        if (!o) {
            error = o.error();
            break;
        }
        roots.push_back(*o);
    }
    if (error.empty())
        if (auto resolved = ctx.ResolveDeferred(); !resolved) error = file + ": " + resolved.error();
    if (!error.empty()) {
        // The tree that failed is not among the roots, as BuildTree has discarded it already; only
        // the finished ones before it are left to drop.
        for (Object* r : roots) world_.DiscardBuilt(r);
        return Roots::Fail(std::move(error));
    }
    return roots;
}

// Uses a LoadContext of its own, so the template's references are resolved inside it before the
// instance gets a parent or the overrides of the entry that named it. References in those
// overrides belong to the outer context and are resolved with the outer tree.
Result<Object*> SceneBuilder::BuildTemplate(const Template& tmpl, int depth) {
    LoadContext ctx(resources_.DisplayPath(tmpl.file), resources_);
    ctx.report = reporter_;
    auto built = BuildTree(tmpl.data(), ctx, nullptr, depth);
    if (!built) return built;
    Object* root = *built;
    // References inside a template are paths from its root.
    ctx.findObject = [root](std::string_view p) -> Object* {
        if (p.empty() || p == ".") return root;
        Transform* t = root->transform().Find(p);
        return t ? &t->object() : nullptr;
    };
    if (auto resolved = ctx.ResolveDeferred(); !resolved) {
        world_.DiscardBuilt(root);
        return Result<Object*>::Fail(ctx.file() + ": " + resolved.error());
    }
    return root;
}

// Call it once all objects of the context exist. On failure the list is not cleared, and the
// callers here discard the tree.
Status LoadContext::ResolveDeferred() {
    for (auto& p : deferred_)
        if (auto resolved = p.resolve(); !resolved) return Status::Fail("object '" + p.object + "': " + resolved.error());
    deferred_.clear();
    return {};
}

namespace {
// A member outside these lists is an error, so a misspelt name is reported instead of being
// ignored.
const char* const kObjectMembers[] = {"name", "tag", "active", "position", "scale", "rect", "components", "children", "template"};
// A new name here also needs its own branch where ApplyObjectData picks the target, since the last
// branch there takes whatever is left as sizeDelta.
const char* const kRectMembers[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};

// Far beyond any battle field or screen of the game, near enough that sums of positions,
// sizes and squared distances stay finite and exact enough in single precision.
constexpr FieldRange kPositionRange{-1e4, 1e4};
// Negative factors are within the range, so data may mirror an object.
constexpr FieldRange kScaleRange{-100, 100};
constexpr FieldRange kRectRange{-1e5, 1e5};

template <size_t N>
bool Allowed(const std::string& key, const char* const (&names)[N]) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}
}  // namespace

// Reads one component's data into an existing component without building any object. It looks only
// at the components listed directly in the template's root; a template which that root itself
// names is not followed.
Status SceneBuilder::ReadRootComponent(const Template& tmpl, Component& into) {
    LoadContext ctx(resources_.DisplayPath(tmpl.file), resources_);
    ctx.report = reporter_;
    // There is no tree: references are left as they are.
    ctx.findObject = [](std::string_view) -> Object* { return nullptr; };
    const ComponentTypeInfo* info = ComponentRegistry::Get().FindFor(into);
    const Json& data = tmpl.data();
    // Data that is not an object yields end(), which the check below treats like a missing list.
    auto components = data.is_object() ? data.find("components") : data.end();
    if (info && components != data.end() && components->is_array())
        for (const Json& entry : *components) {
            auto type = entry.is_object() ? entry.find("type") : entry.end();
            // Entries of other types and malformed ones are passed over; the first match is
            // applied and ends the search.
            if (type == entry.end() || !type->is_string() || type->get<std::string>() != info->name) continue;
            if (auto read = ApplyComponentData(into, *info, entry, ctx); !read)
                return Status::Fail(ctx.file() + ": " + read.error());
            return {};
        }
    return Status::Fail(ctx.file() + ": the root has no component '" +
                        (info ? info->name : std::string(typeid(into).name())) + "'");
}

// Cleans up after itself: on failure the object made here is discarded before returning. When a
// child fails, the child goes first, then each parent on the way out, so nobody above has to know
// how far the build came.
Result<Object*> SceneBuilder::BuildTree(const Json& data, LoadContext& ctx, Transform* parent, int depth) {
    using Built = Result<Object*>;
    // Children and templates both add to the depth, which bounds a template that contains itself.
    // If its child names the same template, its root is built at depths 0, 2, 4 and so on up to
    // 32, and the child at 33 is refused.
    if (depth > 32) return Built::Fail(ctx.file() + ": objects nest too deeply (a template that contains itself?)");
    if (!data.is_object()) return Built::Fail(ctx.file() + ": an object entry is not a JSON object");
    Object* o = nullptr;
    if (auto it = data.find("template"); it != data.end()) {
        if (!it->is_string()) return Built::Fail(ctx.file() + ": \"template\" is not a resource path");
        auto tmpl = resources_.Load<Template>(it->get<std::string>());
        if (!tmpl)
            return Built::Fail(ctx.file() + ": template '" + it->get<std::string>() + "' " +
                               (tmpl.notFound() ? "does not exist" : tmpl.error()));
        auto inner = BuildTemplate(**tmpl, depth + 1);
        // The inner error already names its own file, so it is passed on unchanged.
        if (!inner) return inner;
        o = *inner;
    } else {
        o = world_.NewObject("Object");
    }
    if (parent) o->transform().SetParent(parent, false);
    // For a template instance this is the second pass over the object: the template's data is in
    // place, and members given in this entry override it.
    if (auto applied = ApplyObjectData(*o, data, ctx, depth); !applied) {
        world_.DiscardBuilt(o);
        return Built::FailAs(applied);
    }
    return o;
}

// Serves new objects and template instances alike: a member that is absent leaves the current
// value alone, be it a default or the template's.
Status SceneBuilder::ApplyObjectData(Object& o, const Json& data, LoadContext& ctx, int depth) {
    auto fail = [&](const std::string& what) { return Status::Fail(ctx.file() + ": object '" + o.Path() + "': " + what); };
    // The name is set first so that the path in later error texts shows it.
    if (auto it = data.find("name"); it != data.end()) {
        if (!it->is_string()) return fail("\"name\" is not a string");
        o.name = it->get<std::string>();
    }
    ctx.currentObject = o.Path();
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!Allowed(it.key(), kObjectMembers)) return fail("unknown member \"" + it.key() + "\"");
    if (auto it = data.find("tag"); it != data.end()) {
        if (!it->is_string()) return fail("\"tag\" is not a string");
        o.tag = it->get<std::string>();
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!it->is_boolean()) return fail("\"active\" is not true or false");
        o.activeSelf_ = it->get<bool>();
    }
    Transform& t = o.transform();
    if (auto it = data.find("position"); it != data.end())
        if (auto read = ReadInRange(*it, ctx, t.localPosition, kPositionRange, "position"); !read)
            return fail("position: " + read.error());
    if (auto it = data.find("scale"); it != data.end())
        if (auto read = ReadInRange(*it, ctx, t.localScale, kScaleRange, "scale"); !read)
            return fail("scale: " + read.error());
    if (auto it = data.find("rect"); it != data.end()) {
        if (!it->is_object()) return fail("\"rect\" is not an object");
        // The presence of "rect" is enough: an empty one still makes this a rect transform, with
        // its values left as they were.
        t.isRect = true;
        for (auto r = it->begin(); r != it->end(); ++r) {
            if (!Allowed(r.key(), kRectMembers)) return fail("unknown rect member \"" + r.key() + "\"");
            // The names were checked just above, so only sizeDelta can reach the last branch.
            Vec2* target = r.key() == "anchorMin"          ? &t.anchorMin
                           : r.key() == "anchorMax"        ? &t.anchorMax
                           : r.key() == "pivot"            ? &t.pivot
                           : r.key() == "anchoredPosition" ? &t.anchoredPosition
                                                           : &t.sizeDelta;
            if (auto read = ReadInRange(r.value(), ctx, *target, kRectRange, "rect " + r.key()); !read)
                return fail(r.key() + ": " + read.error());
        }
    }
    if (auto it = data.find("components"); it != data.end()) {
        if (!it->is_array()) return fail("\"components\" is not an array");
        for (const Json& cd : *it) {
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
                return fail("a component entry needs a \"type\"");
            std::string type = cd["type"].get<std::string>();
            const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
            if (!info) return fail("unknown component '" + type + "'");
            // A template instance may set fields of a component its template already has.
            Component* c = nullptr;
            // The exact class must match, so a component of a derived class does not count. The
            // first match is taken, which means an entry changes that component and never adds a
            // second of a type the object already has.
            for (auto& existing : o.components_)
                if (std::type_index(typeid(*existing)) == info->type) {
                    c = existing.get();
                    break;
                }
            if (!c) c = o.Attach(info->create());
            if (auto read = ApplyComponentData(*c, *info, cd, ctx); !read) return fail(read.error());
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) return fail("\"children\" is not an array");
        // Children are always added as new objects; they are not matched by name with those an
        // instance got from its template.
        for (const Json& cd : *it) {
            // The child's error already carries the file and the object's path, so it does not go
            // through fail.
            if (auto child = BuildTree(cd, ctx, &t, depth + 1); !child) return Status::FailAs(child);
            // Building the child set this to the child's path, so it is put back to this object.
            ctx.currentObject = o.Path();
        }
    }
    return {};
}

}  // namespace platform
