#include <vector>

#include "scenes/models/model_parts.hpp"

namespace furrow::models {

namespace {

// The barn: walls 14 along x, 10 along z and 8 tall from its origin on the ground, under a
// gambrel roof whose ridge runs along x.
constexpr float kBarnW = 14.0f, kBarnD = 10.0f, kBarnH = 8.0f;

// The roof's line across the barn (z, y), eaves to eaves over the ridge.
const std::vector<Vec2> kRoofLine{{-5.6f, 7.7f}, {-3.7f, 10.6f}, {0.0f, 12.0f}, {3.7f, 10.6f}, {5.6f, 7.7f}};

// The outline's x runs along z and its extrusion along x.
Quat acrossZ() { return Quat::axisAngle(Vec3::up(), -90.0f); }

MeshData barnMesh() {
    enum Slot : int { Walls, Trim, Dark, Roof, kSlots };
    ModelBuilder b(kSlots);
    b.box(Walls, {0, kBarnH / 2, 0}, {kBarnW, kBarnH, kBarnD});
    // The roof: a band 0.3 thick along its line, from one eave round to the other.
    Outline band(kRoofLine.begin(), kRoofLine.end());
    for (auto it = kRoofLine.rbegin(); it != kRoofLine.rend(); ++it) band.push_back(*it - Vec2{0, 0.3f});
    b.extrude(Roof, band, kBarnW + 0.8f, at({}, acrossZ()));
    // The gables above the walls, under the roof.
    Outline gable{{-kBarnD / 2, kBarnH}, {kBarnD / 2, kBarnH}, {3.4f, 10.35f}, {0.0f, 11.65f}, {-3.4f, 10.35f}};
    b.extrude(Walls, gable, kBarnW - 0.02f, at({}, acrossZ()));
    // White boards at the corners and eaves, round the doors and across them.
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-1.0f, 1.0f})
            b.box(Trim, {x * kBarnW / 2, kBarnH / 2, z * kBarnD / 2}, {0.35f, kBarnH, 0.35f});
    for (const float z : {-1.0f, 1.0f}) b.box(Trim, {0, kBarnH - 0.15f, z * kBarnD / 2}, {kBarnW, 0.3f, 0.3f});
    const float doorW = 5.0f, doorH = 5.4f, face = -kBarnD / 2 - 0.06f;
    b.box(Dark, {0, doorH / 2, face + 0.03f}, {doorW, doorH, 0.08f});
    for (const float x : {-doorW / 2, 0.0f, doorW / 2}) b.box(Trim, {x, doorH / 2, face}, {0.3f, doorH, 0.14f});
    b.box(Trim, {0, doorH, face}, {doorW + 0.3f, 0.3f, 0.14f});
    const float diagonal = std::atan2(doorH, doorW / 2) * kRadToDeg;
    const float braceLen = std::hypot(doorH, doorW / 2);
    for (const float x : {-doorW / 4, doorW / 4})
        for (const float sign : {-1.0f, 1.0f})
            b.box(Trim, {x, doorH / 2, face - 0.02f}, {braceLen, 0.22f, 0.1f},
                  Quat::axisAngle(Vec3::forward(), sign * diagonal));
    // A hay door high in each gable, and small windows along the long sides.
    for (const float x : {-1.0f, 1.0f}) {
        const float gableFace = x * (kBarnW / 2 + 0.04f);
        b.box(Dark, {gableFace, 9.2f, 0}, {0.08f, 1.8f, 1.6f});
        b.box(Trim, {gableFace, 9.2f, 0}, {0.12f, 2.0f, 0.2f});
        b.box(Trim, {gableFace, 10.15f, 0}, {0.12f, 0.2f, 1.9f});
    }
    for (const float z : {-1.0f, 1.0f})
        for (const float along : {-4.5f, 4.5f})
            b.box(Dark, {along, 5.6f, z * (kBarnD / 2 + 0.03f)}, {1.2f, 1.0f, 0.08f});
    b.rod(Dark, {0, 11.9f, 0}, {0, 13.6f, 0}, 0.05f, 6);  // the flag's pole
    return painted(b, {-1, Swatch::White, Swatch::Shadow, -1});
}

MeshData siloMesh() {
    enum Slot : int { Body, Dark, kSlots };
    ModelBuilder b(kSlots);
    const std::vector<Vec2> body{{2.5f, 0.0f},  {2.5f, 12.6f}, {2.3f, 13.3f},
                                 {1.8f, 13.8f}, {1.0f, 14.1f}, {0.0f, 14.2f}};
    b.lathe(Body, body, 18, {});
    b.cylinder(Dark, 2.75f, 0.5f, 18, at({0, 0.25f, 0}));
    for (const float y : {4.5f, 9.0f}) b.cylinder(Dark, 2.53f, 0.12f, 18, at({0, y, 0}));
    // A ladder up the side that faces -z, and the vane's post on the top.
    for (const float x : {-0.25f, 0.25f}) b.rod(Dark, {x, 0.5f, -2.6f}, {x, 13.0f, -2.6f}, 0.04f, 6);
    for (int i = 0; i < 8; ++i) b.box(Dark, {0, 1.0f + 1.5f * static_cast<float>(i), -2.6f}, {0.5f, 0.05f, 0.05f});
    b.rod(Dark, {0, 14.1f, 0}, {0, 15.0f, 0}, 0.05f, 6);
    return painted(b, {-1, Swatch::Dark});
}

MeshData millTowerMesh() {
    enum Slot : int { Walls, Cap, Dark, kSlots };
    ModelBuilder b(kSlots);
    b.lathe(Walls, std::vector<Vec2>{{1.6f, 0.0f}, {1.05f, 11.0f}, {0.0f, 11.0f}}, 12, {});
    b.lathe(Cap, std::vector<Vec2>{{0.0f, 10.9f}, {1.3f, 10.9f}, {1.2f, 11.7f}, {0.7f, 12.6f}, {0.0f, 12.9f}}, 12, {});
    // The sails' axle comes out of the cap towards +x.
    b.rod(Dark, {0.8f, 11.7f, 0}, {1.6f, 11.7f, 0}, 0.15f, 8);
    b.box(Dark, {1.55f, 1.0f, 0}, {0.2f, 2.0f, 1.1f});  // door
    for (const float y : {4.0f, 7.5f}) b.box(Dark, {1.4f - y * 0.045f, y, 0}, {0.2f, 0.8f, 0.6f});
    return painted(b, {Swatch::MillWhite, -1, Swatch::Shadow});
}

MeshData millSailsMesh() {
    enum Slot : int { Frame, Cloth, kSlots };
    ModelBuilder b(kSlots);
    b.cylinder(Frame, 0.3f, 0.4f, 10, at({}, alongX()));
    for (int i = 0; i < 4; ++i) {
        const Quat turn = Quat::axisAngle(Vec3::right(), 90.0f * static_cast<float>(i));
        // A spar from the hub, the sail's lattice on one side of it.
        b.box(Frame, turn * Vec3{0, 2.3f, 0}, {0.12f, 4.6f, 0.16f}, turn);
        b.box(Cloth, turn * Vec3{0.0f, 2.8f, 0.5f}, {0.05f, 3.4f, 0.85f}, turn);
        for (int k = 0; k < 2; ++k)
            b.box(Frame, turn * Vec3{0.03f, 1.8f + 1.6f * static_cast<float>(k), 0.5f}, {0.05f, 0.06f, 0.95f}, turn);
    }
    return painted(b, {-1, Swatch::Cloth});
}

MeshData turntableMesh() {
    enum Slot : int { Base, Top, kSlots };
    ModelBuilder b(kSlots);
    b.lathe(Base, std::vector<Vec2>{{0.0f, -0.3f}, {3.5f, -0.3f}, {3.5f, -0.08f}, {3.35f, 0.0f}, {0.0f, 0.0f}}, 40, {});
    b.cylinder(Top, 3.2f, 0.02f, 40, at({0, 0.0f, 0}));
    return painted(b, {Swatch::Plinth, -1});
}

// The garage: a concrete floor before a barn's plank wall, 10 ahead of the origin.
MeshData garageMesh() {
    enum Slot : int { Floor, Walls, Beams, kSlots };
    ModelBuilder b(kSlots);
    b.box(Floor, {0, -0.5f, 0}, {40.0f, 0.4f, 30.0f});
    b.box(Walls, {0, 5.7f, 10.2f}, {40.0f, 12.4f, 0.4f});
    for (const float y : {0.2f, 4.2f}) b.box(Beams, {0, y, 9.9f}, {40.0f, 0.4f, 0.3f});
    for (const float x : {-9.0f, -4.5f, 4.5f, 9.0f}) b.box(Beams, {x, 5.7f, 9.85f}, {0.45f, 12.4f, 0.35f});
    return b.build();
}

// The farm's figures, each standing on its origin and facing +z.
MeshData scarecrowMesh() {
    enum Slot : int { Post, Straw, Shirt, Hat, kSlots };
    ModelBuilder b(kSlots);
    b.rod(Post, {0, 0, 0}, {0, 2.3f, 0}, 0.05f, 6);
    b.box(Post, {0, 1.75f, 0}, {1.5f, 0.07f, 0.07f});
    b.box(Shirt, {0, 1.5f, 0}, {0.5f, 0.62f, 0.26f});
    for (const float x : {-0.5f, 0.5f}) b.box(Shirt, {x, 1.75f, 0}, {0.5f, 0.16f, 0.16f});
    b.box(Straw, {0, 1.05f, 0}, {0.14f, 0.3f, 0.14f});
    b.sphere(Straw, 0.19f, 8, 5, at({0, 2.1f, 0}));
    b.cylinder(Hat, 0.3f, 0.03f, 8, at({0, 2.25f, 0}));
    b.cylinder(Hat, 0.15f, 0.2f, 8, at({0, 2.36f, 0}));
    return painted(b, {Swatch::OakBark, Swatch::Straw, Swatch::Denim, Swatch::Shadow});
}

MeshData dogMesh() {
    enum Slot : int { Coat, Nose, kSlots };
    ModelBuilder b(kSlots);
    b.box(Coat, {0, 0.42f, 0}, {0.26f, 0.26f, 0.7f});
    b.box(Coat, {0, 0.6f, 0.42f}, {0.22f, 0.22f, 0.24f});
    b.box(Coat, {0, 0.55f, 0.59f}, {0.12f, 0.1f, 0.14f});
    b.box(Nose, {0, 0.57f, 0.67f}, {0.06f, 0.05f, 0.03f});
    for (const float x : {-0.08f, 0.08f}) b.box(Nose, {x, 0.74f, 0.4f}, {0.05f, 0.1f, 0.08f});
    for (const float x : {-0.09f, 0.09f})
        for (const float z : {-0.27f, 0.27f}) b.box(Coat, {x, 0.15f, z}, {0.07f, 0.3f, 0.07f});
    b.box(Coat, {0, 0.55f, -0.42f}, {0.05f, 0.05f, 0.25f}, Quat::axisAngle(Vec3::right(), 35.0f));
    return painted(b, {Swatch::Fur, Swatch::Dark});
}

MeshData crowMesh() {
    ModelBuilder b(1);
    b.sphere(0, 0.2f, 6, 4, at({}, {}, {0.9f, 0.8f, 1.6f}));
    b.sphere(0, 0.11f, 6, 4, at({0, 0.08f, 0.3f}));
    b.box(0, {0, 0.07f, 0.43f}, {0.05f, 0.04f, 0.1f});
    for (const float side : {-1.0f, 1.0f})
        b.box(0, {side * 0.38f, 0.05f, 0}, {0.6f, 0.03f, 0.26f}, Quat::axisAngle(Vec3::forward(), side * 12.0f));
    b.box(0, {0, 0, -0.38f}, {0.2f, 0.03f, 0.22f});
    return painted(b, {Swatch::Dark});
}

}  // namespace

std::span<const MeshSource> farmMeshes() {
    static const MeshSource all[] = {
        {"model/barn", barnMesh},
        {"model/silo", siloMesh},
        {"model/mill_tower", millTowerMesh},
        {"model/mill_sails", millSailsMesh},
        {"model/turntable", turntableMesh},
        {"model/garage", garageMesh},
        {"model/scarecrow", scarecrowMesh},
        {"model/dog", dogMesh},
        {"model/crow", crowMesh},
    };
    return all;
}

Model barn() {
    return {"model/barn",
            {onPalette(), textured({1.0f, 0.3f, 0.22f, 1}, "wood", 0.4f),
             textured({0.58f, 0.6f, 0.63f, 1}, "metal", 0.5f)}};
}

Model silo() { return {"model/silo", {onPalette(), textured({1.05f, 1.05f, 1.02f, 1}, "metal", 0.5f)}}; }

Model millTower() { return {"model/mill_tower", {onPalette(), textured({0.75f, 0.55f, 0.45f, 1}, "wood", 0.8f)}}; }

Model millSails() { return {"model/mill_sails", {onPalette(), textured({0.9f, 0.75f, 0.6f, 1}, "wood", 1.0f)}}; }

Model scarecrow() { return {"model/scarecrow", {onPalette()}}; }
Model dog() { return {"model/dog", {onPalette()}}; }
Model crow() { return {"model/crow", {onPalette()}}; }

Model garage() {
    return {"model/garage",
            {textured({0.78f, 0.78f, 0.75f, 1}, "metal", 0.25f), textured({0.62f, 0.22f, 0.16f, 1}, "wood", 0.35f),
             textured({0.55f, 0.45f, 0.38f, 1}, "wood", 0.5f)}};
}

Model turntable() { return {"model/turntable", {onPalette(), textured({0.55f, 0.56f, 0.58f, 1}, "metal", 0.35f)}}; }

}  // namespace furrow::models
