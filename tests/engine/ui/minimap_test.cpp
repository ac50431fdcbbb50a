/*
 * Draws a minimap through the canvas renderer and reads positions on the ground back from the
 * screen. The fixture puts a tractor, a pond, a far pad, a finish and a gate in the world, each
 * mark with a colour of its own, and Box finds the extent of one colour in the quad list. As the
 * map is centred on the tractor, expected pixels follow from the offset in metres: x is 640 + 2 *
 * east and y is 360 - 2 * north.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas_renderer.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

constexpr Color kWater{0, 0, 1, 1};
constexpr Color kPad{1, 1, 0, 1};
constexpr Color kFinish{1, 0, 0, 1};
constexpr Color kNext{1, 0, 1, 1};
constexpr Color kBack{0, 0.3f, 0, 0.5f};

// A 200 x 200 minimap in the middle of a 1280x720 canvas (so 540..740 by 260..460 on screen),
// 50 m from its centre to its edge: 2 pixels a metre. The tractor stands at (100, 0, 100)
// heading east.
class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        SceneObject canvas = t.create("Canvas");
        canvas.components()->canvas = CanvasData{};
        map = t.create("Minimap", canvas);
        map.components()->rect = RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}};
        map.components()->image = ImageData{kBack, {}};
        tractor = t.create("Car[0]");
        tractor.transform().setPosition({100, 0, 100});
        // A yaw of 0 looks along +z, north on the map, so 90 degrees turns the tractor to +x,
        // east.
        tractor.transform().setRotation(Quat::euler(0, 90, 0));
        // Water from 25 m to 55 m east of the tractor, past the map's edge.
        area("Pond", "Water", {140, 0, 100}, {30, 4, 10});
        area("Far pad", "Bus_Park", {300, 0, 300}, {6, 4, 8});
        SceneObject finish = t.create("CubeFinish", "CubeFinish");
        finish.transform().setPosition({100, 0, 130});
        // The lit gate 200 m north, far off the map, and the next one beyond it.
        SceneObject chain = t.create("CheckPoints");
        gate = t.create("CheckPoint1", "CheckPoints", chain);
        gate.transform().setPosition({100, 0, 300});
        t.create("CheckPoint2", "CheckPoints", chain, false).transform().setPosition({120, 0, 320});
        MinimapData m;
        m.vehicles = {tractor};
        // The 50 m reach from the centre to an edge 100 px away, which gives the 2 px a metre.
        m.range = 50;
        m.next = gate;
        m.nextColor = kNext;
        // The flag separates areas, drawn at the size of their collider, from places, drawn as a
        // single mark at their position.
        m.marks = {{"Water", kWater, true}, {"Bus_Park", kPad, true}, {"CubeFinish", kFinish, false}};
        map.components()->minimap = m;
        t.startScene();
    }
    // The extent is in the trigger box and not in the transform, so an area mark has to take its
    // size from the collider.
    void area(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        SceneObject o = t.create(name, tag);
        o.transform().setPosition(at);
        ColliderData box;
        box.size = size;
        box.isTrigger = true;
        o.components()->colliders.push_back(box);
    }
    QuadList draw() {
        QuadList out;
        canvas.build(t.world(), {1280, 720}, std::nullopt, out);
        return out;
    }
    struct Box {
        // Starts inside out. If no quad has the colour, quads stays 0 and these bounds mean
        // nothing, so tests of something expected check the count first.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        int quads = 0;
    };
    // Where the quads of one colour lie on screen.
    static Box of(const QuadList& quads, Color c) {
        Box b;
        for (const Quad2D& q : quads) {
            // An exact comparison, which relies on the minimap passing the mark's colour through
            // unchanged.
            if (q.color != c) continue;
            ++b.quads;
            for (const Vec2& p : q.corners) {
                b.x0 = std::min(b.x0, p.x);
                b.y0 = std::min(b.y0, p.y);
                b.x1 = std::max(b.x1, p.x);
                b.y1 = std::max(b.y1, p.y);
            }
        }
        return b;
    }

    test::TestWorld t;
    RenderAssets assets;
    FontCache fonts{assets.textures};
    CanvasRenderer canvas{assets, fonts};
    SceneObject map, tractor, gate;
};

TEST_F(MinimapTest, NorthIsUpEastIsRightAndNothingLeavesTheMap) {
    const QuadList quads = draw();
    for (const Quad2D& q : quads)
        for (const Vec2& p : q.corners) {
            EXPECT_GE(p.x, 540.0f - 1e-3f);
            EXPECT_LE(p.x, 740.0f + 1e-3f);
            EXPECT_GE(p.y, 260.0f - 1e-3f);
            EXPECT_LE(p.y, 460.0f + 1e-3f);
        }
    // The pond from 25 m east to the edge, 10 m from north to south.
    const Box pond = of(quads, kWater);
    ASSERT_GT(pond.quads, 0);
    // 25 m east is 640 + 50 = 690. The pond goes on to 55 m, which would be 750, so it has to be
    // cut off at the map's edge of 740.
    EXPECT_NEAR(pond.x0, 690.0f, 0.01f);
    EXPECT_GT(pond.x1, 730.0f);
    // The pond is 10 m deep around the tractor's own z, so it reaches 5 m, or 10 px, to either
    // side of 360.
    EXPECT_NEAR(pond.y0, 350.0f, 0.01f);
    EXPECT_NEAR(pond.y1, 370.0f, 0.01f);
    // The finish, a place, 30 m north.
    const Box finish = of(quads, kFinish);
    ASSERT_EQ(finish.quads, 1);
    EXPECT_NEAR((finish.x0 + finish.x1) / 2, 640.0f, 0.01f);
    // 30 m north is 60 px up from 360. Only the middle is checked, as the size of the mark is not
    // tied to the ground.
    EXPECT_NEAR((finish.y0 + finish.y1) / 2, 300.0f, 0.01f);
    EXPECT_EQ(of(quads, kPad).quads, 0) << "a pad 200 m off is not drawn";
}

TEST_F(MinimapTest, TheNextPlaceOffTheMapWaitsAtItsEdgeInItsDirection) {
    // 200 m north would be 400 px above the centre, far outside the map, so the mark is held at
    // the edge instead of being dropped like other marks.
    const Box next = of(draw(), kNext);
    ASSERT_EQ(next.quads, 1);
    EXPECT_NEAR((next.x0 + next.x1) / 2, 640.0f, 0.01f) << "straight north of the tractor";
    EXPECT_GE(next.y0, 260.0f);
    EXPECT_LT(next.y1, 300.0f) << "at the top edge";

    // Now 10 m east and 5 m north of the tractor, which gives 640 + 20 and 360 - 10.
    gate.transform().setPosition({110, 0, 105});
    const Box near = of(draw(), kNext);
    EXPECT_NEAR((near.x0 + near.x1) / 2, 660.0f, 0.01f) << "on the map, it is where it is";
    EXPECT_NEAR((near.y0 + near.y1) / 2, 350.0f, 0.01f);
}

TEST_F(MinimapTest, TheTractorIsAnArrowheadAlongItsHeading) {
    const Box arrow = of(draw(), Color{1, 1, 1, 1});
    ASSERT_GT(arrow.quads, 0);
    EXPECT_GT(arrow.x1 - 640.0f, 640.0f - arrow.x0) << "its tip reaches further east than its tail west";
    // The arrow is symmetrical about the centre line when top and bottom add up to twice 360.
    EXPECT_NEAR(arrow.y0 + arrow.y1, 720.0f, 0.01f) << "and it lies along the east-west line";
}

TEST_F(MinimapTest, WithoutAVehicleInPlayOnlyTheBackgroundIsDrawn) {
    // The map takes its centre from a vehicle in play. With none, even the next gate is left out,
    // and the one quad is the map's own image.
    tractor.setActive(false);
    const QuadList quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, kBack);
}

}  // namespace
}  // namespace furrow
