#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/io/JsonFwd.h"

namespace platform {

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
    bool BuildScene(const std::string& name, std::vector<Object*>& roots, std::string& error);
    // A template's object tree with its references resolved; none (error says why) on bad data.
    Object* BuildTemplate(const Template& tmpl, std::string& error, int depth = 0);
    // Told of every value the builds mend (a number clamped into its field's range).
    void SetReporter(std::function<void(const std::string&)> reporter) { reporter_ = std::move(reporter); }

private:
    Object* BuildTree(const Json& data, LoadContext& ctx, Transform* parent, std::string& error, int depth);
    bool ApplyObjectData(Object& o, const Json& data, LoadContext& ctx, std::string& error, int depth);

    Resources& resources_;
    ObjectWorld& world_;
    std::function<void(const std::string&)> reporter_;
};

}  // namespace platform
