/*
 * Builds the meshes of fences, walls, hay, rocks, bushes, trees and route gates in code, and makes
 * the models that show the trees and gates. Each builder adds shapes to numbered slots of a
 * ModelBuilder and returns the finished mesh, passing through painted where slots take palette
 * colours. propMeshes ties each builder to a name. tree, gatePost and gateBanner build nothing:
 * they return such a name with its materials, so the name must be spelt alike in both places.
 */
#include <array>
#include <span>
#include <vector>

#include "scenes/models/model_parts.hpp"

namespace furrow::models {

namespace {

// z along y: an extrusion stood on end.
Quat upright() { return Quat::axisAngle(Vec3::right(), -90.0f); }

MeshData fenceSection() {
    ModelBuilder b(1);
    const Outline post{{-0.07f, 0.0f}, {0.07f, 0.0f}, {0.07f, 1.24f}, {0.0f, 1.32f}, {-0.07f, 1.24f}};
    // Fences run for hundreds of metres: a post at each end, where the next section's stands too,
    // and two rails.
    for (const float x : {-1.43f, 1.43f}) b.extrude(0, post, 0.14f, at({x, 0, 0}));
    // The rails lie against the posts' front face: 0.095 less half their 0.05 depth is 0.07, half
    // a post's depth. At 3 m long they end flush with the posts' outer edges, 1.43 + 0.07 = 1.5.
    for (const float y : {0.55f, 1.1f}) b.box(0, {0, y, 0.095f}, {3.0f, 0.14f, 0.05f});
    return b.build();
}

MeshData wallSection() {
    ModelBuilder b(1, 25.0f);
    // A dry-stone wall: battered sides and a row of capstones set on edge.
    const Outline side{{-0.35f, 0.0f}, {0.35f, 0.0f}, {0.24f, 0.92f}, {-0.24f, 0.92f}};
    b.extrude(0, side, 3.0f, at({}, Quat::axisAngle(Vec3::up(), 90.0f)));
    for (int i = 0; i < 6; ++i) {
        // Tilts switch sides and vary in size so the row looks hand-laid: 4, -7, 10, -4, 7 and -10
        // degrees.
        const float tilt = (i % 2 == 0 ? 1.0f : -1.0f) * (4.0f + 3.0f * static_cast<float>(i % 3));
        // Stones stand 0.5 apart from -1.25 to 1.25, which keeps the same spacing across the joint
        // of two 3 m sections.
        b.box(0, {-1.25f + 0.5f * static_cast<float>(i), 1.0f, 0}, {0.22f, 0.24f, 0.55f},
              Quat::axisAngle(Vec3::forward(), tilt));
    }
    return b.build();
}

MeshData farmGate() {
    ModelBuilder b(1);
    for (const float x : {-1.8f, 1.8f}) b.box(0, {x, 0.75f, 0}, {0.2f, 1.5f, 0.2f});
    for (const float x : {-1.55f, 1.55f}) b.box(0, {x, 0.72f, 0}, {0.1f, 1.2f, 0.08f});
    for (int i = 0; i < 5; ++i) b.box(0, {0, 0.2f + 0.25f * static_cast<float>(i), 0}, {3.2f, 0.1f, 0.06f});
    // The brace climbs from the lowest bar at 0.2 to the top one at 1.2 over a run of 3.1: about
    // 17.9 degrees, with a diagonal of about 3.26, which its 3.25 length nearly fills.
    const float brace = std::atan2(1.0f, 3.1f) * kRadToDeg;
    b.box(0, {0, 0.7f, 0.06f}, {3.25f, 0.1f, 0.05f}, Quat::axisAngle(Vec3::forward(), brace));
    return b.build();
}

MeshData haystack() {
    ModelBuilder b(1);
    b.lathe(0,
            std::vector<Vec2>{
                {0.0f, 0.0f}, {1.7f, 0.0f}, {1.9f, 0.6f}, {1.8f, 1.6f}, {1.3f, 2.6f}, {0.6f, 3.2f}, {0.0f, 3.35f}},
            14);
    return b.build();
}

// Round bales, two lying side by side and one on top, along z.
MeshData roundBales() {
    ModelBuilder b(1);
    const std::vector<Vec2> bale{{0.0f, -0.6f}, {0.55f, -0.6f}, {0.65f, -0.5f},
                                 {0.65f, 0.5f}, {0.55f, 0.6f},  {0.0f, 0.6f}};
    // The top bale rests on both lower ones: its centre is two radii (1.3) from theirs and 0.68 to
    // the side, which leaves about 1.11 of height and puts it at about 1.76.
    const float top = 0.65f + std::sqrt(1.3f * 1.3f - 0.68f * 0.68f);
    for (const Vec3 p : {Vec3{-0.68f, 0.65f, 0}, Vec3{0.68f, 0.65f, 0}, Vec3{0, top, 0}})
        b.lathe(0, bale, 14, at(p, alongZ()));
    return b.build();
}

MeshData rock(std::uint32_t seed) {
    ModelBuilder b(1, 20.0f);
    // Before roughness the blob reaches 0.75 below its centre at 0.35, so about 0.4 of it lies
    // under the ground.
    b.blob(0, 1.0f, 1, 0.3f, seed, at({0, 0.35f, 0}, {}, {1.3f, 0.75f, 1.0f}));
    return b.build();
}

// Leaves in lumps: each lump (x, y, z, radius), its own seed counted on from `seed`.
using Lump = std::array<float, 4>;
void lumps(ModelBuilder& b, int slot, std::span<const Lump> all, float roughness, std::uint32_t seed) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [x, y, z, r] = all[i];
        b.blob(slot, r, 1, roughness, seed + static_cast<std::uint32_t>(i), at({x, y, z}));
    }
}

MeshData bush(std::uint32_t seed) {
    ModelBuilder b(1, 60.0f);
    constexpr Lump kLumps[] = {{0.0f, 0.65f, 0.0f, 0.75f},
                               {0.55f, 0.5f, 0.25f, 0.55f},
                               {-0.5f, 0.5f, -0.2f, 0.6f},
                               {0.1f, 0.55f, -0.5f, 0.5f}};
    // The lumps take four seeds in a row, so the factor of 7 keeps bushes from sharing one: 7 to
    // 10 for seed 1, 14 to 17 for seed 2.
    lumps(b, 0, kLumps, 0.2f, seed * 7);
    return b.build();
}

// The trees list their swatches for painted in this order; kTreeSlots is the number of slots.
enum TreeSlot : int { Bark, Leaves, kTreeSlots };

MeshData oak() {
    ModelBuilder b(kTreeSlots, 60.0f);
    b.lathe(Bark, std::vector<Vec2>{{0.42f, 0.0f}, {0.3f, 0.5f}, {0.24f, 2.6f}, {0.0f, 3.6f}}, 8);
    // Both boughs end inside the crown's side lumps, which hide their tips.
    b.rod(Bark, {0, 2.4f, 0}, {1.0f, 3.6f, 0.3f}, 0.1f, 5);
    b.rod(Bark, {0, 2.6f, 0}, {-0.9f, 3.7f, -0.4f}, 0.1f, 5);
    constexpr Lump kCrown[] = {
        {0.0f, 4.7f, 0.0f, 1.9f}, {1.2f, 4.0f, 0.4f, 1.3f}, {-1.1f, 4.2f, -0.5f, 1.4f}, {0.2f, 5.7f, -0.3f, 1.2f}};
    lumps(b, Leaves, kCrown, 0.18f, 11);
    return painted(b, {Swatch::OakBark, Swatch::OakLeaves});
}

MeshData pine() {
    ModelBuilder b(kTreeSlots);
    b.lathe(Bark, std::vector<Vec2>{{0.28f, 0.0f}, {0.06f, 6.6f}, {0.0f, 6.6f}}, 7);
    // Each tier is bottom, tip and radius, and starts below the tip of the one before (2.3 under
    // 3.6), so the cones overlap around the trunk.
    const std::array<std::array<float, 3>, 4> tiers{
        {{1.0f, 3.6f, 1.9f}, {2.3f, 4.8f, 1.5f}, {3.6f, 6.0f, 1.1f}, {4.8f, 7.1f, 0.7f}}};
    // The profile starts on the axis 0.35 above the rim, which hollows the underside.
    for (const auto& [bottom, tip, r] : tiers)
        b.lathe(Leaves, std::vector<Vec2>{{0.0f, bottom + 0.35f}, {r, bottom}, {0.0f, tip}}, 10);
    return painted(b, {Swatch::PineBark, Swatch::PineNeedles});
}

MeshData birch() {
    ModelBuilder b(kTreeSlots, 60.0f);
    b.lathe(Bark, std::vector<Vec2>{{0.22f, 0.0f}, {0.12f, 4.5f}, {0.0f, 5.6f}}, 7);
    // The main crown spans about 2.5 to 6.9, so the trunk's tip at 5.6 ends inside it.
    b.blob(Leaves, 1.0f, 1, 0.15f, 31, at({0, 4.7f, 0}, {}, {1.25f, 2.2f, 1.25f}));
    b.blob(Leaves, 0.7f, 1, 0.2f, 32, at({0.6f, 3.5f, 0.3f}));
    return painted(b, {Swatch::BirchBark, Swatch::BirchLeaves});
}

MeshData gatePostMesh() {
    enum Slot : int { Paint, Band, Base, kSlots };
    ModelBuilder b(kSlots);
    // The shaft runs from 0.25 to 4.75: its foot is sunk in the base, 0.3 tall, and its top meets
    // the tapered cap that ends at 5.
    b.extrude(Paint, outlines::roundedRect(0.46f, 0.46f, 0.06f, 2), 4.5f, at({0, 2.5f, 0}, upright()));
    b.box(Base, {0, 0.15f, 0}, {0.72f, 0.3f, 0.72f});
    b.extrude(Paint, outlines::roundedRect(0.56f, 0.56f, 0.04f, 1), 0.25f, at({0, 4.875f, 0}, upright()),
              {0.55f, 0.55f});
    for (const float y : {3.4f, 4.1f}) b.box(Band, {0, y, 0}, {0.48f, 0.28f, 0.48f});
    // The -1 leaves Paint without a swatch, so it shows the colour that gatePost gives as its
    // second material.
    return painted(b, {-1, Swatch::White, Swatch::Dark});
}

MeshData gateBannerMesh() {
    enum Slot : int { Board, Frame, kSlots };
    ModelBuilder b(kSlots);
    b.box(Board, {0, 0, 0}, {1.0f, 1.1f, 0.22f});
    for (const float y : {-0.58f, 0.58f}) b.box(Frame, {0, y, 0}, {1.0f, 0.1f, 0.3f});
    return painted(b, {-1, Swatch::Dark});
}

}  // namespace

std::span<const MeshSource> propMeshes() {
    // Static because the returned span points into it. The lambdas capture nothing, so they
    // convert to plain function pointers, each with its seed fixed.
    static const MeshSource all[] = {
        {"model/fence", fenceSection},
        {"model/wall", wallSection},
        {"model/farm_gate", farmGate},
        {"model/haystack", haystack},
        {"model/round_bales", roundBales},
        {"model/rock1", [] { return rock(1); }},
        {"model/rock2", [] { return rock(2); }},
        {"model/rock3", [] { return rock(3); }},
        {"model/bush1", [] { return bush(1); }},
        {"model/bush2", [] { return bush(2); }},
        {"model/tree_oak", oak},
        {"model/tree_pine", pine},
        {"model/tree_birch", birch},
        {"model/gate_post", gatePostMesh},
        {"model/gate_banner", gateBannerMesh},
    };
    return all;
}

Model tree(std::uint32_t variety) {
    constexpr const char* kKinds[] = {"model/tree_oak", "model/tree_pine", "model/tree_birch"};
    // The remainder makes every variety valid: 7 gives 1, the pine.
    return {kKinds[variety % 3], {onPalette()}};
}

Model gatePost(Color paint) { return {"model/gate_post", {onPalette(), plain(paint)}}; }

Model gateBanner(Color paint, float width) {
    // Checks about 0.275 m a side: four up the banner, as many across as fit.
    Material board = textured(paint, "checker", 1.0f);
    // The texture holds eight checks a side, so a repeat covers 2.2 m. A width of 8.8 gives 4
    // repeats, or 32 checks; up the 1.1 m board, 1.1 x 0.4545 is half a repeat, or four.
    board.mainTextureScale = {width / 2.2f, 4.0f / (8.0f * 1.1f)};
    return {"model/gate_banner", {onPalette(), board}};
}

}  // namespace furrow::models
