#pragma once

#include <memory>

#include "engine/core/height_field.hpp"
#include "platform/math.hpp"

namespace furrow {

// The farm's ground: gentle hills over a square of land, the same on every launch.
struct TerrainShape {
    static constexpr float kSize = 560.0f;  // metres along x and z, centred on the origin
    static constexpr float kCell = 2.0f;

    // Height of the ground at a point.
    [[nodiscard]] static float heightAt(float x, float z);
    // The samples that the collider and the renderer both use; the object sits at its origin().
    [[nodiscard]] static std::shared_ptr<const HeightField> field();
    [[nodiscard]] static Vec3 origin() { return {-kSize / 2, 0, -kSize / 2}; }
};

}  // namespace furrow
