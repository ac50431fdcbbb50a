#pragma once

#include <memory>
#include <vector>

#include "engine/core/height_field.hpp"
#include "platform/math.hpp"
#include "scenes/level_data.hpp"

namespace furrow {

// The farm's ground under one level: long low swells, flattened round the farmyard where the
// missions start and rising at the edge of the land, with the level's hills and hollows and the
// beds its streams run in. The same on every launch.
class TerrainShape {
public:
    static constexpr float kSize = 560.0f;  // metres along x and z, centred on the origin
    static constexpr float kCell = 2.0f;
    static constexpr float kStreamDepth = 1.6f;  // from the banks down to a stream's bed
    static constexpr float kStreamBank = 2.5f;   // metres of sloping bank beside the water

    // The bare farm.
    TerrainShape() = default;
    explicit TerrainShape(const LevelLayout& level);

    // Height of the ground at a point.
    [[nodiscard]] float heightAt(float x, float z) const;
    // The samples that the collider and the renderer both use; the object sits at origin().
    // Built once for each distinct shape of ground, and shared.
    [[nodiscard]] std::shared_ptr<const HeightField> field() const;
    [[nodiscard]] static Vec3 origin() { return {-kSize / 2, 0, -kSize / 2}; }

private:
    struct Bed {
        std::vector<GroundPose> path;
        float halfWidth = 0;
    };

    [[nodiscard]] std::vector<float> key() const;
    // The farmland's height `h` at (x, z) with the level's hills raised and stream beds carved.
    [[nodiscard]] float shaped(float x, float z, float h) const;

    std::vector<Hill> m_hills;
    std::vector<Bed> m_beds;
};

}  // namespace furrow
