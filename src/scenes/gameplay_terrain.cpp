#include "behaviours/check.hpp"
#include "behaviours/rotate.hpp"
#include "behaviours/rotate_car.hpp"
#include "behaviours/rotation.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "missions/level_fail.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

void buildTerrain(Builder& b) {
    // The collider's samples, which the renderer's mesh follows; the same ground is not handed over twice.
    const std::shared_ptr<const HeightField> samples = b.terrain.field();
    ShapeLibrary& shapes = b.services.physics.shapes();
    if (const auto now = shapes.heightField("terrain"); !now || now->heights != samples->heights)
        (void)shapes.addHeightField("terrain", *samples);
    SceneObject terrain = b.world.create("Terrain");
    terrain.transform().setPosition(TerrainShape::origin());
    Components& c = *terrain.components();
    ColliderData field;
    field.shape = ColliderShape::HeightField;
    field.mesh = "terrain";
    c.colliders.push_back(field);
    RendererData r;
    r.mesh = "terrain";
    Material m;
    m.mainTexture = Texture2D{"grass"};
    m.mainTextureScale = {TerrainShape::kSize / 12.0f, TerrainShape::kSize / 12.0f};
    r.materials.push_back(m);
    c.renderer = r;
    c.terrain = TerrainData{};
    auto& layers = b.world.addBehaviour<check>(terrain);
    layers.tex2 = {Texture2D{"grass"}, Texture2D{"dirt"}};
    layers.Terrainn = Terrain(terrain);
    // A cargo that falls off lands on the ground, and the ground fails the mission.
    if (b.cargo) b.world.addBehaviour<LevelFail>(terrain);
}

Farm buildFarm(Builder& b) {
    World& world = b.world;
    Farm out;
    SceneObject farm = world.create("Farm");
    world.create("Directlght", farm).transform().setRotation(Quat::lookRotation(normalize(Vec3{-0.4f, -0.8f, 0.45f})));
    const Vec3 barn = ground(b.terrain, -40, 62);
    SceneObject barnObj =
        b.mesh(farm, "Barn", "box", barn + Vec3{0, 4, 0}, {14, 8, 10}, {0.62f, 0.16f, 0.12f, 1}, "wood", 20);
    Builder::solid(barnObj, {1, 1, 1});
    b.mesh(farm, "BarnRoof", "box", barn + Vec3{0, 8.6f, 0}, {15, 1.2f, 11}, {0.3f, 0.3f, 0.32f, 1}, "metal", 20);
    const Vec3 silo = ground(b.terrain, -26, 70);
    SceneObject siloObj =
        b.mesh(farm, "Silo", "cylinder", silo + Vec3{0, 7, 0}, {5, 14, 5}, {0.8f, 0.8f, 0.78f, 1}, "metal");
    Builder::solid(siloObj, {1, 1, 1});
    // A weather vane turns on the silo, a crow circles it.
    world.addBehaviour<RotateCar>(
        b.mesh(farm, "Vane", "arrow", silo + Vec3{0, 15, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}));
    SceneObject crow =
        b.mesh(farm, "Crow", "sphere", silo + Vec3{6, 17, 0}, {0.6f, 0.4f, 1.0f}, {0.05f, 0.05f, 0.05f, 1});
    world.addBehaviour<Rotate>(crow).target = siloObj;
    // A windmill whose sails the pause menu can set going.
    const Vec3 mill = ground(b.terrain, 36, 66);
    b.mesh(farm, "MillTower", "cylinder", mill + Vec3{0, 6, 0}, {2.5f, 12, 2.5f}, {0.85f, 0.82f, 0.75f, 1});
    out.a1 = world.create("A1", farm);
    out.a1.transform().setPosition(mill + Vec3{0, 12, -1.5f});
    out.a1.components()->animator = AnimatorData{false, "spin", 0};
    b.mesh(out.a1, "Sail1", "box", {0, 0, 0}, {0.6f, 9, 0.1f}, {0.95f, 0.95f, 0.9f, 1}, "wood");
    b.mesh(out.a1, "Sail2", "box", {0, 0, 0}, {9, 0.6f, 0.1f}, {0.95f, 0.95f, 0.9f, 1}, "wood");
    world.addBehaviour<WheelRotation>(out.a1).rotspeed = 40.0f;
    out.a2 = world.create("A2", farm);
    out.a2.transform().setPosition(barn + Vec3{0, 10, 0});
    out.a2.components()->animator = AnimatorData{false, "wave", 0};
    b.mesh(out.a2, "Flag", "box", {0, 0, 1}, {0.1f, 1, 2}, {0.9f, 0.2f, 0.2f, 1});
    // The farm dog runs round the scarecrow.
    SceneObject scarecrow = b.mesh(farm, "Scarecrow", "cylinder", ground(b.terrain, 20, 52) + Vec3{0, 1.2f, 0},
                                   {0.3f, 2.4f, 0.3f}, {0.6f, 0.45f, 0.25f, 1}, "hay");
    SceneObject dog = b.mesh(farm, "Dog", "box", ground(b.terrain, 23, 52) + Vec3{0, 0.35f, 0}, {0.4f, 0.5f, 0.9f},
                             {0.35f, 0.22f, 0.12f, 1});
    world.addBehaviour<Rotation>(dog).Ambulance = scarecrow;
    return out;
}

}  // namespace furrow::gameplay
