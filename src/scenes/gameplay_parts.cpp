#include "scenes/gameplay_parts.hpp"

#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow::gameplay {

Builder::Builder(World& w, const SceneSetup& s, const SceneServices& services)
    : world(w), setup(s), services(services), ui(w), cargo(s.campaign == Campaign::Cargo) {
    const int stored = services.engine.prefs().getInt(keys::Level);
    if (stored >= 0 && static_cast<std::size_t>(stored) < s.levels.levels.size()) level = stored;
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

SceneObject Builder::towedCarShape(SceneObject parent, std::string name, Color paint, bool active) {
    SceneObject car = world.create(std::move(name), parent, active);
    mesh(car, "Body", "box", {0, 0.9f, 0}, {1.8f, 0.9f, 4.0f}, paint, "metal");
    mesh(car, "Cabin", "box", {0, 1.6f, -0.2f}, {1.6f, 0.7f, 2.0f}, {0.2f, 0.25f, 0.3f, 1});
    for (int w = 0; w < 4; ++w)
        mesh(car, "Wheel" + std::to_string(w), "wheel", {w % 2 ? 0.9f : -0.9f, 0.4f, w < 2 ? 1.3f : -1.3f},
             {0.3f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f, 1}, "tyre");
    return car;
}

}  // namespace furrow::gameplay
