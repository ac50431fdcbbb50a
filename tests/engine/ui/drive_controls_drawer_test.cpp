/*
 * Checks where the on-screen driving controls land in the drawing order and how they look.
 * DriveControlsDrawer is registered with the canvas renderer as an extra and takes its layout
 * through a callback, so its quads go in straight after those of the canvas the layout names.
 * Tests of order draw through the renderer, while tests of looks call the drawer directly and get
 * the controls' quads alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/drive_controls_drawer.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Two canvases: the driving controls' one (sort order 1) and a pause canvas over it (order 2).
class DriveControlsTest : public ::testing::Test {
protected:
    DriveControlsTest() {
        drive = t.create("DriveCanvas");
        drive.components()->canvas = CanvasData{{1280, 720}, 1};
        pause = t.create("PauseCanvas");
        pause.components()->canvas = CanvasData{{1280, 720}, 2};
        SceneObject cover = t.create("Cover", pause);
        // The pause canvas adds just this one quad, so a list of size 1 means that no controls
        // were drawn.
        cover.components()->image = ImageData{{0, 0, 0, 0.5f}, {}};
        t.startScene();
        layout.visible = true;
        layout.canvas = drive.id();
        // The last value is the pressed state: Left is up and Accelerate is held, which the colour
        // comparison below relies on.
        layout.buttons = {{DriveControl::Left, {20, 500}, {160, 640}, false},
                          {DriveControl::Accelerate, {1100, 480}, {1240, 680}, true}};
        canvas.addExtras(drawer);
    }
    QuadList draw() {
        QuadList out;
        canvas.build(t.world(), {1280, 720}, std::nullopt, out);
        return out;
    }

    test::TestWorld t;
    RenderAssets assets;
    FontCache fonts{assets.textures};
    DrivingControlsLayout layout;
    // The callback reads the fixture's layout when called, so a test can alter layout between
    // draws without setting up the drawer again.
    DriveControlsDrawer drawer{assets, fonts, [this] { return layout; }};
    CanvasRenderer canvas{assets, fonts};
    SceneObject drive, pause;
};

TEST_F(DriveControlsTest, ControlsDrawAfterTheirCanvasAndUnderLaterOnes) {
    const QuadList quads = draw();
    ASSERT_GT(quads.size(), 2u);
    // The pause canvas's cover comes last, over the controls.
    EXPECT_EQ(quads.back().color, (Color{0, 0, 0, 0.5f}));
    const TextureId pedal = assets.textures.resolve("ui/pedal");
    const TextureId arrow = assets.textures.resolve("ui/arrow");
    bool sawPedal = false, sawArrow = false;
    // Stops before the last quad, the cover, so the controls are looked for only among those
    // beneath it.
    for (std::size_t i = 0; i + 1 < quads.size(); ++i) {
        sawPedal |= quads[i].texture == pedal;
        sawArrow |= quads[i].texture == arrow;
    }
    EXPECT_TRUE(sawPedal);
    EXPECT_TRUE(sawArrow);
}

TEST_F(DriveControlsTest, HiddenOrForeignControlsDrawNothing) {
    const std::size_t cover = 1;
    layout.visible = false;
    EXPECT_EQ(draw().size(), cover);
    layout.visible = true;
    layout.canvas = pause.id();  // belongs to a canvas: drawn after that one instead
    EXPECT_GT(draw().size(), cover);
    EXPECT_NE(draw().back().color, (Color{0, 0, 0, 0.5f}));
    // The layout still says visible, but its canvas is off, and that alone must hide the controls.
    drive.setActive(false);
    layout.canvas = drive.id();
    EXPECT_EQ(draw().size(), cover);
}

TEST_F(DriveControlsTest, APressedControlLooksPressed) {
    QuadList quads;
    drawer.draw(layout, quads);
    // Finds a plate by its left edge, 20 for Left and 1100 for Accelerate. If neither were found,
    // both would give the default colour and the comparison would fail.
    auto plateColour = [&](float x) {
        for (const Quad2D& q : quads)
            if (std::abs(q.corners[0].x - x) < 0.01f) return q.color;
        return Color{};
    };
    EXPECT_NE(plateColour(20), plateColour(1100));
}

TEST_F(DriveControlsTest, TheWheelTurnsWithItsAngle) {
    layout.buttons.clear();
    layout.mode = SteeringInputMode::SteeringWheel;
    layout.hasWheel = true;
    // With a radius of 100 the wheel covers 540..740 by 300..500. Its first corner starts at (540,
    // 300), and turning by 90 degrees takes it to (740, 300).
    layout.wheelCentre = {640, 400};
    layout.wheelRadius = 100;
    layout.wheelAngle = 90;
    QuadList quads;
    drawer.draw(layout, quads);
    const TextureId wheel = assets.textures.resolve("ui/wheel");
    const Quad2D* q = nullptr;
    for (const Quad2D& each : quads)
        if (each.texture == wheel) q = &each;
    ASSERT_NE(q, nullptr);
    // A quarter turn clockwise brings the sprite's top-left corner to the top-right.
    EXPECT_NEAR(q->corners[0].x, 740.0f, 1e-3f);
    EXPECT_NEAR(q->corners[0].y, 300.0f, 1e-3f);
    // hasWheel is still true, so the steering mode by itself has to keep the wheel away.
    layout.mode = SteeringInputMode::TouchButtons;
    // Without this the wheel quad from the first drawing could still be found in the list.
    quads.clear();
    drawer.draw(layout, quads);
    for (const Quad2D& each : quads) EXPECT_NE(each.texture, wheel);
}

}  // namespace
}  // namespace furrow
