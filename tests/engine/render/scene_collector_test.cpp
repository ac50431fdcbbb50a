#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render_system.hpp"
#include "engine/render/scene_collector.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// A small scene: a parent box scaled 2x with a child box, a camera, and the assets to draw them.
class CollectorTest : public ::testing::Test {
protected:
    SceneObject box(const std::string& name, SceneObject parent = {}, Color color = {1, 1, 1, 1}) {
        SceneObject o = t.create(name, parent);
        RendererData r;
        r.mesh = "box";
        r.materials.push_back({color, {"wood"}, {0.25f, 0.5f}, {2, 3}});
        o.components()->renderer = r;
        return o;
    }
    SceneObject camera(int depth) {
        SceneObject c = t.create("Camera" + std::to_string(depth));
        c.components()->camera = CameraData{50.0f + static_cast<float>(depth), depth};
        return c;
    }
    SceneDrawList collect() { return collector.collect(t.world(), t.engine.mainCamera(), {}); }

    test::TestWorld t;
    RenderAssets assets;
    SceneCollector collector{assets};
};

TEST_F(CollectorTest, ChildrenDrawAtTheirParentsPoseAndScale) {
    SceneObject parent = box("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject child = box("Child", parent);
    child.transform().setLocalPosition({0, 1, 0});
    t.startScene();
    const SceneDrawList list = collect();
    ASSERT_EQ(list.draws.size(), 2u);
    const Vec3 top = list.draws[1].model.transformPoint({0, 0.5f, 0});
    EXPECT_FLOAT_EQ(top.x, 10.0f);
    EXPECT_FLOAT_EQ(top.y, 3.0f);  // (1 + 0.5) in the parent's doubled units
    EXPECT_EQ(list.draws[1].texture, assets.textures.resolve("wood"));
    EXPECT_EQ(list.draws[1].textureTransform, (std::array<float, 4>{2, 3, 0.25f, 0.5f}));
}

TEST_F(CollectorTest, InactiveHiddenAndDisabledRenderersAreLeftOut) {
    SceneObject hiddenParent = t.create("Hidden");
    box("UnderHidden", hiddenParent);
    hiddenParent.setActive(false);
    SceneObject off = box("Off");
    off.components()->renderer->enabled = false;
    box("Shown", {}, {0.5f, 0.5f, 0.5f, 1});
    t.startScene();
    const SceneDrawList list = collect();
    ASSERT_EQ(list.draws.size(), 1u);
    EXPECT_FLOAT_EQ(list.draws[0].color.r, 0.5f);
}

TEST_F(CollectorTest, TheDeepestActiveCameraLooks) {
    SceneObject low = camera(0);
    SceneObject high = camera(3);
    high.transform().setLocalPosition({1, 2, 3});
    t.startScene();
    SceneDrawList list = collect();
    ASSERT_TRUE(list.hasCamera);
    EXPECT_FLOAT_EQ(list.camera.fieldOfView, 53.0f);
    EXPECT_EQ(list.camera.position, (Vec3{1, 2, 3}));
    high.setActive(false);
    list = collect();
    EXPECT_FLOAT_EQ(list.camera.fieldOfView, 50.0f);
    low.setActive(false);
    EXPECT_FALSE(collect().hasCamera);
}

TEST_F(CollectorTest, AMissingMeshIsSkippedAndNamedOnce) {
    SceneObject o = box("Odd");
    o.components()->renderer->mesh = "teapot";
    box("Fine");
    t.startScene();
    EXPECT_EQ(collect().draws.size(), 1u);
    EXPECT_EQ(collect().draws.size(), 1u);
    EXPECT_EQ(collector.missingMeshes().size(), 1u);
    EXPECT_EQ(collector.missingMeshes().count("teapot"), 1u);
}

TEST_F(CollectorTest, TerrainLayersTileByTheirSizeAndChunksPickDetailByDistance) {
    HeightField f;
    f.columns = f.rows = 257;  // 16 x 16 chunks of 16 cells
    f.cellSize = 1.0f;
    f.heights.assign(257 * 257, 0.0f);
    ASSERT_TRUE(assets.meshes.addHeightField("ground", f));
    SceneObject ground = t.create("Ground");
    ground.components()->renderer = RendererData{true, "ground", {}};
    ground.components()->terrain = TerrainData{{{{"grass"}, {8, 8}}, {{"dirt"}, {4, 16}}}};
    SceneObject cam = camera(0);
    cam.transform().setLocalPosition({4, 10, 4});
    t.startScene();
    const SceneDrawList list = collect();
    ASSERT_EQ(list.draws.size(), 256u);  // one level of each chunk
    const MeshDraw& d = list.draws[0];
    EXPECT_EQ(d.texture, assets.textures.resolve("grass"));
    EXPECT_FLOAT_EQ(d.textureTransform[0], 256.0f / 8.0f);
    EXPECT_EQ(d.secondTexture, assets.textures.resolve("dirt"));
    EXPECT_FLOAT_EQ(d.secondScale[0], 256.0f / 4.0f);
    EXPECT_FLOAT_EQ(d.secondScale[1], 256.0f / 16.0f);
    // Draws go chunk by chunk, rows of 16 along x. A chunk's level follows the distance from the
    // camera, 10 cells up, to its nearest point: the chunk under the camera and its neighbour 12
    // cells off are the finest, and the levels coarsen as the distance doubles past 24 cells.
    const auto level = [&](std::size_t chunk) { return list.draws[chunk].subMesh % 4; };
    EXPECT_EQ(level(0), 0u);
    EXPECT_EQ(level(1), 0u);  // 15.6 cells off
    EXPECT_EQ(level(2), 1u);  // 29.7
    EXPECT_EQ(level(4), 2u);  // 60.8
    EXPECT_EQ(level(7), 3u);  // 108.5
    EXPECT_EQ(level(255), 3u);
}

struct FogCase {
    const char* what;
    Vec3 at;  // the bottom of a box 1 m across
    float height;
    bool kept;
};

// Flat ground 512 m long, cells of 4 m, rising to a ridge 30 m high from 440 m out; the camera
// 2 m up at its near end, looking along it, the fog ending at 200 m. A box lost in the fog is
// left out only where the ground behind it hides the sky along every ray through it, and far
// enough past the fog's end that the corners of the coarse cells behind it are fogged too
// (67 m: the coarsest cell's diagonal in the rise of the ground, and the skirts).
TEST_F(CollectorTest, WhatTheFogHidesInFrontOfTheGroundIsLeftOut) {
    HeightField f;
    f.columns = f.rows = 129;
    f.cellSize = 4.0f;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) f.heights.push_back(z * 4 >= 440 ? 30.0f : 0.0f);
    ASSERT_TRUE(assets.meshes.addHeightField("ground", f));
    SceneObject ground = t.create("Ground");
    ground.transform().setLocalPosition({-256, 0, 0});
    ground.components()->renderer = RendererData{true, "ground", {}};
    SceneObject cam = camera(0);
    cam.transform().setLocalPosition({0, 2, 0});
    const FogCase cases[] = {
        {"in the fog, short of its end", {0, 0, 150}, 1, true},
        {"past the fog's end by less than the margin", {0, 0, 250}, 1, true},
        {"past the fog's end and the margin, the ground behind", {0, 0, 300}, 1, false},
        {"as far, to one side", {-60, 0, 300}, 1, false},
        {"as far, tall enough to stand against the sky over the ridge", {0, 0, 300}, 60, true},
        {"on the ridge, the sky behind", {0, 30, 470}, 1, true},
        {"off the ground's far end", {0, 0, 560}, 1, true},
    };
    std::vector<std::pair<const FogCase*, SceneObject>> boxes;
    for (const FogCase& c : cases) {
        SceneObject b = box(c.what);
        b.transform().setLocalPosition(c.at + Vec3{0, c.height / 2, 0});
        b.transform().setLocalScale({1, c.height, 1});
        boxes.emplace_back(&c, b);
    }
    t.startScene();
    Environment env;
    env.fogStart = 50;
    env.fogEnd = 200;
    const SceneDrawList list = collector.collect(t.world(), t.engine.mainCamera(), env);
    for (const auto& [c, b] : boxes) {
        const Vec3 centre = c->at + Vec3{0, c->height / 2, 0};
        const bool drawn = std::any_of(list.draws.begin(), list.draws.end(), [&](const MeshDraw& d) {
            return !d.mesh->mesh.heightField() && distance(d.model.transformPoint({}), centre) < 1e-3f;
        });
        EXPECT_EQ(drawn, c->kept) << c->what;
    }
    // Without a height field to stand in front of, nothing is left out.
    ground.components()->renderer->enabled = false;
    const SceneDrawList bare = collector.collect(t.world(), t.engine.mainCamera(), env);
    EXPECT_EQ(bare.draws.size(), std::size(cases));
}

TEST_F(CollectorTest, TheSunShinesAlongTheLightObject) {
    SceneObject light = t.create("Directlght");
    light.transform().setLocalRotation(Quat::euler(90, 0, 0));  // straight down
    t.startScene();
    const Vec3 sun = collect().environment.sunDirection;
    EXPECT_NEAR(sun.y, -1.0f, 1e-5f);
}

// A high sun keeps the day's light as it is; one low over the horizon warms it towards evening:
// a sun and a horizon of red and orange, a bluer shade, and the haze drawn in closer.
TEST(UnderSun, TheLightWarmsAsTheSunSinks) {
    const Environment day;
    const Environment noon = underSun(day, normalize(Vec3{-0.4f, -0.8f, 0.45f}));
    EXPECT_EQ(noon.sunColor, day.sunColor);
    EXPECT_EQ(noon.horizon, day.horizon);
    EXPECT_EQ(noon.sky, day.sky);
    EXPECT_FLOAT_EQ(noon.fogEnd, day.fogEnd);
    const Vec3 low = normalize(Vec3{-0.72f, -0.32f, 0.62f});
    const Environment evening = underSun(day, low);
    EXPECT_EQ(evening.sunDirection, low);
    EXPECT_GT(evening.sunColor.r - evening.sunColor.b, day.sunColor.r - day.sunColor.b + 0.3f);
    EXPECT_GT(evening.horizon.r, evening.horizon.b + 0.3f);
    EXPECT_GT(evening.ambient.b, evening.ambient.r);
    EXPECT_LT(evening.fogStart, day.fogStart);
    // Half way down, half way there.
    const Environment dusk = underSun(day, normalize(Vec3{-0.6f, -0.4f, 0.6f}));
    EXPECT_GT(dusk.sunColor.b, evening.sunColor.b);
    EXPECT_LT(dusk.sunColor.b, day.sunColor.b);
}

TEST(RenderSystem, HeadlessBackendGetsEveryFrameWithTheViewportSize) {
    test::TestWorld t;
    RenderAssets assets;
    NullRenderBackend backend({800, 600});
    RenderSystem system(backend, assets);
    t.engine.addSystem(system);
    SceneObject o = t.create("Box");
    o.components()->renderer = RendererData{true, "box", {}};
    t.startScene();
    t.frames(3);
    EXPECT_EQ(backend.frames(), 3);
    EXPECT_EQ(backend.lastMeshDraws(), 1u);
    EXPECT_EQ(t.engine.viewport(), (Vec2{800, 600}));
    // The null backend cannot read frames back, and says so rather than writing a blank file.
    system.requestScreenshot("never-written.png");
    t.frame();
    EXPECT_FALSE(system.screenshotError().empty());
    EXPECT_FALSE(system.screenshotPending());
}

}  // namespace
}  // namespace furrow
