#pragma once

#include "platform/math.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

// The other side of a trigger contact: the collider's object.
struct Collider {
    SceneObject object;
    [[nodiscard]] bool compareTag(std::string_view tag) const { return object.compareTag(tag); }
};

// A collision as reported on entry: the other object and where they met.
struct Collision {
    SceneObject object;
    Vec3 point;
    [[nodiscard]] bool compareTag(std::string_view tag) const { return object.compareTag(tag); }
};

struct RaycastHit {
    SceneObject object;
    Vec3 point;
    float distance = 0.0f;
    [[nodiscard]] Transform transform() const { return object.transform(); }
};

}  // namespace furrow
