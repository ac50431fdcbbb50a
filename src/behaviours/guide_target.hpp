#pragma once

#include <cstdint>

#include "platform/scene_object.hpp"

namespace furrow {

// Where the player is led next: the lit element of the active checkpoint chain "CheckPoints"
// (the one the controllers turn the arrow to), and once the chain is used up the active pad or
// finish nearest to `from`. Empty when nothing is left to reach.
[[nodiscard]] SceneObject guideTarget(SceneGraph& scene, Vec3 from);

// guideTarget() for a caller that asks every frame: the chain's lit element is remembered until
// the scene's structure changes.
class GuideTargetMemo {
public:
    [[nodiscard]] SceneObject target(SceneGraph& scene, Vec3 from);

private:
    const SceneGraph* m_scene = nullptr;
    std::uint64_t m_version = 0;
    ObjectId m_lit;
};

// Metres from `from` to `to` across the ground, whatever their heights.
[[nodiscard]] float groundDistance(Vec3 from, Vec3 to);

}  // namespace furrow
