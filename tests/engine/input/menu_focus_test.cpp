// The keys' and controller's menu focus on a small canvas: where it starts, where each direction
// takes it, what it may rest on, and what pressing it does.
#include <gtest/gtest.h>

#include "engine/input/keyboard_drive.hpp"
#include "input_fixture.hpp"

namespace furrow {
namespace {

using test::InputWorld;
using Log = std::vector<std::string>;

TEST(PadDrive, TriggersAccelerateAndBrakeTheStickSteersPastItsDeadZone) {
    struct Row {
        const char* name;
        PadState pad;
        DriveInput drive;
    };
    // Steering is scaled from the edge of the dead zone, so it starts at 0 there and still reaches
    // 1 at full travel. With a dead zone of 0.2, for example, half travel would give 0.3 / 0.8 =
    // 0.375.
    const float past = (0.5f - kStickDeadZone) / (1.0f - kStickDeadZone);
    // A pad row holds stick, left trigger, right trigger and face button; a drive row holds
    // throttle, steer, brake and handbrake. Throttle is right trigger minus left, so 1.0 and 0.25
    // give 0.75. The face button fills brake and leaves the throttle as it was.
    const Row rows[] = {
        {"at rest", {}, {}},
        {"stick inside the dead zone", {kStickDeadZone * 0.9f, 0, 0, false}, {}},
        {"half right", {0.5f, 0, 0, false}, {0, past, 0, false}},
        {"half left", {-0.5f, 0, 0, false}, {0, -past, 0, false}},
        {"full left", {-1.0f, 0, 0, false}, {0, -1, 0, false}},
        {"right trigger", {0, 0, 0.6f, false}, {0.6f, 0, 0, false}},
        {"left trigger brakes and reverses", {0, 1.0f, 0, false}, {-1, 0, 0, false}},
        {"both triggers", {0, 0.25f, 1.0f, false}, {0.75f, 0, 0, false}},
        {"face button brakes", {0, 0, 0.5f, true}, {0.5f, 0, 1, false}},
    };
    for (const Row& r : rows) {
        const DriveInput d = driveFromPad(r.pad);
        EXPECT_FLOAT_EQ(d.throttle, r.drive.throttle) << r.name;
        EXPECT_FLOAT_EQ(d.steer, r.drive.steer) << r.name;
        EXPECT_FLOAT_EQ(d.brake, r.drive.brake) << r.name;
    }
}

// Three buttons in a row and one under the middle one, the way a menu lays them out.
struct Focus : ::testing::Test, InputWorld {
    // Positions have y up, so Below at 200 lies under the row at 460. From Left it is 220 across
    // and 260 down, from Right 380 across and 260 down, which is why Down reaches it from Left but
    // not from Right.
    Focus() {
        menu = canvas("Menu");
        left = button("Left", menu, {340, 460});
        middle = button("Middle", menu, {640, 460});
        right = button("Right", menu, {940, 460});
        below = button("Below", menu, {560, 200});
    }
    // One call is one frame. The feed empties its frame after applying it, so a key does not
    // repeat in the next one.
    void keys(std::initializer_list<NavKey> k) {
        feed.next.nav = k;
        frame();
    }
    ObjectId focus() { return t.engine.input().focus; }

    SceneObject menu, left, middle, right, below;
};

TEST_F(Focus, ShowsOnlyOnceAKeyIsUsedAndStartsOnTheFirstButton) {
    t.startScene();
    frame();
    EXPECT_EQ(focus(), ObjectId{}) << "no ring for a player using the mouse";
    keys({NavKey::Down});
    EXPECT_EQ(focus(), left.id()) << "the first key shows the focus where it starts";
}

TEST_F(Focus, EachDirectionGoesToTheNearestButtonThatWay) {
    t.startScene();
    // This key is spent on showing the focus on Left, so the first Right in the table goes to
    // Middle.
    keys({NavKey::Right});
    struct Step {
        NavKey key;
        SceneObject to;
    };
    // Nothing further that way: the focus stays. A button more to the side than that way is not
    // reached either (right to below).
    const Step steps[] = {
        {NavKey::Right, middle}, {NavKey::Right, right}, {NavKey::Right, right}, {NavKey::Down, right},
        {NavKey::Left, middle},  {NavKey::Down, below},  {NavKey::Up, middle},   {NavKey::Left, left},
        {NavKey::Up, left},      {NavKey::Down, below},
    };
    // Each step starts where the one before it ended, so the order of the table matters.
    for (const Step& s : steps) {
        keys({s.key});
        EXPECT_EQ(focus(), s.to.id()) << "to " << s.to.name();
    }
}

TEST_F(Focus, PressClicksTheFocusedButtonInTheSameFrame) {
    t.startScene();
    keys({NavKey::Right});
    // Keys are taken in order within the frame: Right moves the focus to Middle, then Press clicks
    // it there.
    keys({NavKey::Right, NavKey::Press});
    EXPECT_EQ(recorder.log, (Log{"press Middle"}));
}

TEST_F(Focus, SkipsButtonsThatCannotBePressedOrAreCovered) {
    Button(middle).setInteractable(false);
    // The cover has an image but no button. It is added to the canvas after Right, and its 300x200
    // hides all of Right's 200x100.
    SceneObject cover = rect("Cover", menu, {940, 460}, {300, 200});
    cover.components()->image = ImageData{{0, 0, 0, 1}, {}};
    t.startScene();
    keys({NavKey::Right});
    keys({NavKey::Right});
    EXPECT_EQ(focus(), left.id()) << "middle is switched off and right lies under a cover";
    keys({NavKey::Down});
    EXPECT_EQ(focus(), below.id());
}

TEST_F(Focus, APressOfThePointerHidesTheRing) {
    t.startScene();
    keys({NavKey::Right});
    ASSERT_NE(focus(), ObjectId{});
    // There is no button in this corner: the pointer's press hides the ring whatever it lands on.
    click(screen({20, 20}));
    frame();
    EXPECT_EQ(focus(), ObjectId{});
}

TEST_F(Focus, APanelThatOpensTakesTheFocusToItsFirstButton) {
    // The call has to be qualified, because the new variable named panel already hides the member
    // function in its own initialiser. The panel starts inactive, so the first key still finds
    // Left.
    SceneObject panel = InputWorld::panel("Panel", menu, false);
    SceneObject ok = button("Ok", panel, {640, 360});
    t.startScene();
    keys({NavKey::Right});
    panel.setActive(true);
    frame();
    EXPECT_EQ(focus(), ok.id()) << "the buttons behind the panel are out of reach";
    panel.setActive(false);
    frame();
    EXPECT_EQ(focus(), left.id());
}

TEST_F(Focus, WhileDrivingOnlyAPanelOverTheMiddleLendsItsButtons) {
    // The canvas with this name is what makes it a driving scene, and sort order -1 puts it below
    // the menu.
    canvas(std::string(PlayerInput::kDriveCanvasName), -1);
    SceneObject pausePanel = InputWorld::panel("Paused", menu, false);
    SceneObject resume = button("Resume", pausePanel, {640, 360});
    t.startScene();
    keys({NavKey::Right, NavKey::Press});
    EXPECT_EQ(focus(), ObjectId{}) << "the arrows drive; the buttons round the edge are not a menu";
    EXPECT_FALSE(input.focus().menuUp());
    EXPECT_TRUE(recorder.log.empty());

    pausePanel.setActive(true);
    // With the panel up the same keys work the menu again. Resume is the only button within reach,
    // so the focus lands there whichever arrow is used.
    keys({NavKey::Left});
    EXPECT_EQ(focus(), resume.id());
    keys({NavKey::Press});
    EXPECT_EQ(recorder.log, (Log{"press Resume"}));
}

}  // namespace
}  // namespace furrow
