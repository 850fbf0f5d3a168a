// Headers a game class includes without reading JSON (registration included) must not bring in
// the JSON library, which is slow to compile; this file fails the build when one of them does.
#include "platform/EntryPoints.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

// Registering fields of every kind a game class has must not need the JSON library either.
namespace light_headers_check {
struct LightFields : platform::Component {
    int count = 0;
    float speed = 0;
    std::string label;
    platform::Vec3 offset;
    platform::Color tint;
    std::vector<int> steps;
    platform::Ref<platform::Object> target;
    platform::Ref<LightFields> partner;
    const platform::Sprite* sprite = nullptr;
};

void DescribeLightFields(platform::ComponentTypeBuilder<LightFields>& t) {
    t.Field("count", &LightFields::count).Field("speed", &LightFields::speed).Field("label", &LightFields::label);
    t.Field("offset", &LightFields::offset).Field("tint", &LightFields::tint).Field("steps", &LightFields::steps);
    t.Field("target", &LightFields::target).Field("partner", &LightFields::partner).Field("sprite", &LightFields::sprite);
}
}  // namespace light_headers_check

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "a header meant to be light includes nlohmann/json.hpp"
#endif
