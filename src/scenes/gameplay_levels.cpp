#include <algorithm>
#include <cmath>
#include <cstdint>

#include "behaviours/animationtexture.hpp"
#include "hud/on_off.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

namespace {

constexpr Color kGatePost{0.95f, 0.55f, 0.10f, 1};
constexpr Color kGateBanner{1.0f, 0.85f, 0.15f, 1};
constexpr Color kFinal{0.85f, 0.15f, 0.15f, 1};
constexpr Color kZone{1.0f, 0.82f, 0.1f, 0.85f};
constexpr Color kDelivery{0.2f, 0.85f, 0.3f, 0.85f};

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
}

void water(Builder& b, SceneObject parent, const WaterPool& pool, int k) {
    const float h = std::max({TerrainShape::heightAt(pool.x - pool.width / 2, pool.z - pool.depth / 2),
                              TerrainShape::heightAt(pool.x + pool.width / 2, pool.z - pool.depth / 2),
                              TerrainShape::heightAt(pool.x - pool.width / 2, pool.z + pool.depth / 2),
                              TerrainShape::heightAt(pool.x + pool.width / 2, pool.z + pool.depth / 2),
                              TerrainShape::heightAt(pool.x, pool.z)});
    SceneObject w = b.world.create("Water" + std::to_string(k), parent);
    b.world.setTag(w, "Water");
    w.transform().setPosition({pool.x, h, pool.z});
    Builder::trigger(w, {pool.width, 4, pool.depth}, {0, 0, 0});
    SceneObject surface =
        b.mesh(w, "Surface", "plane", {0, 0.12f, 0}, {pool.width, 1, pool.depth}, {0.25f, 0.55f, 0.85f, 0.9f}, "water");
    surface.components()->renderer->materials[0].mainTextureScale = {pool.width / 6, pool.depth / 6};
    b.world.addBehaviour<Animationtexture>(surface);
}

void tree(Builder& b, SceneObject parent, float x, float z, int k) {
    const Vec3 at = ground(x, z);
    SceneObject t = b.world.create("Tree" + std::to_string(k), parent);
    t.transform().setPosition(at);
    Builder::solid(t, {1.2f, 6, 1.2f}, {0, 3, 0});
    // Kinds, turns and sizes vary with the place, the same each time the level is built.
    const auto variety = static_cast<std::uint32_t>(std::lround(std::abs(x * 7.0f + z * 13.0f)));
    const float size = 0.85f + 0.1f * static_cast<float>(variety % 4);
    b.model(t, "Crown", models::tree(variety), {}, static_cast<float>(variety * 37 % 360), {size, size, size});
}

// The chain: gates, then what ends the mission.
void checkpointChain(Builder& b, SceneObject root, const LevelLayout& l) {
    SceneObject chain = b.world.create("CheckPoints", root);
    std::vector<GroundPose> route{l.start};
    route.insert(route.end(), l.checkpoints.begin(), l.checkpoints.end());
    route.push_back(l.endAt);
    auto headingAt = [&](std::size_t k) {
        const GroundPose& from = route[k - 1];
        const GroundPose& to = route[k];
        return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
    };
    const Vec3 first = ground(route[1].x, route[1].z);
    b.world.create("P1", root).transform().setPosition(first);
    const bool loadingZoneOutside = l.end == LevelEnd::Loading;
    for (std::size_t k = 1; k + 1 < route.size(); ++k)
        gate(b, chain, "CheckPoint" + std::to_string(k), "CheckPoints", ground(route[k].x, route[k].z),
             static_cast<float>(headingAt(k)), l.trackWidth, k == 1);
    const Vec3 end = ground(l.endAt.x, l.endAt.z);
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
        SceneObject pad = b.placed("LoadingZone", root, ground(end.x + ahead.x, end.z + ahead.z), yaw, endActive);
        zone(b, pad, "Bus_Park", "Bus_Park", pad.transform().position(), yaw, true, kZone);
        const SceneObject lastGate = chain.transform().child(chain.transform().childCount() - 1).object();
        b.world.addBehaviour<OnOff>(lastGate).tractor = pad;
    }
}

void buildLevel(Builder& b, Levels& out, int index, const LevelLayout& l) {
    World& world = b.world;
    SceneObject root = world.create("Level[" + std::to_string(index) + "]", {}, false);
    out.levels.push_back(root);
    out.starts.push_back(b.placed("PlayerStartingPoint[" + std::to_string(index) + "]", {},
                                  ground(l.start.x, l.start.z, 1.2f), l.start.yaw));
    const GroundPose hitch = l.hitch.value_or(l.start);
    out.hitches.push_back(
        b.placed("TruckSetPos[" + std::to_string(index) + "]", {}, ground(hitch.x, hitch.z, 1.2f), hitch.yaw));

    checkpointChain(b, root, l);
    for (std::size_t k = 0; k < l.water.size(); ++k) water(b, root, l.water[k], static_cast<int>(k));
    for (std::size_t k = 0; k < l.trees.size(); ++k) tree(b, root, l.trees[k].x, l.trees[k].z, static_cast<int>(k));

    if (l.car) {
        SceneObject car = b.towedCarShape(root, "JoinCars[" + std::to_string(out.joinCars.size()) + "]",
                                          {0.2f, 0.4f, 0.8f, 1}, false);
        car.transform().setPosition(ground(l.car->x, l.car->z));
        car.transform().setRotation(yawRotation(l.car->yaw));
        Builder::solid(car, {1.9f, 1.6f, 4.1f}, {0, 0.9f, 0});
        out.joinCars.push_back(car);
    }
    if (l.finish) {
        SceneObject finish = b.placed("CubeFinish", root, ground(l.finish->x, l.finish->z), l.finish->yaw);
        world.setTag(finish, "CubeFinish");
        Builder::trigger(finish, {10, 6, 4}, {0, 3, 0});
        b.model(finish, "FlagL", models::gatePost(kFinal), {-5.5f, 0, 0}, 0, {0.8f, 1.6f, 0.8f});
        b.model(finish, "FlagR", models::gatePost(kFinal), {5.5f, 0, 0}, 0, {0.8f, 1.6f, 0.8f});
        b.model(finish, "Banner", models::gateBanner({1, 1, 1, 1}, 11.5f), {0, 7.5f, 0}, 0, {11.5f, 1, 1});
    }
    if (b.cargo) {
        if (l.cargo) {
            SceneObject standing = b.placed("CargoLevel[" + std::to_string(index) + "]", root,
                                            ground(l.cargo->x, l.cargo->z), l.cargo->yaw);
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
