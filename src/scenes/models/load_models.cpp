/*
 * Builds a car, hay bales and a crate out of simple solids and pairs each mesh with its materials.
 * Builder functions add parts to numbered slots, loadMeshes lists the builders by name, and the
 * Model functions ask for meshes by those names. Material order has to match the mesh: after
 * painted, the palette material comes first, then one for each slot marked -1.
 */
#include <vector>

#include "scenes/models/model_parts.hpp"

namespace furrow::models {

namespace {

// A car's side (z forward, y up) with its wheel arches, laid along x.
Quat sideView() { return Quat::axisAngle(Vec3::up(), -90.0f); }

// Adds points 30 degrees apart from the arch's rear foot over its top to the front foot, dropping
// those outside from..to. For z = -1.3 the top point is (-1.3, 0.88), which leaves 0.14 of paint
// under the body's 1.02 line.
void archOver(Outline& o, float z, float from, float to) {
    constexpr float kCentreY = 0.4f, kRadius = 0.48f;
    for (int i = 0; i <= 6; ++i) {
        const float a = (180.0f - 180.0f * static_cast<float>(i) / 6.0f) * kDegToRad;
        const float zz = z + std::cos(a) * kRadius;
        if (zz < from || zz > to) continue;
        o.push_back({zz, kCentreY + std::sin(a) * kRadius});
    }
}

MeshData carBody() {
    enum Slot : int { Paint, Glass, Dark, Lamp, Tail, kSlots };
    ModelBuilder b(kSlots);
    // The outline runs forward along the underside, up the nose and back over the top to the tail.
    // Points must keep that order or the edge crosses itself.
    Outline lower{{-2.0f, 0.32f}};
    lower.push_back({-1.78f, 0.32f});
    archOver(lower, -1.3f, -1.78f, -0.82f);
    lower.push_back({-0.82f, 0.32f});
    lower.push_back({0.82f, 0.32f});
    archOver(lower, 1.3f, 0.82f, 1.78f);
    lower.insert(lower.end(), {{1.78f, 0.32f},
                               {2.0f, 0.4f},
                               {2.02f, 0.72f},
                               {1.85f, 0.9f},
                               {0.85f, 1.02f},
                               {-1.65f, 1.02f},
                               {-1.95f, 0.95f},
                               {-2.02f, 0.72f}});
    b.extrude(Paint, lower, 1.78f, at({}, sideView()));
    // The glasshouse narrows to the roof; pillars and the roof are paint.
    const Outline cabin{{0.85f, 1.0f}, {0.05f, 1.56f}, {-1.3f, 1.58f}, {-1.62f, 1.0f}};
    b.extrude(Glass, cabin, 1.56f, at({}, sideView()));
    b.box(Paint, {0, 1.6f, -0.62f}, {1.5f, 0.07f, 1.38f});
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * 0.76f;
        // The glass ends at 0.78 to each side, so the pillars stand out from it: 0.76 + 0.045 =
        // 0.805 at the foot.
        b.rod(Paint, {x, 1.0f, 0.84f}, {x * 0.97f, 1.58f, 0.06f}, 0.045f, 6);
        b.rod(Paint, {x, 1.0f, -0.4f}, {x * 0.97f, 1.58f, -0.4f}, 0.05f, 6);
        b.rod(Paint, {x, 1.0f, -1.6f}, {x * 0.97f, 1.58f, -1.3f}, 0.06f, 6);
        b.box(Lamp, {side * 0.6f, 0.76f, 2.0f}, {0.28f, 0.14f, 0.06f});
        b.box(Tail, {side * 0.65f, 0.8f, -2.02f}, {0.26f, 0.14f, 0.04f});
        b.box(Dark, {side * 0.93f, 1.05f, 0.7f}, {0.1f, 0.08f, 0.14f});  // mirror
    }
    b.box(Dark, {0, 0.6f, 2.04f}, {0.8f, 0.18f, 0.04f});  // grille
    b.box(Dark, {0, 0.42f, 2.04f}, {1.82f, 0.16f, 0.12f});
    b.box(Dark, {0, 0.42f, -2.04f}, {1.82f, 0.16f, 0.12f});
    b.box(Dark, {0, 0.34f, 0}, {1.6f, 0.1f, 3.2f});  // floor between the arches
    return painted(b, {-1, Swatch::Glass, Swatch::Dark, Swatch::Lamp, Swatch::Tail});
}

// A bale's section with rounded edges, laid along z.
void squareBale(ModelBuilder& b, int hay, int twine, Vec3 centre, Vec3 size) {
    // The hay stops 0.01 short at each end, so bales laid end to end show a 0.02 seam.
    b.extrude(hay, outlines::roundedRect(size.x, size.y, 0.06f, 2), size.z - 0.02f, at(centre));
    for (const float f : {-0.25f, 0.25f})
        b.extrude(twine, outlines::roundedRect(size.x + 0.02f, size.y + 0.02f, 0.07f, 1), 0.04f,
                  at(centre + Vec3{0, 0, f * size.z}));
}

MeshData baleLoad() {
    // Subtracting 0.5 from y centres the four bales on the origin as a 1.6 x 1.0 x 1.6 block.
    // crateLoad fills the same block, so cargoLoad can swap one for the other.
    ModelBuilder b(2);
    for (const float x : {-0.4f, 0.4f})
        for (const float y : {0.25f, 0.75f}) squareBale(b, 0, 1, {x, y - 0.5f, 0}, {0.8f, 0.5f, 1.6f});
    return painted(b, {-1, Swatch::Twine});
}

MeshData crateLoad() {
    enum Slot : int { Boards, Frame };
    ModelBuilder b(2);
    b.box(Boards, {0, 0, 0}, {1.5f, 0.9f, 1.5f});
    // The frame round every edge, and a brace across each side.
    const float h = 0.5f - 0.05f, e = 0.8f - 0.05f;
    for (const float y : {-h, h})
        for (const float x : {-e, e}) b.box(Frame, {x, y, 0}, {0.1f, 0.1f, 1.6f});
    for (const float y : {-h, h})
        for (const float z : {-e, e}) b.box(Frame, {0, y, z}, {1.6f, 0.1f, 0.1f});
    for (const float x : {-e, e})
        for (const float z : {-e, e}) b.box(Frame, {x, 0, z}, {0.1f, 0.8f, 0.1f});
    // The brace follows the diagonal of the opening inside the frame, 1.4 wide and 0.8 high, about
    // 29.7 degrees. Its outer face lies at 0.78 + 0.03 = 0.81, just proud of the frame's 0.8.
    const float brace = std::atan2(0.8f, 1.4f) * kRadToDeg;
    for (const float z : {-0.78f, 0.78f})
        b.box(Frame, {0, 0, z}, {1.55f, 0.1f, 0.06f}, Quat::axisAngle(Vec3::forward(), brace));
    for (const float x : {-0.78f, 0.78f})
        b.box(Frame, {x, 0, 0}, {0.06f, 0.1f, 1.55f}, Quat::axisAngle(Vec3::right(), -brace));
    // Nothing here uses the palette, so the materials simply follow the slots: boards, then frame.
    return b.build();
}

MeshData baleStackMesh() {
    ModelBuilder b(2);
    // Unlike the load, the stack stands on its origin: its lower bales span y from 0 to 0.8.
    for (const float x : {-0.55f, 0.55f})
        for (const float y : {0.4f, 1.2f})
            for (const float z : {-0.7f, 0.7f}) squareBale(b, 0, 1, {x, y, z}, {1.1f, 0.8f, 1.4f});
    return painted(b, {-1, Swatch::Twine});
}

}  // namespace

std::span<const MeshSource> loadMeshes() {
    static const MeshSource all[] = {
        {"model/car", carBody},
        {"model/bale_load", baleLoad},
        {"model/crate_load", crateLoad},
        {"model/bale_stack", baleStackMesh},
    };
    return all;
}

Model car(Color paint) { return {"model/car", {onPalette(), plain(paint)}}; }

Model carWheel() { return {"model/tyre_front", {onPalette(), plain({0.75f, 0.76f, 0.78f, 1})}}; }

Model cargoLoad(bool bales) {
    if (bales) return {"model/bale_load", {onPalette(), textured(colours::Hay, "hay", 0.8f)}};
    return {"model/crate_load",
            {textured(colours::Wood, "wood", 0.7f), textured({0.75f, 0.62f, 0.5f, 1}, "wood", 0.7f)}};
}

Model baleStack() { return {"model/bale_stack", {onPalette(), textured(colours::Hay, "hay", 0.8f)}}; }

}  // namespace furrow::models
