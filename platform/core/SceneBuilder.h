#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/io/JsonFwd.h"
#include "platform/io/Result.h"

namespace platform {

class Component;
struct ComponentTypeInfo;
class LoadContext;
class Object;
class ObjectWorld;
class Resources;
class Transform;
struct Template;

// Builds object trees from scene data (resources/scenes/<Name>.json) and template data
// (resources/Prefabs/...). What it builds is owned by the object world but not in it yet;
// on bad data nothing of the tree is left and the error names the file and the object.
class SceneBuilder {
public:
    SceneBuilder(Resources& resources, ObjectWorld& world) : resources_(resources), world_(world) {}

    // The root objects of a scene, in scene order.
    Result<std::vector<Object*>> BuildScene(const std::string& name);
    // A template's object tree with its references resolved; the reason on bad data.
    Result<Object*> BuildTemplate(const Template& tmpl, int depth = 0);
    // Told of every value the builds mend (a number clamped into its field's range).
    void SetReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }
    // Sets on `into` what the template's root object gives its component of into's type,
    // without building anything: the values game code reads of a template before placing it.
    // References are left as they are. Fails when the root has no such component or a value
    // does not fit its field; the fields read before that keep their value.
    Status ReadRootComponent(const Template& tmpl, Component& into);

private:
    Result<Object*> BuildTree(const Json& data, LoadContext& ctx, Transform* parent, int depth);
    Status ApplyObjectData(Object& o, const Json& data, LoadContext& ctx, int depth);
    static Status ApplyComponentData(Component& c, const ComponentTypeInfo& info, const Json& entry,
                                          LoadContext& ctx);

    Resources& resources_;
    ObjectWorld& world_;
    std::function<void(const std::string&)> reporter_;
};

}  // namespace platform
