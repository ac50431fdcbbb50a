/*
 * Picks the mission the scene is built for and makes the pieces its parts are assembled from. The
 * constructor settles the level first and shapes the terrain from it, so a builder serves one
 * level's ground. The helpers then create objects or add colliders to them, and return what they
 * create for the caller to extend.
 */
#include "scenes/gameplay_parts.hpp"

#include "behaviours/rolling_wheels.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow::gameplay {

Builder::Builder(World& w, const SceneSetup& s, const SceneServices& services)
    : world(w), setup(s), services(services), ui(w), cargo(s.campaign == Campaign::Cargo) {
    const int stored = services.engine.prefs().getInt(keys::Level);
    // With ten levels, a stored 9 is kept, while 10 or -1 leaves level at 0.
    if (stored >= 0 && static_cast<std::size_t>(stored) < s.levels.levels.size()) level = stored;
    // The level is now either checked or 0, so the index fits any list that isn't empty; an empty
    // one leaves the terrain default-constructed.
    if (!s.levels.levels.empty()) terrain = TerrainShape(s.levels.levels[static_cast<std::size_t>(level)]);
}

SceneObject Builder::mesh(SceneObject parent, std::string name, std::string meshName, Vec3 localPos, Vec3 scale,
                          Color colour, std::string texture, float yaw, bool active) {
    SceneObject o = world.create(std::move(name), parent, active);
    o.transform().setLocalPosition(localPos);
    o.transform().setLocalRotation(yawRotation(yaw));
    o.transform().setLocalScale(scale);
    RendererData r;
    r.mesh = std::move(meshName);
    Material m;
    m.color = colour;
    m.mainTexture = Texture2D{std::move(texture)};
    r.materials.push_back(m);
    o.components()->renderer = r;
    return o;
}

SceneObject Builder::model(SceneObject parent, std::string name, const models::Model& m, Vec3 localPos, float yaw,
                           Vec3 scale) {
    return models::addModel(world, parent, std::move(name), m, localPos, yawRotation(yaw), scale);
}

// Position and heading are in world space, whereas mesh sets them relative to the parent.
SceneObject Builder::placed(std::string name, SceneObject parent, Vec3 at, float yaw, bool active) {
    SceneObject o = world.create(std::move(name), parent, active);
    o.transform().setPosition(at);
    o.transform().setRotation(yawRotation(yaw));
    return o;
}

SceneObject Builder::camera(std::string name, int depth, bool active) {
    SceneObject c = world.create(std::move(name), {}, active);
    c.components()->camera = CameraData{60.0f, depth};
    return c;
}

void Builder::trigger(SceneObject o, Vec3 size, Vec3 center) {
    ColliderData c;
    c.shape = ColliderShape::Box;
    c.size = size;
    c.center = center;
    c.isTrigger = true;
    o.components()->colliders.push_back(c);
}

void Builder::solid(SceneObject o, Vec3 size, Vec3 center) {
    ColliderData c;
    c.shape = ColliderShape::Box;
    c.size = size;
    c.center = center;
    o.components()->colliders.push_back(c);
}

SceneObject Builder::towedCarShape(SceneObject parent, std::string name, Color paint, bool active, bool rolling) {
    SceneObject car = world.create(std::move(name), parent, active);
    model(car, "Body", models::car(paint), {});
    constexpr float kRadius = 0.4f;
    // The pointer is used while the loop adds more behaviours, so it relies on the world not
    // moving this one.
    RollingWheels* roll = rolling ? &world.addBehaviour<RollingWheels>(car) : nullptr;
    for (int w = 0; w < 4; ++w) {
        // The right-hand wheels are the left-hand ones mirrored, their faces out.
        const float side = w % 2 ? 1.0f : -1.0f;
        // Wheel 0 sits at x -0.9, z 1.3 and wheel 3 at x 0.9, z -1.3; the x scale is 0.26 on the
        // left and -0.26 on the right, which does the mirroring.
        SceneObject wheel = model(car, "Wheel" + std::to_string(w), models::carWheel(),
                                  {side * 0.9f, kRadius, w < 2 ? 1.3f : -1.3f}, 0, {-side * 0.26f, kRadius, kRadius});
        if (!roll) continue;
        world.addBehaviour<WheelRotation>(wheel);
        roll->tyres.push_back(wheel);
        roll->radii.push_back(kRadius);
    }
    return car;
}

}  // namespace furrow::gameplay
