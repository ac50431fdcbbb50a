// A game controller on a real (offscreen) window, through SDL's virtual joystick: from the menu
// into a mission with the D-pad and A, driving with the stick, triggers and X, Start to pause.
#include <SDL.h>

#include <cmath>

#include "engine/vehicle/raycast_vehicle.hpp"
#include "virtual_pad.hpp"
#include "window_fixture.hpp"

namespace furrow {
namespace {

constexpr Sint16 kReleased = test::VirtualPad::kReleased;

struct WindowGamepad : test::WindowTest {
    void SetUp() override {
        // The offscreen window never has the keyboard focus, without which SDL holds pad events back.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowTest::SetUp();
    }
    void TearDown() override {
        if (pad.plugged()) pad.unplug();
        WindowTest::TearDown();
    }

    void plug() {
        pad.plug();
        seconds(1.0 / 60);
        ASSERT_EQ(input->sdl().controllers(), 1);
    }
    void unplug() { pad.unplug(); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { pad.axis(a, value); }
    void hold(SDL_GameControllerButton b, bool down) { pad.button(b, down); }
    void tap(SDL_GameControllerButton b) {
        hold(b, true);
        seconds(1.0 / 60);
        hold(b, false);
        seconds(1.0 / 60);
    }
    [[nodiscard]] std::string focused() { return engine().world().name(engine().input().focus); }
    [[nodiscard]] float speed() {
        const RaycastVehicle* v = raycastVehicleOf(engine().world(), session->driver().drivenVehicle());
        return v != nullptr ? v->forwardSpeed() : 0.0f;
    }

    test::VirtualPad pad;
};

TEST_F(WindowGamepad, FromTheMenuIntoAMissionDrivingAndPausingWithThePadAlone) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    plug();

    // The first press shows the focus on the menu's first button; right is the level map.
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "PlayButton");
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focused(), "LevelsButton");
    tap(SDL_CONTROLLER_BUTTON_A);
    // The level map's first mission takes the focus.
    EXPECT_EQ(focused(), "b[0]");
    tap(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 300 && engine().currentScene() != "NewGame"; ++i) {
        // B closes the interstitial on the way in, as Esc does.
        if (session->ads().fullScreenAdUp())
            tap(SDL_CONTROLLER_BUTTON_B);
        else
            seconds(1.0 / 60);
    }
    ASSERT_EQ(engine().currentScene(), "NewGame");
    seconds(0.2);

    // The instructions are a panel over the middle: its START button takes the focus.
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "StartButton");
    tap(SDL_CONTROLLER_BUTTON_A);
    seconds(0.1);
    EXPECT_EQ(engine().input().focus, ObjectId{}) << "no ring while driving";

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    seconds(2.0);
    EXPECT_FLOAT_EQ(engine().input().drive.throttle, 1.0f);
    const float cruising = speed();
    EXPECT_GT(cruising, 2.0f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    seconds(1.0 / 60);
    EXPECT_FLOAT_EQ(engine().input().drive.steer, 1.0f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
    hold(SDL_CONTROLLER_BUTTON_X, true);
    seconds(1.0);
    EXPECT_FLOAT_EQ(engine().input().drive.brake, 1.0f);
    EXPECT_LT(speed(), cruising * 0.5f);
    hold(SDL_CONTROLLER_BUTTON_X, false);

    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(paused());
    // The pause button's own advert comes up over the panel; B closes it.
    seconds(0.2);
    if (session->ads().fullScreenAdUp()) tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_FALSE(session->ads().fullScreenAdUp());
    EXPECT_EQ(focused(), "ResumeButton") << "the pause panel took the focus the pad had shown";
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(paused());
}

TEST_F(WindowGamepad, UnpluggingThePadInAMissionPausesIt) {
    intoMission();
    plug();
    seconds(0.2);
    ASSERT_FALSE(paused());
    const int before = advertRequests();
    unplug();
    seconds(0.2);
    EXPECT_TRUE(paused());
    EXPECT_EQ(advertRequests(), before);
}

}  // namespace
}  // namespace furrow
