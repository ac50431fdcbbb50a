/*
 * Builds what shows the player where to go: a floating arrow, a beacon of light, a distance text
 * and a minimap, plus the moving edge and fill ring that dress a zone pad. The arrow has to exist
 * before the guidance is wired, since that step takes it from the HUD. Pads are dressed while the
 * levels are built, when no HUD slider or vehicle list is at hand. The wiring step therefore comes
 * last and walks the finished level trees to give each fill ring both. Beacon, distance and
 * minimap share one vehicle list in one order.
 */
#include <functional>

#include "behaviours/animationtexture.hpp"
#include "behaviours/bob.hpp"
#include "behaviours/face_camera.hpp"
#include "behaviours/fill_ring.hpp"
#include "behaviours/guide_beacon.hpp"
#include "behaviours/hover_above.hpp"
#include "engine/render/guide_meshes.hpp"
#include "hud/guide_distance.hpp"
#include "hud/guide_map.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

namespace {

// The guide's colour, over-bright so that it glows even in shade; nothing else on the farm is
// magenta, least of all the orange and yellow gates.
constexpr Color kGuide{2.2f, 0.3f, 1.6f, 1};
constexpr Color kGuideTop{1.7f, 0.4f, 1.35f, 1};
constexpr Color kGuideRim{0.06f, 0.02f, 0.08f, 1};
constexpr Color kGuideLight{2.8f, 0.5f, 2.2f, 0.5f};
constexpr Color kGuideHalo{2.2f, 0.3f, 1.6f, 0.8f};
// A dark, see-through track under over-bright arcs, so that the filled share stands out on yellow
// and green pads alike.
constexpr Color kRingTrack{0.05f, 0.05f, 0.05f, 0.5f};
constexpr Color kRingLit{1.6f, 1.6f, 1.6f, 1};

void buildBeacon(Builder& b, const std::vector<SceneObject>& inPlay) {
    SceneObject beacon = b.world.create("GuideBeacon");
    auto& g = b.world.addBehaviour<GuideBeacon>(beacon);
    g.vehicles = inPlay;
    // Column and halo both hang under this one child, so whatever moves or hides it takes the two
    // together.
    g.Light = b.world.create("BeaconLight", beacon);
    g.Column = b.mesh(g.Light, "BeaconColumn", "cylinder", {0, 30, 0}, {1.2f, 60, 1.2f}, kGuideLight);
    g.Halo = b.mesh(g.Light, "BeaconHalo", "halo", {0, 0.3f, 0}, {10, 1, 10}, kGuideHalo);
}

// Under the chain counter, so that it moves with it.
void buildDistance(Builder& b, const Hud& hud, const std::vector<SceneObject>& inPlay) {
    SceneObject text =
        b.ui.text("DistanceText", hud.checkText, {{0.5f, 0}, {0, -49}, {240, 36}}, "", 30, {1, 0.55f, 0.9f, 1});
    auto& d = b.world.addBehaviour<GuideDistance>(text);
    d.vehicles = inPlay;
    d.DistanceText = UiText(text);
}

// Top right, under the pause button and its hint.
void buildMinimap(Builder& b, const Hud& hud, const std::vector<SceneObject>& inPlay) {
    SceneObject map = b.ui.image("Minimap", hud.hud, {{1, 1}, {-115, -262}, {200, 200}}, {0.12f, 0.22f, 0.12f, 0.9f});
    MinimapData m;
    m.vehicles = inPlay;
    m.range = 90.0f;
    // These strings equal the tags the level builder sets on its water, zones and finish, odd
    // spelling included: change one only together with the other.
    m.marks = {{"Water", {0.3f, 0.6f, 1.0f, 0.95f}, true},
               {"Bus_Park", {1.0f, 0.85f, 0.1f, 1}, true},
               {"comleting", {0.3f, 0.95f, 0.35f, 1}, true},
               {"EndPoint", {1.0f, 0.25f, 0.2f, 1}, true},
               {"CubeFinish", {1.0f, 0.25f, 0.2f, 1}, true}};
    map.components()->minimap = m;
    b.world.addBehaviour<GuideMap>(map);
}

// Visits the parent before its children, depth first. The child count is read again on each pass,
// so a visitor that adds or removes children would shift the walk.
void eachInTree(Transform t, const std::function<void(SceneObject)>& visit) {
    visit(t.object());
    for (int k = 0; k < t.childCount(); ++k) eachInTree(t.child(k), visit);
}

}  // namespace

SceneObject buildGuideArrow(Builder& b) {
    SceneObject arrow = b.world.create("Arrow");
    SceneObject body = b.world.create("ArrowBody", arrow);
    // Bob and FaceCamera sit on the body, while HoverAbove goes on the root, so that following a
    // vehicle and the arrow's own motion act on separate transforms.
    b.world.addBehaviour<Bob>(body);
    b.world.addBehaviour<FaceCamera>(body);
    const Vec3 size{1.9f, 1.6f, 2.5f};
    SceneObject face = b.mesh(body, "ArrowFace", "guideArrow", {}, size, kGuide);
    face.components()->renderer->materials.push_back(Material{kGuideTop, {}, {}, {1, 1}});
    b.mesh(body, "ArrowRim", "guideArrowRim", {}, size, kGuideRim);
    return arrow;
}

void buildGuidance(Builder& b, const Hud& hud, const Levels& levels, const Vehicles& vehicles) {
    // The tow rig, once it is out, before the tractors it replaces.
    std::vector<SceneObject> inPlay{vehicles.join1};
    inPlay.insert(inPlay.end(), vehicles.cars.begin(), vehicles.cars.end());
    auto& hover = b.world.addBehaviour<HoverAbove>(hud.arrow);
    hover.candidates = vehicles.cars;
    hover.height = 5.0f;
    buildBeacon(b, inPlay);
    buildDistance(b, hud, inPlay);
    buildMinimap(b, hud, inPlay);
    for (const SceneObject& root : levels.levels)
        eachInTree(root.transform(), [&](SceneObject o) {
            // Only the level in play has zones, so the other roots yield no rings. The slider
            // exists in cargo scenes alone; elsewhere the handle passed on is an empty one.
            if (auto* ring = o.behaviour<FillRing>()) {
                ring->SliderGame = Slider(hud.sliderGame);
                ring->tractors = vehicles.cars;
            }
        });
}

void padEdge(Builder& b, SceneObject zone, Vec2 size, Color colour) {
    constexpr float kWidth = 0.45f;
    constexpr float kSpeed = 0.25f;  // of the texture a second: two of its squares
    // Half white, over-bright: light against the grass whatever the pad's own colour.
    const auto lighter = [](float c) { return (c + 1.0f) * 0.65f; };
    // For example, a red of 1.0 becomes 1.3 and a blue of 0.1 becomes 0.715.
    const Color bright{lighter(colour.r), lighter(colour.g), lighter(colour.b), 1};
    const float hx = size.x / 2;
    const float hz = size.y / 2;
    struct Side {
        Vec3 at;
        bool alongZ;
        float speed;
    };
    // Round the pad, each side's squares running on into the next one's.
    for (const Side& s : {Side{{hx, 0.12f, 0}, true, -kSpeed}, Side{{0, 0.12f, hz}, false, kSpeed},
                          Side{{-hx, 0.12f, 0}, true, kSpeed}, Side{{0, 0.12f, -hz}, false, -kSpeed}}) {
        // The extra width closes the corners: on a pad 8 long the strip is 8.45, reaching 4.225
        // from the centre, level with the outer face of the strip across its end.
        const float length = (s.alongZ ? size.y : size.x) + kWidth;
        const Vec3 extent = s.alongZ ? Vec3{kWidth, 0.2f, length} : Vec3{length, 0.2f, kWidth};
        SceneObject edge = b.mesh(zone, "Edge", "box", s.at, extent, bright, "checker");
        // The texture is eight squares wide. One square spans the strip (0.125 of it), and this
        // keeps them square along it: 8.45 / 0.45 / 8 is about 2.35 repeats.
        const float squares = length / kWidth / 8.0f;
        edge.components()->renderer->materials[0].mainTextureScale =
            s.alongZ ? Vec2{0.125f, squares} : Vec2{squares, 0.125f};
        b.world.addBehaviour<Animationtexture>(edge).Animationspeed = s.alongZ ? Vec2{0, s.speed} : Vec2{s.speed, 0};
    }
}

void fillRing(Builder& b, SceneObject zone, float diameter) {
    SceneObject ring = b.world.create("FillRing", zone);
    ring.transform().setLocalPosition({0, 0.16f, 0});
    // The diameter scales only x and z, so the arcs keep their 0.02 lift over the track at any
    // size.
    ring.transform().setLocalScale({diameter, 1, diameter});
    b.mesh(ring, "Track", "fillTrack", {}, {1, 1, 1}, kRingTrack);
    auto& fill = b.world.addBehaviour<FillRing>(ring);
    // Arcs are stored in turning order, each a further 360 / kFillArcs degrees round, so an index
    // in the list is also a place on the ring.
    for (int k = 0; k < kFillArcs; ++k)
        fill.arcs.push_back(b.mesh(ring, "Arc[" + std::to_string(k) + "]", "fillArc", {0, 0.02f, 0}, {1, 1, 1},
                                   kRingLit, {}, 360.0f * static_cast<float>(k) / kFillArcs, false));
}

}  // namespace furrow::gameplay
