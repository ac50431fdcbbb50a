/*
 * Checks two scenery behaviours: one that swaps a terrain's layers for a list of textures, and one
 * that scrolls the texture of a renderer's first material over game time. The scroller keeps a
 * running offset apart from the one on the material, and a test compares the two while the
 * renderer is hidden. A small helper behaviour alters the scroll rate within a frame to pin down
 * when the offset is worked out.
 */
#include <gtest/gtest.h>

#include "behaviours/animationtexture.hpp"
#include "behaviours/check.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

TEST(Check, ReplacesTheTerrainLayersInOrderWithDefaultSettings) {
    test::TestWorld t;
    SceneObject ground = t.create("Terrain");
    ground.components()->terrain = TerrainData{{TerrainLayer{{"old"}, {3, 3}}}};
    auto& c = t.add<check>(t.create("Check"));
    // Grass is listed twice and must yield two layers; repeats are not merged.
    c.tex2 = {Texture2D{"grass"}, Texture2D{"mud"}, Texture2D{"grass"}};
    c.Terrainn = Terrain(ground);
    t.startScene();
    t.frame();
    const auto& layers = ground.components()->terrain->layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].diffuseTexture.name, "grass");
    EXPECT_EQ(layers[1].diffuseTexture.name, "mud");
    EXPECT_EQ(layers[2].diffuseTexture.name, "grass");
    // The old layer's 3 by 3 tiling must not carry over to the new ones.
    EXPECT_EQ(layers[0].tileSize, TerrainLayer{}.tileSize);
}

TEST(Check, EmptyListLeavesNoLayers) {
    test::TestWorld t;
    SceneObject ground = t.create("Terrain");
    ground.components()->terrain = TerrainData{{TerrainLayer{{"old"}}, TerrainLayer{{"older"}}}};
    t.add<check>(t.create("Check")).Terrainn = Terrain(ground);
    t.startScene();
    t.frame();
    EXPECT_TRUE(ground.components()->terrain->layers.empty());
}

class AnimationtextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        water = t.create("Water");
        water.components()->renderer = RendererData{true, "plane", {Material{}, Material{}}};
        scroller = &t.add<Animationtexture>(water);
        t.startScene();
    }
    Vec2 shownOffset() const { return water.components()->renderer->materials[0].mainTextureOffset; }
    void setRendererEnabled(bool on) { water.components()->renderer->enabled = on; }

    test::TestWorld t;
    SceneObject water;
    Animationtexture* scroller = nullptr;
};

TEST_F(AnimationtextureTest, DefaultRateMovesHalfATextureWidthPerSecondTowardsNegativeU) {
    t.seconds(1.0);
    EXPECT_NEAR(shownOffset().x, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(shownOffset().y, 0.0f);
    t.seconds(3.0);
    // Never wrapped.
    EXPECT_NEAR(shownOffset().x, -2.0f, 1e-3f);
    EXPECT_EQ(water.components()->renderer->materials[1].mainTextureOffset, (Vec2{}));
}

TEST_F(AnimationtextureTest, AllButStopsWhileFrozen) {
    t.engine.setTimeScale(0.0001f);
    t.seconds(10.0);
    // Ten seconds at a time scale of 0.0001 are 0.001 s of game time, and half a texture width a
    // second makes 0.0005 of that.
    EXPECT_NEAR(shownOffset().x, -0.0005f, 1e-6f);
}

TEST_F(AnimationtextureTest, HiddenRendererKeepsCountingAndJumpsWhenShownAgain) {
    t.seconds(1.0);
    setRendererEnabled(false);
    t.seconds(2.0);
    EXPECT_NEAR(shownOffset().x, -0.5f, 1e-4f);
    // The count has gone on for 3 s in all, to -1.5, while the material still holds the -0.5 from
    // before it was hidden.
    EXPECT_NEAR(scroller->uvOffset.x, -1.5f, 1e-4f);
    setRendererEnabled(true);
    t.frame();
    EXPECT_NEAR(shownOffset().x, -1.5f - 0.5f / 60.0f, 1e-4f);
}

// Sets the scroll rate in its per-frame call; placed after the scroller in scene order.
class RateChanger : public Behaviour {
public:
    explicit RateChanger(Animationtexture& target) : m_target(target) {}
    std::string_view className() const override { return "RateChanger"; }
    void update() override { m_target.Animationspeed = {0.0f, 6.0f}; }

private:
    Animationtexture& m_target;
};

TEST(Animationtexture, ScrollsAfterEveryPerFrameCallOfTheFrame) {
    test::TestWorld t;
    SceneObject water = t.create("Water");
    water.components()->renderer = RendererData{true, "plane", {Material{}}};
    auto& scroller = t.add<Animationtexture>(water);
    t.add<RateChanger>(t.create("Changer"), scroller);
    t.startScene();
    t.frame();
    // Six a second over a frame of 1/60 s is 0.1. Had the scroller moved before the changer's
    // update, y would still be 0 and x would have moved at the default rate.
    EXPECT_NEAR(water.components()->renderer->materials[0].mainTextureOffset.y, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(water.components()->renderer->materials[0].mainTextureOffset.x, 0.0f);
}

}  // namespace
}  // namespace furrow
