#pragma once

#include <vector>

#include "platform/scene_object.hpp"

namespace furrow {

// The first of several objects that is switched on: of the two tractors, the one in play.
[[nodiscard]] SceneObject firstActive(const std::vector<SceneObject>& objects);

}  // namespace furrow
