#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = transform().lossyScale();
    Vec2 c = WorldCenter();
    float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
    return std::fabs(world.x - c.x) <= hw && std::fabs(world.y - c.y) <= hh;
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 s = transform().lossyScale();
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return (world - WorldCenter()).SqrMagnitude() <= r * r;
}

}  // namespace platform
