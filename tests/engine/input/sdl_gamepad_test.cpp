// Game controllers at the SDL edge, through SDL's virtual joystick: plugged in and out while the
// game runs, driving, the menu keys, and the rumble that reaches the pad.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/sdl_input.hpp"
#include "test_world.hpp"
#include "virtual_pad.hpp"

namespace furrow {
namespace {

class PauseListener : public Behaviour {
public:
    std::string_view className() const override { return "PauseListener"; }
    void onPauseRequest() override { ++asked; }
    int asked = 0;
};

constexpr Sint16 kReleased = test::VirtualPad::kReleased;

struct Gamepad : ::testing::Test {
    Gamepad() : listener(t.add<PauseListener>(t.create("Listener"))) {
        t.startScene();
        t.frame();
    }

    void plug() { pad.plug(); }
    void unplug() { pad.unplug(); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { pad.axis(a, value); }
    void button(SDL_GameControllerButton b, bool down) { pad.button(b, down); }
    // One frame of the game with SDL polled by the edge itself.
    void frame() {
        sdl.beginFrame(t.engine, test::TestWorld::kFrame);
        t.frame();
    }
    const DriveInput& drive() { return t.engine.input().drive; }

    test::TestWorld t;
    PauseListener& listener;
    SdlInput sdl;
    test::VirtualPad pad;
    std::vector<std::pair<Uint16, Uint16>>& rumbles = pad.rumbles;
};

TEST_F(Gamepad, APadPluggedInWhileTheGameRunsDrivesAtOnce) {
    frame();
    ASSERT_EQ(sdl.controllers(), 0);
    plug();
    frame();
    EXPECT_EQ(sdl.controllers(), 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    frame();
    EXPECT_FLOAT_EQ(drive().throttle, 1.0f);
    EXPECT_FLOAT_EQ(drive().steer, -1.0f);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // a stick resting a little off centre
    button(SDL_CONTROLLER_BUTTON_X, true);
    frame();
    EXPECT_FLOAT_EQ(drive().throttle, -1.0f);
    EXPECT_FLOAT_EQ(drive().steer, 0.0f);
    EXPECT_FLOAT_EQ(drive().brake, 1.0f);
}

TEST_F(Gamepad, TheDpadAndFaceButtonsAreTheMenusKeysAndStartPauses) {
    plug();
    frame();
    // Each press is read as it goes down, so a press and its release in one frame still count.
    for (const auto b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A,
                         SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}) {
        button(b, true);
        SDL_PumpEvents();
        button(b, false);
        SDL_PumpEvents();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) sdl.translate(e);
    EXPECT_EQ(sdl.pending().nav, (std::vector<NavKey>{NavKey::Down, NavKey::Right, NavKey::Press}));
    EXPECT_EQ(sdl.pending().appKeys, (std::vector<AppKey>{AppKey::Back, AppKey::Pause}));
}

TEST_F(Gamepad, UnpluggingThePadAsksTheGameToPause) {
    plug();
    frame();
    ASSERT_EQ(sdl.controllers(), 1);
    EXPECT_EQ(listener.asked, 0);
    unplug();
    frame();
    EXPECT_EQ(sdl.controllers(), 0);
    EXPECT_EQ(listener.asked, 1);
    frame();
    EXPECT_EQ(listener.asked, 1) << "asked once, not for as long as no pad is there";
}

TEST_F(Gamepad, RumbleIsMildAndReachesEveryPadThatHasIt) {
    plug();
    frame();
    sdl.rumble(0.5f, 100);
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_NEAR(rumbles[0].first, 32767, 2);
    EXPECT_LT(rumbles[0].second, rumbles[0].first);
    sdl.rumble(3.0f, 100);
    EXPECT_EQ(rumbles.back().first, 65535) << "strength is capped";
}

}  // namespace
}  // namespace furrow
