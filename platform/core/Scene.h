#pragma once
#include <string>
#include <vector>

namespace platform {

class Object;

// A loaded scene: its name and its root objects in scene order.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool IsValid() const { return !name_.empty(); }

private:
        std::string name_;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace platform
