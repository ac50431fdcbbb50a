#pragma once

#include <cmath>
#include <string_view>

#include "engine/core/engine.hpp"

namespace furrow::test {

// The child of `parent` called `name`, or none.
inline SceneObject childNamed(SceneObject parent, std::string_view name) {
    const Transform t = parent.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (t.child(i).object().name() == name) return t.child(i).object();
    return {};
}

// The active object of the loaded scene called `name`, or none.
inline SceneObject named(Engine& engine, std::string_view name) {
    World& w = engine.world();
    return w.handle(w.find(name));
}

// An angle in degrees brought within half a turn of zero.
inline float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

}  // namespace furrow::test
