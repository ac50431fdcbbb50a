#include <array>
#include <vector>

#include "engine/vehicle/vehicle_spec.hpp"
#include "scenes/models/model_parts.hpp"

namespace furrow::models {

namespace {

enum Slot : int { Paint, Trim, Dark, Glass, Lamp, Tail, kSlots };

// What sets the two builds apart besides their designs' sizes.
struct Style {
    Swatch paint;
    Swatch trim;
    float bonnetRound;  // of the bonnet's cross-section, in metres
    Vec2 noseTaper;     // of the bonnet towards the nose
    int roofSlot;
    bool weights;  // a ballast pack on the nose
    bool beacon;   // a flashing light on the roof
};

const std::array<Style, 2> kStyles{{
    {FieldGreen, FieldYellow, 0.22f, {0.9f, 0.86f}, Paint, false, false},
    {BigRed, BigWhite, 0.08f, {0.97f, 0.97f}, Trim, true, true},
}};

VehicleDesign design(int index) { return index == 0 ? VehicleDesign::tractor() : VehicleDesign::heavyTractor(); }

// The heavy build is taller throughout, by as much as its body.
float heightScale(const VehicleDesign& s) { return s.chassisSize.y / 1.4f; }

// An arc of the side view (z forward, y up) from `from` to `to` degrees, `thick` deep.
Outline arc(float inner, float outer, float from, float to, int steps) {
    Outline o;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
        o.push_back(Vec2{std::cos(a), std::sin(a)} * outer);
    }
    for (int i = steps; i >= 0; --i) {
        const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
        o.push_back(Vec2{std::cos(a), std::sin(a)} * inner);
    }
    return o;
}

// The outline's x runs along z and its extrusion along x.
Quat sideView() { return Quat::axisAngle(Vec3::up(), -90.0f); }

}  // namespace

Vec3 tractorExhaust(const VehicleDesign& s) {
    const Vec3 size = s.chassisSize, c = s.chassisCenter;
    const float k = heightScale(s);
    const float cabFront = c.z - size.z * 0.33f + 0.85f + 1.0f * k;
    return {size.x * 0.46f * 0.28f, c.y + size.y / 2 + 1.05f * k + 0.1f, cabFront + 0.3f};
}

namespace {

MeshData body(int index) {
    const VehicleDesign s = design(index);
    const Style& st = kStyles[static_cast<std::size_t>(index)];
    ModelBuilder b(kSlots);
    const Vec3 size = s.chassisSize, c = s.chassisCenter;
    const float k = heightScale(s);
    const float deckTop = c.y + size.y / 2;
    const float back = c.z - size.z / 2, nose = c.z + size.z / 2;
    const float railZ = c.z - size.z * 0.33f;  // where the bed's rails stand (their colliders)
    const float cabBack = railZ + 0.85f, cabFront = cabBack + 1.0f * k;
    const float cabW = size.x * 0.8f;
    const float beltY = deckTop - 0.05f, roofY = deckTop + 1.05f * k;
    const float bonnetW = size.x * 0.46f, bonnetBottom = s.frontAxleY + 0.2f, bonnetTop = deckTop - 0.3f * k;
    const float bonnetH = bonnetTop - bonnetBottom, bonnetY = 0.5f * (bonnetTop + bonnetBottom);

    // Frame, axles and the gearbox between them.
    b.box(Dark, {0, bonnetBottom - 0.15f, 0.5f * (s.frontAxleZ - 0.5f + nose)},
          {bonnetW * 0.8f, 0.3f, nose - s.frontAxleZ + 0.5f});
    b.box(Dark, {0, s.frontAxleY, s.frontAxleZ}, {s.frontTrack - 0.3f, 0.14f, 0.16f});
    b.box(Dark, {0, 0.5f * (s.rearAxleY + bonnetBottom), 0.5f * (s.rearAxleZ + s.frontAxleZ)},
          {bonnetW * 0.85f, bonnetBottom - s.rearAxleY + 0.5f, s.frontAxleZ - s.rearAxleZ});
    b.rod(Dark, {-s.rearTrack / 2 + 0.2f, s.rearAxleY, s.rearAxleZ}, {s.rearTrack / 2 - 0.2f, s.rearAxleY, s.rearAxleZ},
          0.14f * k, 8);

    // Bonnet with its grille, lamps and vents.
    const float bonnetLen = nose - cabFront;
    b.extrude(Paint, outlines::roundedRect(bonnetW, bonnetH, st.bonnetRound, 3), bonnetLen,
              at({0, bonnetY, cabFront + bonnetLen / 2}), st.noseTaper);
    const float noseW = bonnetW * st.noseTaper.x, noseH = bonnetH * st.noseTaper.y;
    b.box(Dark, {0, bonnetY - noseH * 0.05f, nose + 0.02f}, {noseW * 0.78f, noseH * 0.7f, 0.06f});
    for (int i = 0; i < 3; ++i)
        b.box(Trim, {0, bonnetY - noseH * 0.05f + (static_cast<float>(i) - 1.0f) * noseH * 0.2f, nose + 0.055f},
              {noseW * 0.7f, 0.035f, 0.02f});
    for (const float x : {-1.0f, 1.0f}) {
        b.cylinder(Lamp, 0.075f * k, 0.06f, 8,
                   at({x * noseW * 0.36f, bonnetY + noseH * 0.32f, nose + 0.01f}, alongZ()));
        for (int i = 0; i < 2; ++i)
            b.box(Dark, {x * (bonnetW / 2 + 0.005f), bonnetY + 0.08f, cabFront + 0.4f + 0.22f * static_cast<float>(i)},
                  {0.02f, bonnetH * 0.35f, 0.12f});
    }
    if (st.weights) {
        for (int i = 0; i < 5; ++i)
            b.box(Dark, {0, bonnetBottom + 0.05f, nose + 0.12f + 0.075f * static_cast<float>(i)},
                  {bonnetW * 1.25f, 0.42f, 0.06f});
        b.box(Trim, {0, bonnetBottom + 0.3f, nose + 0.27f}, {bonnetW * 1.3f, 0.07f, 0.36f});
    }

    // Exhaust stack and air intake on either side of the bonnet, ahead of the cab.
    const float stackX = tractorExhaust(s).x, stackZ = tractorExhaust(s).z;
    b.rod(Dark, {stackX, bonnetTop - 0.05f, stackZ}, {stackX, roofY + 0.05f, stackZ}, 0.05f * k, 6);
    b.cylinder(Dark, 0.09f * k, 0.55f * k, 8, at({stackX, bonnetTop + 0.45f * k, stackZ}));
    b.cylinder(Trim, 0.065f * k, 0.08f, 6, at({stackX, roofY + 0.06f, stackZ}));
    b.rod(Dark, {-stackX, bonnetTop - 0.05f, stackZ}, {-stackX, bonnetTop + 0.55f * k, stackZ}, 0.045f * k, 6);
    b.cylinder(Trim, 0.1f * k, 0.16f, 8, at({-stackX, bonnetTop + 0.58f * k, stackZ}));

    // Cab: a painted tub, glass all round between dark posts, a roof with lamps and mirrors.
    const float cabD = cabFront - cabBack, cabZ = 0.5f * (cabBack + cabFront);
    const float tubBottom = s.rearAxleY + 0.25f;
    b.box(Paint, {0, 0.5f * (tubBottom + beltY), cabZ}, {cabW, beltY - tubBottom, cabD});
    b.box(Glass, {0, 0.5f * (beltY + roofY), cabZ}, {cabW - 0.06f, roofY - beltY, cabD - 0.06f});
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {cabBack, cabFront})
            b.box(Dark, {x * (cabW / 2 - 0.04f), 0.5f * (beltY + roofY), z + (z == cabBack ? 0.04f : -0.04f)},
                  {0.1f, roofY - beltY, 0.1f});
    b.box(Dark, {cabW / 2 - 0.02f, 0.5f * (beltY + roofY), cabZ}, {0.05f, roofY - beltY, 0.05f});  // door edge
    b.extrude(st.roofSlot, outlines::roundedRect(cabW + 0.16f, 0.2f * k, 0.08f, 2), cabD + 0.24f,
              at({0, roofY + 0.09f * k, cabZ}));
    for (const float x : {-0.3f, 0.3f}) b.box(Lamp, {x * cabW, roofY + 0.06f, cabFront + 0.13f}, {0.16f, 0.09f, 0.04f});
    for (const float x : {-1.0f, 1.0f}) {
        const Vec3 from{x * cabW / 2, roofY - 0.15f, cabFront - 0.05f};
        const Vec3 to{x * (cabW / 2 + 0.32f), roofY - 0.35f, cabFront + 0.05f};
        b.rod(Dark, from, to, 0.02f, 4);
        b.box(Dark, to + Vec3{0, -0.12f, 0}, {0.04f, 0.26f, 0.16f});
    }
    if (st.beacon) b.cylinder(Tail, 0.08f, 0.14f, 8, at({-cabW * 0.3f, roofY + 0.26f, cabBack + 0.15f}));
    for (int i = 0; i < 2; ++i)
        b.box(Dark, {-cabW / 2 - 0.08f, tubBottom - 0.1f + 0.3f * static_cast<float>(i), cabZ + 0.1f},
              {0.22f, 0.04f, 0.34f});

    // Mudguards over the rear wheels and, on the heavy build, over the front ones.
    const float rearW = tractorTyreWidth(index, false) + 0.06f;
    for (const float x : {-1.0f, 1.0f}) {
        b.extrude(Paint, arc(s.rearRadius + 0.06f, s.rearRadius + 0.14f, 18.0f, 162.0f, 7), rearW,
                  at({x * s.rearTrack / 2, s.rearAxleY, s.rearAxleZ}, sideView()));
        if (st.weights)
            b.extrude(Paint, arc(s.frontRadius + 0.06f, s.frontRadius + 0.12f, 35.0f, 145.0f, 4), 0.45f,
                      at({x * s.frontTrack / 2, s.frontAxleY, s.frontAxleZ}, sideView()));
    }

    // The bed behind the cab and the rails round it, where the rails' colliders stand.
    const float railFront = railZ + 0.8f;
    b.box(Dark, {0, deckTop - 0.06f, 0.5f * (back + railFront)}, {size.x, 0.12f, railFront - back});
    // Square tubes: a post at each corner and in the middle of each side, a rail on top and
    // one halfway.
    const float railTop = deckTop + 0.6f, railLen = railFront - back - 0.08f, railMid = 0.5f * (back + railFront);
    for (const float x : {-size.x / 2, size.x / 2}) {
        for (const float z : {back + 0.05f, railZ, railFront - 0.03f})
            b.box(Trim, {x, deckTop + 0.3f, z}, {0.06f, 0.6f, 0.06f});
        for (const float y : {railTop - 0.02f, deckTop + 0.3f}) b.box(Trim, {x, y, railMid}, {0.05f, 0.05f, railLen});
    }
    for (const float y : {railTop - 0.02f, deckTop + 0.3f}) b.box(Trim, {0, y, back + 0.05f}, {size.x, 0.05f, 0.05f});
    for (const float x : {-1.0f, 1.0f})
        b.box(Tail, {x * (size.x / 2 - 0.12f), deckTop - 0.2f, back - 0.01f}, {0.14f, 0.1f, 0.04f});
    b.box(Dark, {0, s.rearAxleY - 0.25f, back - 0.05f}, {0.3f, 0.14f, 0.5f});  // drawbar
    return painted(b, {st.paint, st.trim, Swatch::Dark, Swatch::Glass, Swatch::Lamp, Swatch::Tail});
}

// Shared by both builds; the designs' wheels differ only in size, which the scene sets. Close to
// the camera all the time, so every triangle counts: few sides, and lugs only where they show.
MeshData tyre(bool front) {
    enum TyreSlot : int { Rubber, Rim };
    ModelBuilder b(2);
    // The tyre's section from the inner bead round the outer wall, tread and inner wall back:
    // x across the wheel (its face at -x), radius out.
    constexpr float kTread = 0.87f;  // under the rear tyre's lugs
    std::vector<Vec2> section;
    if (front) {
        // A rib either side of a groove round a steered tyre.
        section = {{0.6f, 0.46f},  {0.86f, 0.5f},  {1.0f, 0.36f},  {1.0f, 0.06f},  {0.94f, 0.0f},
                   {1.0f, -0.06f}, {1.0f, -0.36f}, {0.86f, -0.5f}, {0.6f, -0.46f}, {0.6f, 0.46f}};
    } else {
        section = {{0.6f, 0.46f}, {0.8f, 0.5f},   {kTread, 0.42f}, {kTread, -0.42f},
                   {0.8f, -0.5f}, {0.6f, -0.46f}, {0.6f, 0.46f}};
    }
    // Lathed about y with y as the axle: the kit's y runs along x here.
    constexpr int kSides = 12;
    b.lathe(Rubber, section, kSides, at({}, alongX()));
    if (!front) {
        // Chevron lugs: two rows of slanted bars, the rows half a pitch apart.
        constexpr int kPitches = 9;
        for (int i = 0; i < kPitches; ++i)
            for (const float side : {-1.0f, 1.0f}) {
                const float a = (static_cast<float>(i) + (side > 0 ? 0.5f : 0.0f)) * 360.0f / kPitches;
                const Quat round = Quat::axisAngle(Vec3::right(), a);
                const Quat slant = Quat::axisAngle(Vec3::up(), side * 28.0f);
                b.box(Rubber, round * Vec3{side * 0.2f, kTread + 0.06f, 0}, {0.42f, 0.13f, 0.16f}, round * slant);
            }
    }
    // Rim and hub, the hub standing out to the face.
    b.cylinder(Rim, 0.61f, 0.78f, kSides, at({}, alongX()));
    b.cylinder(Rim, 0.24f, 0.16f, 8, at({-0.42f, 0, 0}, alongX()));
    return painted(b, {Swatch::Rubber, -1});
}

}  // namespace

std::span<const MeshSource> tractorMeshes() {
    static const MeshSource all[] = {
        {"model/tractor1", [] { return body(0); }},
        {"model/tractor2", [] { return body(1); }},
        {"model/tyre_front", [] { return tyre(true); }},
        {"model/tyre_rear", [] { return tyre(false); }},
    };
    return all;
}

SceneObject addTractor(World& world, SceneObject parent, std::string name, int index, Quat turn) {
    const VehicleDesign s = design(index);
    SceneObject body =
        addModel(world, parent, std::move(name), tractor(index), turn * Vec3{0, s.rearRadius - s.rearAxleY, 0}, turn);
    for (int w = 0; w < 4; ++w) {
        const bool front = w < 2;
        const float side = w % 2 ? 1.0f : -1.0f;
        const float r = front ? s.frontRadius : s.rearRadius;
        const Vec3 at{side * 0.5f * (front ? s.frontTrack : s.rearTrack), front ? s.frontAxleY : s.rearAxleY,
                      front ? s.frontAxleZ : s.rearAxleZ};
        addModel(world, body, "Tyre", tractorTyre(index, front), at, {},
                 {-side * tractorTyreWidth(index, front), r, r});
    }
    return body;
}

Model tractor(int index) { return {index == 0 ? "model/tractor1" : "model/tractor2", {onPalette()}}; }

float tractorTyreWidth(int index, bool front) { return (front ? 0.35f : 0.55f) * heightScale(design(index)); }

Model tractorTyre(int index, bool front) {
    const Style& st = kStyles[index == 0 ? 0 : 1];
    return {front ? "model/tyre_front" : "model/tyre_rear", {onPalette(), plain(kSwatchColours[st.trim])}};
}

}  // namespace furrow::models
