/*
 * Checks the step from SDL events to the engine's own input. Hand-built events go into translate,
 * gather in pending(), and reach the engine when apply runs for the frame. Held keys carry over
 * from one apply to the next, while app keys and the resize flag last for one. One test posts to
 * SDL's real queue instead and lets an engine frame fetch the events, and the free functions for
 * presence and accelerometer tilt are checked against tables.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/input/sdl_input.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Starts from a zeroed event, so fields a test does not set have a known value. A which of 0
// stands for an ordinary mouse, and SDL_TOUCH_MOUSEID for mouse events SDL makes out of touches.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Positions are in window coordinates, which the edge still has to scale to drawable pixels.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's, so they are scaled
// by the drawable size alone.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so keys have to be recognised by their place on the keyboard.
// The repeat flag marks the further key-downs sent while a key stays held.
SDL_Event key(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

struct SdlEdge : ::testing::Test {
    // The drawable is twice the window in each direction, as on a high-density screen, so a
    // mistake between the two sizes shows up in the positions.
    SdlEdge() { sdl.setSizes({640, 360}, {1280, 720}); }
    const std::vector<PointerEvent>& events() const { return sdl.pending().pointers; }
    // Hands over what has gathered as one frame's worth of input. The engine's own frame does not
    // run in this fixture's tests.
    void apply() { sdl.apply(t.engine, test::TestWorld::kFrame); }

    test::TestWorld t;
    SdlInput sdl;
};

TEST_F(SdlEdge, MouseIsOnePointerInDrawablePixels) {
    sdl.translate(mouseMotion(10, 20));
    sdl.translate(mouseButton(true, 100, 50));
    sdl.translate(mouseButton(false, 101, 51));
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[0].phase, PointerPhase::Move);
    EXPECT_EQ(events()[1].phase, PointerPhase::Down);
    // Window (100, 50) doubles to (200, 100) in the drawable.
    EXPECT_EQ(events()[1].position, (Vec2{200, 100}));
    EXPECT_EQ(events()[2].phase, PointerPhase::Up);
    EXPECT_EQ(events()[2].id, kMousePointer);
}

TEST_F(SdlEdge, FingersAreSeparatePointersAndNothingCountsTwice) {
    sdl.translate(finger(SDL_FINGERDOWN, 7, 100, 0.5f, 0.25f));
    sdl.translate(finger(SDL_FINGERDOWN, 7, 101, 0.1f, 0.9f));
    // What SDL makes of the same touches for mouse users, and of mouse clicks for touch users.
    sdl.translate(mouseButton(true, 320, 90, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    sdl.translate(mouseMotion(320, 90, SDL_TOUCH_MOUSEID));
    sdl.translate(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.2f));
    // A finger never seen going down.
    sdl.translate(finger(SDL_FINGERMOTION, 7, 555, 0.3f, 0.3f));
    sdl.translate(finger(SDL_FINGERUP, 7, 100, 0.5f, 0.3f));
    // Seven events went in and three come out: two fingers going down and the first one's release.
    ASSERT_EQ(events().size(), 3u);
    // 0.5 of 1280 is 640 and 0.25 of 720 is 180.
    EXPECT_EQ(events()[0].position, (Vec2{640, 180}));
    EXPECT_NE(events()[0].id, events()[1].id);
    EXPECT_NE(events()[0].id, kMousePointer);
    EXPECT_NE(events()[1].id, kMousePointer);
    EXPECT_EQ(events()[2].phase, PointerPhase::Up);
    // The release has to carry the id given out at the press, or that pointer would never end.
    EXPECT_EQ(events()[2].id, events()[0].id);
}

TEST_F(SdlEdge, ALostMouseReleaseCancelsTheOldPressBeforeTheNewOne) {
    sdl.translate(mouseButton(true, 10, 10));
    // A second press with no release between means the release was lost, so a Cancel ends the
    // first press before the new one begins. Of the two releases that follow, the second has
    // nothing left to end and adds no event.
    sdl.translate(mouseButton(true, 50, 50));
    sdl.translate(mouseButton(false, 50, 50));
    sdl.translate(mouseButton(false, 50, 50));
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[0].phase, PointerPhase::Down);
    EXPECT_EQ(events()[1].phase, PointerPhase::Cancel);
    EXPECT_EQ(events()[2].phase, PointerPhase::Down);
    EXPECT_EQ(events()[3].phase, PointerPhase::Up);
}

TEST_F(SdlEdge, ArrowsAndWasdDriveWhileHeldAndSpaceBrakes) {
    sdl.translate(key(true, SDL_SCANCODE_LEFT));
    sdl.translate(key(true, SDL_SCANCODE_W));
    apply();
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, -1);
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
    // Still held on the next frame, with no new events.
    apply();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);

    sdl.translate(key(false, SDL_SCANCODE_W));
    sdl.translate(key(true, SDL_SCANCODE_S));
    sdl.translate(key(true, SDL_SCANCODE_D));
    sdl.translate(key(true, SDL_SCANCODE_SPACE));
    // Left is still held, so D against it brings the steering to 0. S has taken over from W, and
    // space fills the brake without changing the throttle.
    apply();
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, 0);
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, -1);
    EXPECT_FLOAT_EQ(t.engine.input().drive.brake, 1);
}

TEST_F(SdlEdge, LosingFocusLetsGoOfKeysAndPresses) {
    sdl.translate(key(true, SDL_SCANCODE_UP));
    sdl.translate(mouseButton(true, 10, 10));
    sdl.translate(finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    // Each pointer still down gets its own Cancel. Keys have no such event, so their release shows
    // only in the throttle falling to 0 although no key-up came.
    sdl.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[2].phase, PointerPhase::Cancel);
    EXPECT_EQ(events()[3].phase, PointerPhase::Cancel);
    apply();
    EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 0);
    EXPECT_FALSE(t.engine.input().mouseHeld[0]);
}

TEST_F(SdlEdge, AppKeysAreReportedOncePerPressForOneFrame) {
    sdl.translate(key(true, SDL_SCANCODE_ESCAPE));
    // A repeat comes from a key that is still held, so it must not count as a second press of
    // Escape.
    sdl.translate(key(true, SDL_SCANCODE_ESCAPE, true));
    sdl.translate(key(true, SDL_SCANCODE_C));
    sdl.translate(key(true, SDL_SCANCODE_F12));
    apply();
    EXPECT_EQ(sdl.appKeys(), (std::vector<AppKey>{AppKey::Escape, AppKey::Camera, AppKey::F12}));
    EXPECT_TRUE(sdl.pressed(AppKey::Camera));
    EXPECT_FALSE(sdl.pressed(AppKey::F11));
    // The list covers one apply. With no new presses it empties, even though none of the keys has
    // been released.
    apply();
    EXPECT_TRUE(sdl.appKeys().empty());
}

TEST_F(SdlEdge, QuitAndResizeAreReported) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.translate(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    apply();
    EXPECT_TRUE(sdl.resized());
    EXPECT_FALSE(t.engine.quitRequested());
    sdl.translate(quit);
    apply();
    // The resize flag lasts for the one apply that followed the event.
    EXPECT_FALSE(sdl.resized());
    EXPECT_TRUE(t.engine.quitRequested());
}

TEST_F(SdlEdge, WithoutASensorTheSteeringKeysStandInForTiltAndTheMouseLeavesItAlone) {
    // A real sensor could give the tilt in place of the keys, and the result would then depend on
    // how the machine is being held.
    if (SDL_NumSensors() > 0) GTEST_SKIP() << "this machine has a sensor";
    t.engine.setSteeringInputMode(SteeringInputMode::GyroTilt);
    sdl.translate(key(true, SDL_SCANCODE_RIGHT));
    apply();
    EXPECT_FLOAT_EQ(sdl.player().drivingControlsLayout().tiltSteer, 1);
    sdl.translate(key(false, SDL_SCANCODE_RIGHT));
    sdl.translate(key(true, SDL_SCANCODE_A));
    apply();
    EXPECT_FLOAT_EQ(sdl.player().drivingControlsLayout().tiltSteer, -1);
    sdl.translate(key(false, SDL_SCANCODE_A));
    apply();
    EXPECT_FLOAT_EQ(sdl.player().drivingControlsLayout().tiltSteer, 0);
    // The mouse crosses to the pedals at the right edge and holds one: no steering from it.
    sdl.translate(mouseMotion(620, 300));
    // Window x 620 of 640 becomes 1240 of 1280 in the drawable.
    sdl.translate(mouseButton(true, 620, 300));
    apply();
    EXPECT_FLOAT_EQ(sdl.player().drivingControlsLayout().tiltSteer, 0);
    EXPECT_FLOAT_EQ(t.engine.input().drive.steer, 0);
}

TEST_F(SdlEdge, AReadingFromOutsideSdlTiltsTheSteeringInsteadOfTheKeys) {
    if (SDL_NumSensors() > 0) GTEST_SKIP() << "this machine has a sensor";
    t.engine.setSteeringInputMode(SteeringInputMode::GyroTilt);
    // A roll of 16 degrees is half steering: with 2 degrees of dead zone and full lock at 30, (16
    // - 2) / 28 = 0.5.
    const float g = 9.81f, roll = 16.0f * kDegToRad;
    // Landscape, turned clockwise, with the left key held: the device is what steers.
    sdl.setAccelerometerReading(
        AccelerometerReading{{g * std::cos(roll), g * std::sin(roll), 0}, ScreenOrientation::Landscape});
    sdl.translate(key(true, SDL_SCANCODE_LEFT));
    apply();
    // The held left key alone would give -1, so 0.5 shows that the reading takes its place and is
    // not added to it.
    EXPECT_NEAR(sdl.player().drivingControlsLayout().tiltSteer, 0.5f, 1e-4f);
    // The same turn with the device the other way up.
    sdl.setAccelerometerReading(
        AccelerometerReading{{-g * std::cos(roll), -g * std::sin(roll), 0}, ScreenOrientation::LandscapeFlipped});
    // Turning the device over negates both x and y, and the flipped orientation has to undo that,
    // or the same turn would read differently.
    apply();
    EXPECT_NEAR(sdl.player().drivingControlsLayout().tiltSteer, 0.5f, 1e-4f);
    // No reading any more: the key stands in again.
    sdl.setAccelerometerReading(std::nullopt);
    apply();
    EXPECT_FLOAT_EQ(sdl.player().drivingControlsLayout().tiltSteer, -1);
}

TEST(Presence, LeavingAndComingBackAreWhatTheWindowAndTheSystemSay) {
    // An empty presence means that the event says nothing about the player leaving or coming back.
    struct Row {
        Uint32 type;
        Uint8 window;
        std::optional<Presence> presence;
    };
    const Row rows[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, Presence::Left},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, Presence::Left},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, Presence::Left},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, Presence::Returned},
        // A browser's page hidden and shown again with no change of focus (a phone's screen
        // locked and unlocked) says so with these two alone.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, Presence::Returned},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, std::nullopt},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, std::nullopt},
        {SDL_APP_WILLENTERBACKGROUND, 0, Presence::Left},
        {SDL_APP_DIDENTERBACKGROUND, 0, Presence::Left},
        {SDL_APP_DIDENTERFOREGROUND, 0, Presence::Returned},
        {SDL_KEYDOWN, 0, std::nullopt},
    };
    for (const Row& r : rows) {
        SDL_Event e{};
        e.type = r.type;
        // Rows that are not window events leave this at 0, as their type alone decides.
        e.window.event = r.window;
        // The cast makes the Uint8 print as a number instead of a character.
        EXPECT_EQ(presenceChange(e), r.presence) << "event " << r.type << "/" << int(r.window);
    }
}

TEST(SdlQueue, EventsPostedToSdlReachTheEngineInItsFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        // The inner block destroys the engine and the SDL edge before the event subsystem is shut
        // down below.
        test::TestWorld t;
        SdlInput sdl;
        t.engine.addSystem(sdl);
        SDL_Event up = key(true, SDL_SCANCODE_UP);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // SDL copies the event into its queue and returns 1 on success, so a local variable will
        // do.
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        ASSERT_EQ(SDL_PushEvent(&quit), 1);
        // No translate or apply is called here: as an added system, the edge has to fetch both
        // events and hand them over within this frame.
        t.frame();
        EXPECT_FLOAT_EQ(t.engine.input().drive.throttle, 1);
        EXPECT_TRUE(t.engine.quitRequested());
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(Accelerometer, RollIsTheTurnInTheScreenPlaneWhateverThePitch) {
    constexpr float g = 9.81f;
    // Builds the gravity a resting device would measure. Roll moves part of it to y, and pitch
    // splits the rest between x and z, so the length stays g whatever the two angles are.
    const auto reading = [&](float rollDeg, float pitchDeg) {
        const float r = rollDeg * kDegToRad, p = pitchDeg * kDegToRad;
        // Landscape, top edge to the left: the screen's up is the device's +x, its left +y.
        return Vec3{g * std::cos(r) * std::cos(p), g * std::sin(r), g * std::cos(r) * std::sin(p)};
    };
    struct Row {
        float roll;
        float pitch;
    };
    for (const Row r : {Row{0, 0}, Row{20, 0}, Row{-35, 0}, Row{20, 60}, Row{-10, -40}}) {
        const Vec3 a = reading(r.roll, r.pitch);
        // The pitch must not leak into the roll. At roll 20 and pitch 60, y is about 3.36 and x
        // about 4.61, and those two alone would give 36 degrees; to get 20 the part in z has to
        // count as well.
        EXPECT_NEAR(tiltFromAccelerometer(a, ScreenOrientation::Landscape), r.roll, 1e-3f) << r.roll << "/" << r.pitch;
        // Turned the other way up, the same turn of the wrists reads the same.
        EXPECT_NEAR(tiltFromAccelerometer({-a.x, -a.y, a.z}, ScreenOrientation::LandscapeFlipped), r.roll, 1e-3f);
    }
}

}  // namespace
}  // namespace furrow
