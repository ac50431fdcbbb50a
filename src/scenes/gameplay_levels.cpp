#include <algorithm>
#include <cmath>
#include <cstdint>

#include "behaviours/animationtexture.hpp"
#include "behaviours/mud.hpp"
#include "hud/on_off.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

namespace {

constexpr Color kGatePost{0.95f, 0.55f, 0.10f, 1};
constexpr Color kGateBanner{1.0f, 0.85f, 0.15f, 1};
constexpr Color kFinal{0.85f, 0.15f, 0.15f, 1};
constexpr Color kZone{1.0f, 0.82f, 0.1f, 0.85f};
constexpr Color kDelivery{0.2f, 0.85f, 0.3f, 0.85f};
// Along the stream: room for a tractor with a car in tow, and the gap in the water under it.
constexpr float kBridgeWidth = 6.0f;
// Longest stretch of a stream's water at one level.
constexpr float kStretch = 16.0f;

// A gate the route passes through: two posts and a banner across a trigger.
void gate(Builder& b, SceneObject parent, const std::string& name, const std::string& tag, Vec3 at, float yaw,
          float width, bool active, Color banner = kGateBanner) {
    SceneObject g = b.placed(name, parent, at, yaw, active);
    b.world.setTag(g, tag);
    Builder::trigger(g, {width, 5, 3}, {0, 2.5f, 0});
    b.model(g, "PostL", models::gatePost(kGatePost), {-width / 2, 0, 0});
    b.model(g, "PostR", models::gatePost(kGatePost), {width / 2, 0, 0});
    b.model(g, "Banner", models::gateBanner(banner, width + 0.6f), {0, 5, 0}, 0, {width + 0.6f, 1, 1});
}

// A pad to stand on until a bar fills or the hitch takes.
void zone(Builder& b, SceneObject parent, const std::string& name, const std::string& tag, Vec3 at, float yaw,
          bool active, Color colour) {
    SceneObject z = b.placed(name, parent, at, yaw, active);
    b.world.setTag(z, tag);
    Builder::trigger(z, {6, 4, 8}, {0, 2, 0});
    b.mesh(z, "Pad", "plane", {0, 0.08f, 0}, {6, 1, 8}, colour, "checker");
    b.mesh(z, "Marker", "cone", {0, 4.5f, 0}, {1.2f, 1.6f, 1.2f}, colour);
    padEdge(b, z, {6, 8}, colour);
    fillRing(b, z, 5.8f);
}

// Water that fails the mission: a trigger `height` tall round its surface, which is `at`.
SceneObject waterBody(Builder& b, SceneObject parent, int k, Vec3 at, float yaw, float width, float length,
                      float height, bool pond) {
    SceneObject w = b.placed("Water" + std::to_string(k), parent, at, yaw);
    b.world.setTag(w, "Water");
    Builder::trigger(w, {width, height, length}, {0, 0, 0});
    SceneObject surface = b.mesh(w, "Surface", pond ? "pond" : "stream", {0, 0.12f, 0}, {width, 1, length},
                                 {0.25f, 0.55f, 0.85f, 0.9f}, "water");
    surface.components()->renderer->materials[0].mainTextureScale = {width / 6, length / 6};
    b.world.addBehaviour<Animationtexture>(surface);
    return w;
}

void pond(Builder& b, SceneObject parent, const TerrainShape& shape, const WaterPool& pool, int k) {
    const float h =
        std::max({shape.heightAt(pool.x - pool.width / 2, pool.z - pool.depth / 2),
                  shape.heightAt(pool.x + pool.width / 2, pool.z - pool.depth / 2),
                  shape.heightAt(pool.x - pool.width / 2, pool.z + pool.depth / 2),
                  shape.heightAt(pool.x + pool.width / 2, pool.z + pool.depth / 2), shape.heightAt(pool.x, pool.z)});
    waterBody(b, parent, k, {pool.x, h, pool.z}, 0, pool.width, pool.depth, 4, true);
}

// A stream in its bed, one stretch of water per leg of its path, left open where a bridge
// crosses; each bridge a deck over the bed with a rail along each side.
void stream(Builder& b, SceneObject parent, const TerrainShape& shape, const Stream& s, int& waterIndex) {
    const float half = s.width / 2;
    const float span = s.width + 2 * TerrainShape::kStreamBank + 6;
    for (std::size_t k = 1; k < s.path.size(); ++k) {
        const Vec3 a{s.path[k - 1].x, 0, s.path[k - 1].z};
        const Vec3 d = Vec3{s.path[k].x, 0, s.path[k].z} - a;
        const float len = length(d);
        if (len < 0.01f) continue;
        const Vec3 u = d / len;
        const float yaw = std::atan2(u.x, u.z) * kRadToDeg;
        // Legs overlap at the bends, so that the water is unbroken round them.
        float from = k > 1 ? -half : 0;
        const float end = k + 1 < s.path.size() ? len + half : len;
        // Where along this leg the water stops for a bridge, in order: a bridge by a bend leaves
        // both legs open under it.
        std::vector<std::pair<float, float>> open;
        for (const GroundPose& bridge : s.bridges) {
            const Vec3 r = Vec3{bridge.x, 0, bridge.z} - a;
            const float t = dot(r, u);
            if (std::abs(cross(u, r).y) > half || t + kBridgeWidth / 2 < from || t - kBridgeWidth / 2 > end) continue;
            open.push_back({t - kBridgeWidth / 2, t + kBridgeWidth / 2});
        }
        std::sort(open.begin(), open.end());
        open.push_back({end, end});
        for (const auto& [stop, resume] : open) {
            // In short stretches, each at its own level, so that the water follows the fall of the bed.
            const int stretches = static_cast<int>(std::ceil((stop - from) / kStretch));
            for (int p = 0; p < stretches; ++p) {
                const float t0 = from + (stop - from) * static_cast<float>(p) / static_cast<float>(stretches);
                const float t1 = from + (stop - from) * static_cast<float>(p + 1) / static_cast<float>(stretches);
                if (t1 - t0 < 0.5f) continue;
                float bed = -1e9f;
                for (float t = t0; t <= t1 + 0.01f; t += 2)
                    bed = std::max(bed, shape.heightAt(a.x + u.x * t, a.z + u.z * t));
                const Vec3 mid = a + u * ((t0 + t1) / 2);
                waterBody(b, parent, waterIndex++, {mid.x, bed + 0.9f, mid.z}, yaw, s.width, t1 - t0, 3, false);
            }
            from = std::max(from, resume);
        }
    }
    for (std::size_t k = 0; k < s.bridges.size(); ++k) {
        const GroundPose& p = s.bridges[k];
        // Across the stream: the nearest leg's direction turned a quarter.
        float yaw = 0;
        float best = 1e9f;
        for (std::size_t j = 1; j < s.path.size(); ++j) {
            const float d = distanceToPath({s.path[j - 1], s.path[j]}, p.x, p.z);
            if (d < best) {
                best = d;
                yaw = std::atan2(s.path[j].x - s.path[j - 1].x, s.path[j].z - s.path[j - 1].z) * kRadToDeg + 90;
            }
        }
        // The deck rests on the fields at both ends, sloping where one bank stands higher.
        const Vec3 across = yawRotation(yaw) * Vec3{0, 0, span / 2};
        const float far = shape.heightAt(p.x + across.x, p.z + across.z);
        const float near = shape.heightAt(p.x - across.x, p.z - across.z);
        SceneObject bridge = b.placed("Bridge" + std::to_string(k), parent, {p.x, (far + near) / 2 + 0.05f, p.z}, yaw);
        bridge.transform().setRotation(yawRotation(yaw) *
                                       Quat::axisAngle(Vec3::right(), -std::asin((far - near) / span) * kRadToDeg));
        Builder::solid(bridge, {kBridgeWidth, 0.5f, span}, {0, -0.25f, 0});
        b.mesh(bridge, "Deck", "box", {0, -0.25f, 0}, {kBridgeWidth, 0.5f, span}, {0.55f, 0.4f, 0.25f, 1}, "wood");
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 rail{side * (kBridgeWidth / 2 - 0.15f), 0.5f, 0};
            Builder::solid(bridge, {0.3f, 1.0f, span}, rail);
            b.mesh(bridge, side < 0 ? "RailL" : "RailR", "box", rail, {0.3f, 1.0f, span}, {0.45f, 0.32f, 0.2f, 1},
                   "wood");
        }
    }
}

// Mud: a dark patch whose trigger holds back what drives into it.
void mud(Builder& b, SceneObject parent, const TerrainShape& shape, const MudPatch& m, int k) {
    SceneObject patch = b.placed("Mud" + std::to_string(k), parent, ground(shape, m.at.x, m.at.z), m.at.yaw);
    Builder::trigger(patch, {m.width, 3, m.depth}, {0, 1, 0});
    b.mesh(patch, "Surface", "plane", {0, 0.06f, 0}, {m.width, 1, m.depth}, {0.36f, 0.25f, 0.15f, 1}, "dirt");
    auto& holds = b.world.addBehaviour<Mud>(patch);
    holds.drag = m.drag;
    holds.size = {m.width, m.depth};
}

// Something solid in the way. Its collider reaches a metre into the ground, so that uneven
// ground leaves no gap under it; the shapes stand in for the props of each kind.
void obstacle(Builder& b, SceneObject parent, const TerrainShape& shape, const Obstacle& o, int k) {
    const Vec3 s = o.size;
    SceneObject obj = b.placed(std::string(obstacleKindName(o.kind)) + std::to_string(k), parent,
                               ground(shape, o.at.x, o.at.z), o.at.yaw);
    Builder::solid(obj, {s.x, s.y + 1, s.z}, {0, (s.y - 1) / 2, 0});
    // Kinds, turns and sizes vary with the place, the same each time the level is built.
    const auto variety = static_cast<std::uint32_t>(std::lround(std::abs(o.at.x * 7.0f + o.at.z * 13.0f)));
    if (models::showProp(b.world, obj, obstacleKindName(o.kind), s, variety)) return;
    // A shed has no model of its own: plank walls under a tin roof.
    b.mesh(obj, "Walls", "box", {0, s.y / 2, 0}, s, {0.55f, 0.38f, 0.22f, 1}, "wood");
    b.mesh(obj, "Roof", "box", {0, s.y + 0.3f, 0}, {s.x + 1, 0.6f, s.z + 1}, {0.3f, 0.3f, 0.32f, 1}, "metal");
}

void tree(Builder& b, SceneObject parent, const TerrainShape& shape, float x, float z, int k) {
    const Vec3 at = ground(shape, x, z);
    SceneObject t = b.world.create("Tree" + std::to_string(k), parent);
    t.transform().setPosition(at);
    Builder::solid(t, {1.2f, 6, 1.2f}, {0, 3, 0});
    // Kinds, turns and sizes vary with the place, the same each time the level is built.
    const auto variety = static_cast<std::uint32_t>(std::lround(std::abs(x * 7.0f + z * 13.0f)));
    const float size = 0.85f + 0.1f * static_cast<float>(variety % 4);
    b.model(t, "Crown", models::tree(variety), {}, static_cast<float>(variety * 37 % 360), {size, size, size});
}

// The chain: gates, then what ends the mission.
void checkpointChain(Builder& b, SceneObject root, const TerrainShape& shape, const LevelLayout& l) {
    SceneObject chain = b.world.create("CheckPoints", root);
    std::vector<GroundPose> route{l.start};
    route.insert(route.end(), l.checkpoints.begin(), l.checkpoints.end());
    route.push_back(l.endAt);
    auto headingAt = [&](std::size_t k) {
        const GroundPose& from = route[k - 1];
        const GroundPose& to = route[k];
        return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
    };
    const Vec3 first = ground(shape, route[1].x, route[1].z);
    b.world.create("P1", root).transform().setPosition(first);
    const bool loadingZoneOutside = l.end == LevelEnd::Loading;
    for (std::size_t k = 1; k + 1 < route.size(); ++k)
        gate(b, chain, "CheckPoint" + std::to_string(k), "CheckPoints", ground(shape, route[k].x, route[k].z),
             static_cast<float>(headingAt(k)), l.trackWidth, k == 1);
    const Vec3 end = ground(shape, l.endAt.x, l.endAt.z);
    const bool endActive = route.size() == 2;
    switch (l.end) {
        case LevelEnd::EndPoint:
            gate(b, chain, "EndPoint", "EndPoint", end, l.endAt.yaw, l.trackWidth, endActive, kFinal);
            break;
        case LevelEnd::Hitch:
            zone(b, chain, "Bus_Park", "Bus_Park", end, l.endAt.yaw, endActive, kZone);
            break;
        case LevelEnd::Delivery:
            zone(b, chain, "comleting", "comleting", end, l.endAt.yaw, endActive, kDelivery);
            break;
        case LevelEnd::Loading:
            // The last gate stands at the pad, so the counter's two numbers meet there; the pad
            // (outside the chain, as the bar counts nothing) appears with the gate.
            gate(b, chain, "LastGate", "CheckPoints", end, l.endAt.yaw, l.trackWidth, endActive);
            break;
    }
    if (loadingZoneOutside) {
        const float yaw = l.endAt.yaw;
        const Vec3 ahead = yawRotation(yaw) * Vec3{0, 0, 7};
        SceneObject pad =
            b.placed("LoadingZone", root, ground(shape, end.x + ahead.x, end.z + ahead.z), yaw, endActive);
        zone(b, pad, "Bus_Park", "Bus_Park", pad.transform().position(), yaw, true, kZone);
        const SceneObject lastGate = chain.transform().child(chain.transform().childCount() - 1).object();
        b.world.addBehaviour<OnOff>(lastGate).tractor = pad;
    }
}

// Where the hitched rig finishes.
void finishFlags(Builder& b, SceneObject root, const TerrainShape& shape, const GroundPose& at) {
    SceneObject finish = b.placed("CubeFinish", root, ground(shape, at.x, at.z), at.yaw);
    b.world.setTag(finish, "CubeFinish");
    Builder::trigger(finish, {10, 6, 4}, {0, 3, 0});
    b.model(finish, "FlagL", models::gatePost(kFinal), {-5.5f, 0, 0}, 0, {0.8f, 1.6f, 0.8f});
    b.model(finish, "FlagR", models::gatePost(kFinal), {5.5f, 0, 0}, 0, {0.8f, 1.6f, 0.8f});
    b.model(finish, "Banner", models::gateBanner({1, 1, 1, 1}, 11.5f), {0, 7.5f, 0}, 0, {11.5f, 1, 1});
}

void buildLevel(Builder& b, Levels& out, int index, const LevelLayout& l) {
    World& world = b.world;
    // Each level stands on its own ground; only the one in play is under the terrain's collider.
    const TerrainShape shape(l);
    SceneObject root = world.create("Level[" + std::to_string(index) + "]", {}, false);
    out.levels.push_back(root);
    out.starts.push_back(b.placed("PlayerStartingPoint[" + std::to_string(index) + "]", {},
                                  ground(shape, l.start.x, l.start.z, 1.2f), l.start.yaw));
    const GroundPose hitch = l.hitch.value_or(l.start);
    out.hitches.push_back(
        b.placed("TruckSetPos[" + std::to_string(index) + "]", {}, ground(shape, hitch.x, hitch.z, 1.2f), hitch.yaw));

    // The other levels' roots stay switched off while this scene lasts: they keep only what the
    // controllers' fields name.
    if (index == b.level) {
        checkpointChain(b, root, shape, l);
        int waterIndex = 0;
        for (const WaterPool& pool : l.water) pond(b, root, shape, pool, waterIndex++);
        for (const Stream& s : l.streams) stream(b, root, shape, s, waterIndex);
        for (std::size_t k = 0; k < l.trees.size(); ++k)
            tree(b, root, shape, l.trees[k].x, l.trees[k].z, static_cast<int>(k));
        for (std::size_t k = 0; k < l.obstacles.size(); ++k)
            obstacle(b, root, shape, l.obstacles[k], static_cast<int>(k));
        for (std::size_t k = 0; k < l.mud.size(); ++k) mud(b, root, shape, l.mud[k], static_cast<int>(k));
        if (l.finish) finishFlags(b, root, shape, *l.finish);
    }
    if (l.car) {
        SceneObject car = b.towedCarShape(root, "JoinCars[" + std::to_string(out.joinCars.size()) + "]",
                                          {0.2f, 0.4f, 0.8f, 1}, false);
        car.transform().setPosition(ground(shape, l.car->x, l.car->z));
        car.transform().setRotation(yawRotation(l.car->yaw));
        Builder::solid(car, {1.9f, 1.6f, 4.1f}, {0, 0.9f, 0});
        out.joinCars.push_back(car);
    }
    if (b.cargo) {
        if (l.cargo) {
            SceneObject standing = b.placed("CargoLevel[" + std::to_string(index) + "]", root,
                                            ground(shape, l.cargo->x, l.cargo->z), l.cargo->yaw);
            b.model(standing, "Bales", models::baleStack(), {});
            Builder::solid(standing, {2.2f, 1.6f, 2.8f}, {0, 0.8f, 0});
            out.cargoInLevel.push_back(standing);
        } else {
            out.cargoInLevel.push_back(SceneObject{});
        }
    }
}

}  // namespace

Levels buildLevels(Builder& b) {
    Levels out;
    for (std::size_t i = 0; i < b.layout().levels.size(); ++i)
        buildLevel(b, out, static_cast<int>(i), b.layout().levels[i]);
    return out;
}

}  // namespace furrow::gameplay
