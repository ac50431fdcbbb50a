#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/render/gl_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/window.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

bool dominant(const std::uint8_t* p, int channel) {
    const int c = p[channel];
    return c > p[(channel + 1) % 3] + 20 && c > p[(channel + 2) % 3] + 20;
}

float brightness(const std::uint8_t* p) { return static_cast<float>(p[0] + p[1] + p[2]) / 3.0f; }

// Draws with GL without a display (SDL's offscreen driver), on GL 3.3 core or GLES 3.0.
class OffscreenRender : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.offscreen = true;
        config.vsync = false;
        config.preferGles = GetParam();
        std::string error;
        window = Window::open(config, error);
        if (!window) GTEST_SKIP() << "no GL context can be created here: " << error;
        if (window->gles() != GetParam())
            GTEST_SKIP() << "this driver offers no " << (GetParam() ? "GLES 3.0" : "GL 3.3 core") << " context";
        backend = GlRenderBackend::create(*window, assets, error);
        ASSERT_NE(backend, nullptr) << error;
        system.emplace(*backend, assets);
    }

    SceneObject object(const std::string& name, const std::string& mesh, Vec3 at, Vec3 scale, Color color) {
        SceneObject o = t.create(name);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(scale);
        RendererData r;
        r.mesh = mesh;
        r.materials.push_back({color, {}, {}, {1, 1}});
        o.components()->renderer = r;
        return o;
    }

    // Ground, a red box straight ahead and a camera at eye height looking a little down.
    void buildField() {
        object("Ground", "plane", {0, 0, 0}, {400, 1, 400}, {0.2f, 0.8f, 0.2f, 1});
        object("Box", "box", {0, 1.2f, 6}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
        camera = t.create("Camera");
        camera.components()->camera = CameraData{60, 0};
        camera.transform().setLocalPosition({0, 1.5f, 0});
        camera.transform().setLocalRotation(Quat::euler(8, 0, 0));
    }

    // Flat ground of `samples` x `samples` 1 m cells' corners, its first corner at `at`.
    SceneObject flatGround(int samples, Vec3 at) {
        HeightField f;
        f.columns = f.rows = samples;
        f.cellSize = 1.0f;
        f.heights.assign(static_cast<std::size_t>(samples * samples), 0.0f);
        EXPECT_TRUE(assets.meshes.addHeightField("ground", f));
        SceneObject ground = t.create("Terrain");
        ground.transform().setLocalPosition(at);
        ground.components()->renderer = RendererData{true, "ground", {}};
        ground.components()->terrain = TerrainData{{{{"grass"}, {4, 4}}}};
        return ground;
    }

    Image draw() {
        t.startScene();
        system->drawFrame(t.engine);
        std::optional<Image> img = backend->readFrame();
        EXPECT_TRUE(img.has_value());
        return img.value_or(Image());
    }

    // Where a world point lands on the frame, in pixels from the top-left.
    [[nodiscard]] std::pair<int, int> pixelOf(Vec3 p) const {
        const Mat4 vp = Mat4::perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) *
                        Mat4::view(camera.transform().position(), camera.transform().rotation());
        const Vec3 ndc = vp.project(p);
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
    }

    test::TestWorld t;
    RenderAssets assets;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderBackend> backend;
    std::optional<RenderSystem> system;
    SceneObject camera;
};

TEST_P(OffscreenRender, SkyAboveGroundBelowAndTheBoxAhead) {
    buildField();
    const Image img = draw();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_TRUE(dominant(img.at(kWidth / 2, 2), 2)) << "sky is not blue at the top";
    EXPECT_TRUE(dominant(img.at(kWidth / 2, kHeight - 3), 1)) << "ground is not green at the bottom";
    const auto [bx, by] = pixelOf({0, 1.2f, 6});
    EXPECT_TRUE(dominant(img.at(bx, by), 0)) << "box is not red where it should be";
    EXPECT_FALSE(backend->rendererName().empty());
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(OffscreenRender, AFloatingBoxShadowsTheGroundUnderIt) {
    buildField();
    Environment env;
    env.sunDirection = {0, -1, 0};
    system->setEnvironment(env);
    object("Floater", "box", {2.5f, 2.5f, 9}, {1.5f, 0.3f, 1.5f}, {0.9f, 0.9f, 0.9f, 1});
    const Image img = draw();
    const auto [sx, sy] = pixelOf({2.5f, 0, 9});
    const auto [lx, ly] = pixelOf({-2.5f, 0, 9});
    EXPECT_LT(brightness(img.at(sx, sy)), brightness(img.at(lx, ly)) * 0.8f) << "no shadow under the box";
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(OffscreenRender, TerrainOfTwoLayersCoversTheGround) {
    HeightField f;
    f.columns = f.rows = 97;  // 3 x 3 chunks
    f.cellSize = 2.0f;
    std::vector<float> splat;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            f.heights.push_back(0.5f * std::sin(static_cast<float>(x) * 0.3f));
            splat.push_back(x > 48 ? 1.0f : 0.0f);
        }
    ASSERT_TRUE(assets.meshes.addHeightField("ground", f, splat));
    SceneObject ground = t.create("Terrain");
    ground.transform().setLocalPosition({-96, 0, -20});
    ground.components()->renderer = RendererData{true, "ground", {}};
    ground.components()->terrain = TerrainData{{{{"grass"}, {4, 4}}, {{"dirt"}, {4, 4}}}};
    camera = t.create("Camera");
    camera.components()->camera = CameraData{60, 0};
    camera.transform().setLocalPosition({0, 3, 0});
    camera.transform().setLocalRotation(Quat::euler(20, 0, 0));
    const Image img = draw();
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
    // Grass to the left of x = 0, dirt to the right.
    const std::uint8_t* left = img.at(kWidth / 4, kHeight - 10);
    const std::uint8_t* right = img.at(kWidth * 3 / 4, kHeight - 10);
    EXPECT_TRUE(dominant(left, 1)) << "no grass on the left";
    EXPECT_GT(right[0], right[2] + 20) << "no dirt on the right";
    EXPECT_GT(right[0], right[1]) << "no dirt on the right";
    // The visible chunks, at their several detail levels, went as two draws beside the sky's (the
    // chunks of grass alone, and those with dirt on them), and left no gap where the sky shows
    // through the lower half.
    EXPECT_EQ(backend->drawCalls(), 3);
    for (int y = kHeight / 2; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) ASSERT_FALSE(dominant(img.at(x, y), 2)) << "sky at " << x << ", " << y;
}

// Bumpy ground seen across chunks at several levels of detail: where two levels meet, the coarser
// one's edge misses the finer one's, and only the skirts there keep the sky from showing through.
TEST_P(OffscreenRender, SkirtsCloseTheGapsWhereDetailLevelsMeet) {
    HeightField f;
    f.columns = f.rows = 129;
    f.cellSize = 1.0f;
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x)
            f.heights.push_back(1.5f * std::sin(static_cast<float>(x) * 1.1f) * std::sin(static_cast<float>(z) * 0.9f));
    ASSERT_TRUE(assets.meshes.addHeightField("ground", f));
    SceneObject ground = t.create("Terrain");
    ground.transform().setLocalPosition({-64, 0, 0});
    ground.components()->renderer = RendererData{true, "ground", {}};
    ground.components()->terrain = TerrainData{{{{"grass"}, {4, 4}}}};
    camera = t.create("Camera");
    camera.components()->camera = CameraData{60, 0};
    camera.transform().setLocalPosition({0, 8, -2});
    camera.transform().setLocalRotation(Quat::euler(25, 0, 0));
    const Image img = draw();
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
    // The far edge of the ground meets the sky a sixth of the way down; below, anything as bright
    // as the pale sky by the horizon is sky.
    int sky = 0;
    for (int y = kHeight / 4; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) sky += brightness(img.at(x, y)) > 190.0f ? 1 : 0;
    EXPECT_EQ(sky, 0) << "sky showing through the ground";
}

struct GroundViewCase {
    const char* what;
    Vec3 eye;
    Quat look;
    long fewest, most;        // triangles of the ground sent
    bool fillsBottom = true;  // the chunk lies under the frame's lower quarter
};

// One flat chunk of 16 x 16 cells, 1 m each, from (-8, -8) to (8, 8), with its skirts all round:
// 512 triangles of ground and 128 of skirts, 32 an edge. Only the cells that reach into the view
// are sent, and of the skirts only those facing the eye; what is sent still covers the lower part
// of the frame wherever the chunk lies under it.
TEST_P(OffscreenRender, GroundCellsOutOfViewAreNotSent) {
    flatGround(17, {-8, 0, -8});
    camera = t.create("Camera");
    camera.components()->camera = CameraData{60, 0};
    Environment env;
    env.shadows = false;
    system->setEnvironment(env);
    const GroundViewCase cases[] = {
        // Every skirt shows the eye its back.
        {"above, looking straight down on all of it", {0, 20, 0}, Quat::euler(90, 0, 0), 512, 512},
        // From there it goes at its next level of detail, 8 x 8 cells of 2 m: 128 triangles, and
        // 16 of the far edge's skirt, the one skirt facing the eye.
        {"high above, beyond its far edge, looking straight down", {0, 40, 9}, Quat::euler(90, 0, 0), 144, 144, false},
        // The half behind the camera and the cells beside its feet are out of view.
        {"standing in the middle, looking along +z", {0, 2, 0}, Quat::euler(20, 0, 0), 1, 384},
        // Close enough that the chunk's bounding sphere still reaches in front.
        {"at the near edge, looking away", {0, 2, -9}, Quat::euler(10, 180, 0), 0, 0},
    };
    for (const GroundViewCase& c : cases) {
        camera.transform().setLocalPosition(c.eye);
        camera.transform().setLocalRotation(c.look);
        const Image img = draw();
        EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        EXPECT_GE(backend->triangles(), c.fewest) << c.what;
        EXPECT_LE(backend->triangles(), c.most) << c.what;
        if (!c.fillsBottom || c.most == 0) continue;
        // The chunk reaches 8 m ahead, 2 m below the eye: it fills the frame's lower quarter.
        for (int y = kHeight * 3 / 4; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2)
                ASSERT_FALSE(dominant(img.at(x, y), 2)) << c.what << ": sky at " << x << ", " << y;
    }
}

// The ground under a caster is drawn by the shadowed programs, the rest by those without the
// shadow map; where no shadow falls the two must give the same colour. The box's shadow does not
// line up with the ground's 1 m cells, so the cells it touches hold unshadowed ground too.
TEST_P(OffscreenRender, ABoxShadowsTheTerrainUnderItAndTheRestMatchesAnUnshadowedFrame) {
    flatGround(97, {-48, 0, -20});
    const Vec3 box{0.5f, 3, 8.5f};
    object("Floater", "box", box, {1.5f, 0.3f, 1.5f}, {0.9f, 0.9f, 0.9f, 1});
    camera = t.create("Camera");
    camera.components()->camera = CameraData{60, 0};
    camera.transform().setLocalPosition({0, 10, -2});
    camera.transform().setLocalRotation(Quat::euler(40, 0, 0));
    Environment env;
    env.sunDirection = {0, -1, 0};
    system->setEnvironment(env);
    const Image shadowed = draw();
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(backend->drawCalls(), 5) << "the box into the shadow map, the ground in two parts, the box, the sky";
    env.shadows = false;
    system->setEnvironment(env);
    const Image plain = draw();
    EXPECT_EQ(backend->drawCalls(), 3);

    const auto [sx, sy] = pixelOf({box.x, 0, box.z});
    EXPECT_LT(brightness(shadowed.at(sx, sy)), brightness(plain.at(sx, sy)) * 0.8f) << "no shadow under the box";
    // The box's own pixels, widened a little.
    int x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
    for (const float dx : {-0.75f, 0.75f})
        for (const float dy : {-0.15f, 0.15f})
            for (const float dz : {-0.75f, 0.75f}) {
                const auto [px, py] = pixelOf(box + Vec3{dx, dy, dz});
                x0 = std::min(x0, px - 2), y0 = std::min(y0, py - 2), x1 = std::max(x1, px + 2),
                y1 = std::max(y1, py + 2);
            }
    int compared = 0;
    for (float z = 0; z <= 30; z += 0.25f)
        for (float x = -12; x <= 12; x += 0.25f) {
            if (std::abs(x - box.x) < 0.95f && std::abs(z - box.z) < 0.95f) continue;  // the shadow and its edge
            const auto [px, py] = pixelOf({x, 0, z});
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            if (px >= x0 && px <= x1 && py >= y0 && py <= y1) continue;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(shadowed.at(px, py)[k], plain.at(px, py)[k], 1) << "ground at " << x << ", " << z;
            ++compared;
        }
    EXPECT_GT(compared, 1000);
}

// A weak GPU's frame: the scene at half size stretched over the window, the overlay on top at the
// window's own size.
TEST_P(OffscreenRender, AHalfSizeSceneLooksLikeTheWholeOneUnderAnOverlayAsSharpAsEver) {
    buildField();
    t.startScene();
    FrameDrawList frame = system->buildFrame(t.engine);
    frame.overlay.push_back(rectQuad(101, 40, 102, 80, {1, 1, 1, 1}));  // one pixel wide
    backend->draw(frame);
    const std::optional<Image> whole = backend->readFrame();
    backend->setSceneScale(0.5f);
    backend->draw(frame);
    const std::optional<Image> half = backend->readFrame();
    backend->setSceneScale(1.0f);
    ASSERT_TRUE(whole && half);
    ASSERT_EQ(half->width, kWidth);
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_TRUE(dominant(half->at(kWidth / 2, 2), 2)) << "sky is not blue at the top";
    EXPECT_TRUE(dominant(half->at(kWidth / 2, kHeight - 3), 1)) << "ground is not green at the bottom";
    const auto [bx, by] = pixelOf({0, 1.2f, 6});
    EXPECT_TRUE(dominant(half->at(bx, by), 0)) << "box is not red where it should be";
    long difference = 0;
    for (std::size_t i = 0; i < whole->pixels.size(); ++i)
        difference += std::abs(static_cast<int>(whole->pixels[i]) - static_cast<int>(half->pixels[i]));
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(whole->pixels.size()), 4.0)
        << "the half-size scene is not the same picture";
    for (const int y : {40, 60, 79}) {
        EXPECT_EQ(half->at(101, y)[0], 255) << "the overlay's line is not whole at " << y;
        for (const int x : {100, 102})
            for (int k = 0; k < 3; ++k) EXPECT_NE(half->at(x, y)[k], 255) << "the overlay's line spread to " << x;
    }
}

// A box behind the camera, its shadow falling straight down behind it too, stays out of the
// shadow map; three glass balls side by side, blended back to front, go in one draw.
TEST_P(OffscreenRender, UnseenShadowsAreNotDrawnAndNeighbouringBlendedDrawsShareOne) {
    buildField();
    Environment env;
    env.sunDirection = {0, -1, 0};
    system->setEnvironment(env);
    object("Behind", "box", {0, 1.2f, -10}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.1f, 0.1f, 1});
    for (const float x : {2.5f, 4.5f, 6.5f})
        object("Glass", "sphere", {x, 0.5f, 12}, {1, 1, 1}, {0.6f, 0.8f, 1.0f, 0.4f});
    (void)draw();
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(backend->shadowTriangles(), 2 + 12) << "the ground's plane and the box ahead";
    EXPECT_EQ(backend->drawCalls(), 6) << "the plane and the box into the shadow map, then lit, the sky, the balls";
}

TEST_P(OffscreenRender, OverlayQuadsLandInScreenPixels) {
    t.startScene();  // nothing 3D and no camera: sky colour and the overlay only
    FrameDrawList frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.overlay.push_back(rectQuad(10, 20, 60, 40, {1, 1, 0, 1}));
    frame.overlay.push_back(rectQuad(100, 100, 140, 140, {0, 0, 1, 0.5f}));
    backend->draw(frame);
    const std::optional<Image> img = backend->readFrame();
    ASSERT_TRUE(img.has_value());
    const std::uint8_t* inside = img->at(30, 30);
    EXPECT_GT(inside[0], 240);
    EXPECT_GT(inside[1], 240);
    EXPECT_LT(inside[2], 20);
    const std::uint8_t* outside = img->at(70, 30);
    EXPECT_FALSE(outside[0] > 240 && outside[2] < 20);
    // Half-transparent blue over the sky: bluer than the sky, but not pure blue.
    const std::uint8_t* blended = img->at(120, 120);
    const std::uint8_t* sky = img->at(160, 120);
    EXPECT_LT(blended[0], sky[0]);
    EXPECT_GT(blended[0], 20);
}

TEST_P(OffscreenRender, ACoverageTextureDrawsItsTintWhereCoveredAndNothingElsewhere) {
    t.startScene();
    Image coverage(2, 1, 1);
    coverage.set(0, 0, {0, 0, 0, 1});  // only the alpha counts
    coverage.set(1, 0, {1, 1, 1, 0});
    const TextureId id =
        assets.textures.add("test/coverage", coverage, {.repeat = false, .mipmaps = false, .smooth = false});
    FrameDrawList frame;
    frame.width = kWidth;
    frame.height = kHeight;
    // A plain white quad first, so that the coverage quad has to switch the shader over.
    frame.overlay.push_back(rectQuad(0, 0, 8, 8, {1, 1, 1, 1}));
    frame.overlay.push_back(rectQuad(100, 60, 200, 120, {1, 0.5f, 0, 1}, id));
    frame.overlay.push_back(rectQuad(240, 60, 300, 120, {0, 0, 1, 1}));
    backend->draw(frame);
    const std::optional<Image> img = backend->readFrame();
    ASSERT_TRUE(img.has_value());
    const std::uint8_t* covered = img->at(125, 90);
    EXPECT_GT(covered[0], 240);
    EXPECT_NEAR(covered[1], 128, 3);
    EXPECT_LT(covered[2], 10);
    const std::uint8_t* clear = img->at(175, 90);
    const std::uint8_t* sky = img->at(220, 90);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(clear[k], sky[k]) << "channel " << k;
    // The quad after it draws its own texture again, not as coverage.
    EXPECT_TRUE(dominant(img->at(270, 90), 2));
    EXPECT_EQ(backend->frameError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(OffscreenRender, WhatIsOnTheGpuLeavesTheAssetsButKeepsItsSize) {
    buildField();
    (void)draw();
    const MeshLibrary::Entry* box = assets.meshes.find("box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->mesh.vertices.empty());
    EXPECT_TRUE(box->mesh.indices.empty());
    // Their memory too, not just their contents.
    EXPECT_EQ(box->mesh.vertices.capacity() + box->mesh.indices.capacity(), 0u);
    EXPECT_EQ(box->mesh.subMeshes.size(), 1u);
    EXPECT_GT(box->mesh.subMeshes[0].count, 0u);
    // A mesh that was never drawn keeps its vertices.
    EXPECT_FALSE(assets.meshes.find("sphere")->mesh.vertices.empty());

    FrameDrawList frame;
    frame.width = kWidth;
    frame.height = kHeight;
    const TextureId rounded = assets.textures.resolve("ui/rounded");
    frame.overlay.push_back(rectQuad(10, 10, 50, 50, {1, 1, 1, 1}, rounded));
    backend->draw(frame);
    const TextureEntry& e = assets.textures.get(rounded);
    EXPECT_TRUE(e.image.pixels.empty());
    EXPECT_EQ(e.image.pixels.capacity(), 0u);
    EXPECT_EQ(e.image.width, 64);  // nine-slicing still reads the size
    // Replacing the pixels uploads them again, and lets them go again.
    Image red(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red.set(x, y, {1, 0, 0, 1});
    assets.textures.add("ui/rounded", red, assets.textures.get(rounded).options);
    backend->draw(frame);
    const std::optional<Image> img = backend->readFrame();
    ASSERT_TRUE(img.has_value());
    EXPECT_TRUE(dominant(img->at(30, 30), 0));
    EXPECT_TRUE(assets.textures.get(rounded).image.pixels.empty());
    EXPECT_EQ(assets.textures.get(rounded).image.width, 2);
}

TEST_P(OffscreenRender, ScreenshotIsAPngOfTheFrame) {
    buildField();
    t.startScene();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("furrow_shot_" + std::to_string(GetParam()) + ".png");
    std::filesystem::remove(path);
    system->requestScreenshot(path.string());
    system->drawFrame(t.engine);
    ASSERT_EQ(system->screenshotError(), "");
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_TRUE(dominant(data + (2 * w + w / 2) * 4, 2));  // sky on the top row, as drawn
    stbi_image_free(data);
    std::filesystem::remove(path);
    // Between frames, at once.
    std::string error;
    ASSERT_TRUE(system->saveScreenshot(t.engine, path.string(), error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    EXPECT_FALSE(system->saveScreenshot(t.engine, (path.parent_path() / "no-such-dir" / "x.png").string(), error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Contexts, OffscreenRender, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Gles30") : std::string("Core33"); });

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(Window, WithoutGlTheMessageSaysWhatToDo) {
    const ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    std::string error;
    EXPECT_EQ(Window::open({}, error), nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
}

TEST(Window, WithoutADisplayAWindowIsRefusedNotOpenedUnseen) {
    const ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    const std::unique_ptr<Window> w = Window::open({}, error);
    if (w) GTEST_SKIP() << "this machine has a display driver that needs no DISPLAY";
    EXPECT_NE(error.find("No display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace furrow
