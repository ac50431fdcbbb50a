// A touch screen on a real (offscreen) window, through SDL's finger events as a touch screen or
// the browser sends them: every menu button takes a finger, one finger steers (buttons or the
// wheel) while another holds a pedal, and a third taps the pause button meanwhile.
#include <SDL.h>

#include <cmath>

#include "app/scenario/scenario_checks.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"
#include "window_fixture.hpp"

namespace furrow {
namespace {

struct WindowTouch : test::WindowTest {
    // Screen pixels of the window's drawable, as SDL hands them over: normalised to it.
    void finger(Uint32 type, SDL_FingerID id, Vec2 at) {
        const Vec2 screen = view->window().drawableSize();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / screen.x;
        e.tfinger.y = at.y / screen.y;
        e.tfinger.windowID = view->window().id();
        SDL_PushEvent(&e);
    }
    void press(SDL_FingerID id, Vec2 at) { finger(SDL_FINGERDOWN, id, at); }
    void slide(SDL_FingerID id, Vec2 at) { finger(SDL_FINGERMOTION, id, at); }
    void lift(SDL_FingerID id, Vec2 at) { finger(SDL_FINGERUP, id, at); }
    void tap(Vec2 at, SDL_FingerID id = 9) {
        press(id, at);
        seconds(1.0 / 60);
        lift(id, at);
        seconds(1.0 / 60);
    }

    // The middle of the first active, pressable button bound to `handler` as drawn now.
    Vec2 button(std::string_view handler, const std::optional<std::string>& arg = std::nullopt) {
        World& world = engine().world();
        UiLayout layout;
        layout.build(world, engine().viewport());
        for (const SceneObject& o :
             findBound(world, BindingRef{{}, std::string(handler), arg}, ControlKind::Button).active) {
            const UiNode* node = layout.find(o.id());
            if (node == nullptr || !Button(o).interactable()) continue;
            const auto c = node->corners();
            return (c[0] + c[2]) * 0.5f;
        }
        ADD_FAILURE() << "no button bound to " << handler << " on screen";
        return {};
    }
    void tapButton(std::string_view handler, const std::optional<std::string>& arg = std::nullopt) {
        tap(button(handler, arg));
    }
    Vec2 control(DriveControl k) {
        for (const DriveControlView& b : input->sdl().player().drivingControlsLayout().buttons)
            if (b.control == k) return (b.min + b.max) * 0.5f;
        ADD_FAILURE() << "no such driving control on screen";
        return {};
    }
    [[nodiscard]] float speed() {
        const RaycastVehicle* v = raycastVehicleOf(engine().world(), session->driver().drivenVehicle());
        return v != nullptr ? v->forwardSpeed() : 0.0f;
    }
    [[nodiscard]] std::string counter() {
        return UiText(engine().world().handle(engine().world().find("CheckText"))).text();
    }
};

TEST_F(WindowTouch, TapsTakeTheMenuIntoAMissionAndCloseItsAdvert) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    tapButton("ActiveSetting");
    tapButton("CarControl", "1");
    EXPECT_EQ(engine().steeringInputMode(), SteeringInputMode::TouchButtons);
    tapButton("Off_Setting");
    tapButton("ActiveLevelFromMain");
    tapButton("setlevel", "0");
    // The interstitial on the way in closes with a tap on its close button, and only there.
    for (int i = 0; i < 240 && !session->ads().fullScreenAdUp(); ++i) seconds(1.0 / 60);
    ASSERT_TRUE(session->ads().fullScreenAdUp());
    const Vec2 screen = view->window().drawableSize();
    tap({4, screen.y - 4});
    EXPECT_TRUE(session->ads().fullScreenAdUp());
    const FullScreenAdLayout l = fullScreenAdLayout(FullScreenAd::Kind::Interstitial, screen);
    tap((l.close.min + l.close.max) * 0.5f);
    EXPECT_FALSE(session->ads().fullScreenAdUp());
    for (int i = 0; i < 240 && engine().currentScene() != "NewGame"; ++i) seconds(1.0 / 60);
    ASSERT_EQ(engine().currentScene(), "NewGame");
    seconds(0.1);
    tapButton("InstExit");
    seconds(0.1);
    EXPECT_FLOAT_EQ(engine().timeScale(), 1.0f);
    EXPECT_TRUE(input->sdl().player().drivingControlsLayout().visible);
}

TEST_F(WindowTouch, EveryButtonOfTheMenuTheSettingsAndTheLevelMapTakesAFinger) {
    seconds(2.5);
    ASSERT_EQ(engine().currentScene(), "main");
    const Vec2 screen = view->window().drawableSize();
    int buttons = 0;
    // Each button on screen shows pressed under a finger at its middle, which then slides off
    // the screen and lifts there, so that nothing is clicked.
    const auto fingerOnEach = [&](const char* panel) {
        World& world = engine().world();
        UiLayout layout;
        layout.build(world, engine().viewport());
        for (const UiNode& node : layout.nodes()) {
            const SceneObject o = world.handle(node.id);
            const Components* c = o.components();
            if (c == nullptr || !c->button || !c->button->interactable) continue;
            const auto corners = node.corners();
            const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
            if (middle.x < 0 || middle.y < 0 || middle.x > screen.x || middle.y > screen.y) continue;
            press(1, middle);
            seconds(1.0 / 60);
            const std::vector<SceneObject> held = input->sdl().player().pressedButtons();
            EXPECT_TRUE(held.size() == 1 && held[0] == o) << panel << ": " << world.name(node.id);
            slide(1, {-20, -20});
            lift(1, {-20, -20});
            seconds(1.0 / 60);
            ++buttons;
        }
    };
    fingerOnEach("menu");
    tapButton("ActiveSetting");
    fingerOnEach("settings");
    tapButton("Off_Setting");
    tapButton("ActiveLevelFromMain");
    fingerOnEach("level map");
    EXPECT_EQ(engine().currentScene(), "main") << "a finger slid off a button clicked it";
    EXPECT_GT(buttons, 15);
}

TEST_F(WindowTouch, OneFingerSteersWhileAnotherHoldsThePedalAndAThirdPauses) {
    intoMission();
    engine().setSteeringInputMode(SteeringInputMode::TouchButtons);
    seconds(1.0 / 60);
    ASSERT_EQ(counter(), "0 / 3");
    const Vec2 pedal = control(DriveControl::Accelerate);
    press(1, pedal);
    seconds(1.0);
    EXPECT_EQ(engine().input().drive.throttle, 1.0f);
    EXPECT_GT(speed(), 2.0f);

    // Steering by the mission's lead with the other finger, pressed, slid between the buttons
    // and lifted, through two checkpoints (the second is off to the side); the pedal stays held
    // all the way.
    const auto side = [](int direction) { return direction > 0 ? DriveControl::Right : DriveControl::Left; };
    int steering = 0;
    bool steeredWhileDriving = false;
    for (int f = 0; f < 60 * 40 && counter() != "2 / 3"; ++f) {
        const std::optional<VehicleDriver::Heading> h = session->driver().heading();
        ASSERT_TRUE(h);
        const int want = std::abs(h->bearing) < 0.08f ? 0 : (h->bearing > 0 ? 1 : -1);
        if (want != steering) {
            if (want == 0)
                lift(2, control(side(steering)));
            else if (steering != 0)
                slide(2, control(side(want)));
            else
                press(2, control(side(want)));
            steering = want;
        }
        seconds(1.0 / 60);
        const DriveInput drive = engine().input().drive;
        ASSERT_EQ(drive.throttle, 1.0f) << "the pedal finger let go after " << f << " frames";
        ASSERT_EQ(drive.steer, static_cast<float>(steering));
        steeredWhileDriving = steeredWhileDriving || steering != 0;
    }
    EXPECT_EQ(counter(), "2 / 3");
    EXPECT_TRUE(steeredWhileDriving);
    if (steering != 0) lift(2, control(side(steering)));
    press(2, control(DriveControl::Right));
    seconds(0.2);
    ASSERT_EQ(engine().input().drive.steer, 1.0f);

    // A third finger taps the pause button while both are down: the mission pauses.
    tapButton("PGame");
    EXPECT_TRUE(paused());
    lift(2, control(DriveControl::Right));
    lift(1, pedal);
    seconds(0.1);
    EXPECT_EQ(engine().input().drive.throttle, 0.0f);
    EXPECT_EQ(engine().input().drive.steer, 0.0f);
}

TEST_F(WindowTouch, TheWheelTurnsUnderOneFingerWhileAnotherHoldsThePedal) {
    intoMission();
    engine().setSteeringInputMode(SteeringInputMode::SteeringWheel);
    seconds(1.0 / 60);
    const DrivingControlsLayout controls = input->sdl().player().drivingControlsLayout();
    ASSERT_TRUE(controls.hasWheel);
    press(1, control(DriveControl::Accelerate));
    // A quarter turn clockwise along the rim, in small steps as a finger moves.
    const Vec2 hub = controls.wheelCentre;
    const float r = controls.wheelRadius * 0.8f;
    const auto onRim = [&](float degrees) {
        const float a = (degrees - 90.0f) * kDegToRad;  // from the top, clockwise on screen
        return Vec2{hub.x + r * std::cos(a), hub.y + r * std::sin(a)};
    };
    press(2, onRim(0));
    for (int d = 10; d <= 90; d += 10) {
        slide(2, onRim(static_cast<float>(d)));
        seconds(1.0 / 60);
    }
    EXPECT_EQ(engine().input().drive.throttle, 1.0f);
    EXPECT_NEAR(engine().input().drive.steer, 90.0f / DrivingControls::kMaxWheelDegrees, 0.01f);
    // Let go, the wheel springs back while the pedal stays held.
    lift(2, onRim(90));
    seconds(0.5);
    EXPECT_EQ(engine().input().drive.steer, 0.0f);
    EXPECT_EQ(engine().input().drive.throttle, 1.0f);
    lift(1, control(DriveControl::Accelerate));
}

}  // namespace
}  // namespace furrow
