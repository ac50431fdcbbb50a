/*
 * Checks how pointer input turns into button presses and slider values. A test builds canvases and
 * controls, starts the scene, queues pointer events and runs a frame; the handlers' reports
 * collect in the recorder, which the test compares. Queued events take effect when a frame runs,
 * so expectations come after it. Positions given to screen() are in canvas units, and a button
 * without an explicit size is 200 by 100, centred on its position.
 */
#include <gtest/gtest.h>

#include "input_fixture.hpp"

namespace furrow {
namespace {

using test::InputWorld;
using Log = std::vector<std::string>;

struct UiRouting : ::testing::Test, InputWorld {};

TEST_F(UiRouting, ClickReachesItsBindingInTheSameFrameBeforePhysics) {
    SceneObject c = canvas("Canvas");
    button("Play", c, {640, 360});
    t.startScene();
    t.engine.frame(0.02);
    // Forgets what the start-up frame recorded, so the comparison covers a single frame.
    recorder.order.clear();
    click(screen({640, 360}));
    // A frame of exactly one physics step: the handler runs first.
    t.engine.frame(0.02);
    EXPECT_EQ(recorder.order, (Log{"press Play", "step"}));
}

TEST_F(UiRouting, FrontmostButtonTakesThePress) {
    // Scene order puts "Low" first, but its canvas sorts above "Back"'s.
    SceneObject high = canvas("High", 5);
    button("Low", high, {300, 360});
    SceneObject back = canvas("Back", 0);
    button("UnderHigh", back, {300, 360});
    // These two overlap fully on one canvas, so sort order cannot decide; the one created later is
    // in front.
    button("Earlier", back, {900, 360});
    button("Later", back, {900, 360});
    t.startScene();

    click(screen({300, 360}));
    frame();
    click(screen({900, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Low", "press Later"}));
}

TEST_F(UiRouting, InactiveCanvasesAndButtonsAreNotThere) {
    // Sort order 9 would put this canvas in front, so the first click proves it is skipped for
    // being inactive, not outranked.
    SceneObject top = canvas("Top", 9, false);
    button("HiddenCanvas", top, {300, 360});
    SceneObject c = canvas("Canvas");
    button("UnderHiddenCanvas", c, {300, 360});
    button("Under", c, {900, 360});
    button("Hidden", c, {900, 360}, {200, 100}, false);
    t.startScene();

    click(screen({300, 360}));
    click(screen({900, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press UnderHiddenCanvas", "press Under"}));
}

TEST_F(UiRouting, ButtonThatIsNotPressableSwallowsThePress) {
    SceneObject c = canvas("Canvas");
    button("Under", c, {640, 360});
    SceneObject locked = button("Locked", c, {640, 360});
    Button(locked).setInteractable(false);
    t.startScene();

    click(screen({640, 360}));
    frame();
    // Covers both buttons: Locked does not fire, and Under does not get the press through it.
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(input.pressedButtons().empty());

    Button(locked).setInteractable(true);
    click(screen({640, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Locked"}));
}

TEST_F(UiRouting, PanelInFrontBlocksButtonsBehindIt) {
    SceneObject hud = canvas("Hud");
    button("Pause", hud, {640, 360});
    SceneObject paused = panel("Paused", hud);
    t.startScene();

    click(screen({640, 360}));
    frame();
    EXPECT_TRUE(recorder.log.empty());

    paused.setActive(false);
    click(screen({640, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Pause"}));
}

TEST_F(UiRouting, PressOnALabelClicksItsButton) {
    SceneObject c = canvas("Canvas");
    SceneObject play = button("Play", c, {640, 360});
    // The label is as large as the button and has no handler of its own, so the press has to reach
    // the parent.
    SceneObject label = rect("Label", play, {100, 50}, {200, 100});
    label.components()->text = UiTextData{"Play", {}, {}, 32};
    t.startScene();
    click(screen({640, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Play"}));
}

// Each row: where the pointer goes down, moves through and comes up, and whether "Play"
// (at 540..740 by 310..410) clicks.
struct PressPath {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    bool clicks;
};

TEST_F(UiRouting, ButtonClicksOnlyWhenThePressEndsOnIt) {
    SceneObject c = canvas("Canvas");
    button("Play", c, {640, 360});
    t.startScene();
    const std::vector<PressPath> paths = {
        {"inside", {640, 360}, {}, {650, 370}, true},
        {"dragged off", {640, 360}, {{1000, 360}}, {1000, 360}, false},
        {"off and back", {640, 360}, {{1000, 360}, {700, 350}}, {700, 350}, true},
        {"begun outside", {1000, 360}, {{640, 360}}, {640, 360}, false},
        {"just past the edge", {640, 360}, {}, {741, 360}, false},
    };
    for (const PressPath& p : paths) {
        // The rows share one scene, so a click from the row before must not count here.
        recorder.log.clear();
        down(screen(p.down));
        frame();
        for (Vec2 m : p.moves) move(screen(m));
        // Runs the moves through before the release is queued. In the off-and-back row the pointer
        // returns to 700, inside 540 to 740, so the press still clicks.
        frame();
        up(screen(p.up));
        frame();
        EXPECT_EQ(!recorder.log.empty(), p.clicks) << p.name;
    }
}

TEST_F(UiRouting, HeldButtonShowsPressedOnlyWhileThePointerIsOnIt) {
    SceneObject c = canvas("Canvas");
    SceneObject play = button("Play", c, {640, 360});
    t.startScene();
    down(screen({640, 360}));
    frame();
    EXPECT_TRUE(input.ui().isPressed(play));
    move(screen({1000, 360}));
    frame();
    EXPECT_FALSE(input.ui().isPressed(play));
    move(screen({640, 360}));
    frame();
    // The press survived the trip off the button: coming back shows it again without a new down.
    EXPECT_EQ(input.pressedButtons(), std::vector<SceneObject>{play});
    up(screen({640, 360}));
    frame();
    EXPECT_TRUE(input.pressedButtons().empty());
}

TEST_F(UiRouting, RoutingSwitchedOffDropsHeldPressesAndIgnoresNewOnes) {
    SceneObject c = canvas("Canvas");
    button("Play", c, {640, 360});
    t.startScene();
    down(screen({640, 360}));
    frame();
    // Drops the press between down and up, so the release that follows has nothing to click.
    input.setPointerRouting(false);
    up(screen({640, 360}));
    frame();
    click(screen({640, 360}));
    frame();
    EXPECT_TRUE(recorder.log.empty());

    input.setPointerRouting(true);
    click(screen({640, 360}));
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Play"}));
}

TEST_F(UiRouting, ButtonsFollowTheCanvasScaleOnALargerScreen) {
    SceneObject c = canvas("Canvas");
    SceneObject corner = button("Corner", c, {0, 0}, {200, 200});
    corner.components()->rect = RectData{{1, 1}, {1, 1}, {1, 1}, {}, {200, 200}};
    t.startScene();
    t.engine.setViewport({2560, 1440});
    // Twice the reference size: the top-right 200x200 becomes 400x400 pixels.
    click({2560 - 390, 390});
    frame();
    // 410 pixels from the right edge is 10 outside the scaled button, so this click adds nothing
    // to the log.
    click({2560 - 410, 390});
    frame();
    EXPECT_EQ(recorder.log, (Log{"press Corner"}));
}

// Starts the scene in the constructor, so a test begins with a live slider at 15.
struct SliderDrag : ::testing::Test, InputWorld {
    SliderDrag() {
        SceneObject c = canvas("Canvas");
        // 400 wide, from x 440 to 840, value 10 to 30.
        slider = rect("Volume", c, {640, 360}, {400, 40});
        slider.components()->slider = SliderData{10, 30, 15, {Binding{controller, "Slide", {}, {}}}};
        t.startScene();
    }
    SceneObject slider;
};

TEST_F(SliderDrag, PointerAcrossTheSliderSetsItsValueWithinRange) {
    struct Row {
        float x;
        float value;
    };
    // The value is 10 + (x - 440) / 400 * 20, so 540 gives 15; 1200 and 100 lie past the ends and
    // are held at 30 and 10.
    const Row rows[] = {{640, 20}, {440, 10}, {540, 15}, {840, 30}, {1200, 30}, {100, 10}, {740, 25}};
    down(screen({640, 360}));
    frame();
    for (const Row& r : rows) {
        move(screen({r.x, 380}));
        frame();
        EXPECT_FLOAT_EQ(Slider(slider).value(), r.value) << "x " << r.x;
        EXPECT_FLOAT_EQ(recorder.slides.back(), r.value) << "x " << r.x;
    }
}

TEST_F(SliderDrag, ManyMovesInOneFrameReportTheLastValueOnce) {
    // On their own these three positions would give 10, 13 and 25.
    down(screen({440, 360}));
    move(screen({500, 360}));
    move(screen({740, 360}));
    frame();
    EXPECT_EQ(recorder.slides, (std::vector<float>{25}));
    // Holding still changes nothing and calls nobody.
    move(screen({740, 360}));
    frame();
    EXPECT_EQ(recorder.slides.size(), 1u);
}

TEST_F(SliderDrag, BarTheGameFillsIgnoresThePointer) {
    // If the slider took the pointer, the positions below would set 28 and then 23.
    slider.components()->slider->interactable = false;
    down(screen({800, 360}));
    move(screen({700, 360}));
    frame();
    // No drag starts: nothing is queued for the engine to refuse.
    EXPECT_FALSE(input.ui().owns(kMousePointer));
    EXPECT_FLOAT_EQ(Slider(slider).value(), 15);
    EXPECT_TRUE(recorder.slides.empty());
}

TEST_F(SliderDrag, DragContinuesOffTheSliderAndStopsOnRelease) {
    down(screen({640, 360}));
    // y 600 is well off the 40 high bar, yet x still counts: 10 + 360 / 400 * 20 is 28.
    move(screen({800, 600}));
    frame();
    EXPECT_FLOAT_EQ(Slider(slider).value(), 28);
    up(screen({800, 600}));
    // Would set the value to 10 if the drag were still on.
    move(screen({440, 600}));
    frame();
    EXPECT_FLOAT_EQ(Slider(slider).value(), 28);
    EXPECT_EQ(recorder.slides, (std::vector<float>{28}));
}

}  // namespace
}  // namespace furrow
