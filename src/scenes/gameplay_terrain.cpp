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
        (void)shapes.addHeightField("terrain", samples);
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
    // The sun, which a late mission sees low in the west: the light's colours follow its height.
    const bool evening = !b.layout().levels.empty() && b.layout().levels[static_cast<std::size_t>(b.level)].evening;
    const Vec3 sun = evening ? Vec3{-0.72f, -0.32f, 0.62f} : Vec3{-0.4f, -0.8f, 0.45f};
    world.create("Directlght", farm).transform().setRotation(Quat::lookRotation(normalize(sun)));
    const Vec3 barn = ground(b.terrain, -40, 62);
    Builder::solid(b.model(farm, "Barn", models::barn(), barn, 20), {14, 8, 10}, {0, 4, 0});
    const Vec3 silo = ground(b.terrain, -26, 70);
    SceneObject siloObj = b.model(farm, "Silo", models::silo(), silo);
    Builder::solid(siloObj, {5, 14, 5}, {0, 7, 0});
    // A weather vane turns on the silo, a crow circles it.
    world.addBehaviour<RotateCar>(
        b.mesh(farm, "Vane", "arrow", silo + Vec3{0, 15, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.2f, 1}));
    // Circling the silo anticlockwise, it heads towards -z where it starts.
    SceneObject crow = b.model(farm, "Crow", models::crow(), silo + Vec3{6, 17, 0}, 180.0f);
    world.addBehaviour<Rotate>(crow).target = siloObj;
    // A windmill whose sails the pause menu can set going; they turn on an axle out of the cap,
    // towards +x, the way WheelRotation turns them.
    const Vec3 mill = ground(b.terrain, 36, 66);
    b.model(farm, "MillTower", models::millTower(), mill);
    out.a1 = world.create("A1", farm);
    out.a1.transform().setPosition(mill + Vec3{1.75f, 11.7f, 0});
    out.a1.components()->animator = AnimatorData{false, "spin", 0};
    b.model(out.a1, "Sails", models::millSails(), {});
    world.addBehaviour<WheelRotation>(out.a1).rotspeed = 40.0f;
    out.a2 = world.create("A2", farm);
    out.a2.transform().setPosition(barn + Vec3{0, 13.0f, 0});
    out.a2.components()->animator = AnimatorData{false, "wave", 0};
    b.mesh(out.a2, "Flag", "box", {0, 0, 1}, {0.1f, 1, 2}, {0.9f, 0.2f, 0.2f, 1});
    // The farm dog runs round the scarecrow, facing it; both stand on the ground, so it keeps level.
    SceneObject scarecrow = b.model(farm, "Scarecrow", models::scarecrow(), ground(b.terrain, 20, 52));
    SceneObject dog = b.model(farm, "Dog", models::dog(), ground(b.terrain, 23, 52));
    world.addBehaviour<Rotation>(dog).Ambulance = scarecrow;
    return out;
}

}  // namespace furrow::gameplay
