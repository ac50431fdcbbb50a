#pragma once

#include <cstdint>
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
    // The farm is parcelled into plots this many metres along x and z, counted from the land's
    // corner; the terrain shader finds the same plots to give each field its crop and rows.
    static constexpr float kPlotX = 45.0f;
    static constexpr float kPlotZ = 30.0f;

    // The bare farm.
    TerrainShape() = default;
    explicit TerrainShape(const LevelLayout& level);

    // Height of the ground at a point.
    [[nodiscard]] float heightAt(float x, float z) const;
    // What covers the ground there, from -1 to 1: above 0 bare earth (the route's dirt track,
    // the farmyard, mud and the banks of water), below 0 a crop field in one of the plots that
    // the route, the water, the farmyard and what stands on the grass leave free, 0 grass.
    [[nodiscard]] float coverAt(float x, float z) const;
    // The samples that the collider and the renderer both use; the object sits at origin().
    // Built once for each distinct shape of ground, and shared.
    [[nodiscard]] std::shared_ptr<const HeightField> field() const;
    [[nodiscard]] static Vec3 origin() { return {-kSize / 2, 0, -kSize / 2}; }
    // The cover of every sample of a field made by field(), as coverAt() gives it times 127, row by
    // row: worked out the first time it is asked for, which only a drawn game does. A field with
    // the heights of several made grounds takes the most recently made one's; null for heights
    // no ground was made with.
    [[nodiscard]] static std::shared_ptr<const std::vector<std::int8_t>> coverOf(const HeightField& field);

private:
    struct Bed {
        std::vector<GroundPose> path;
        float halfWidth = 0;
    };

    [[nodiscard]] std::vector<float> key() const;
    // The farmland's height `h` at (x, z) with the level's hills raised and stream beds carved.
    [[nodiscard]] float shaped(float x, float z, float h) const;
    // `h` raised where (x, z) lies under the hill.
    static void raise(const Hill& hill, float x, float z, float& h);
    // How deep the bed lowers the ground at (x, z); 0 beyond its banks.
    [[nodiscard]] static float carve(const Bed& bed, float x, float z);

    [[nodiscard]] std::vector<std::int8_t> coverSamples(const HeightField& field) const;
    // The cover at (x, z) where the ground's slope is `slope` and the edges' wobble `edge`.
    [[nodiscard]] float cover(float x, float z, float slope, float edge) const;

    std::vector<Hill> m_hills;
    std::vector<Bed> m_beds;
    std::vector<GroundPose> m_route;  // start, gates, end, and the finish of a tow
    float m_trackWidth = 8;
    // A box on the ground: its centre, the cosine and sine of its heading, its half sizes.
    struct Patch {
        float x, z, cos, sin, halfWidth, halfDepth;
        // How far a point lies outside it; below 0 inside.
        [[nodiscard]] float outside(float px, float pz) const;
    };

    std::vector<Patch> m_mud;
    std::vector<Patch> m_ponds;
    std::vector<Vec2> m_props;  // trees and obstacles, which stand on grass
};

}  // namespace furrow
