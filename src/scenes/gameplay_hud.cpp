#include "hud/active_text.hpp"
#include "hud/hand_on_of.hpp"
#include "hud/hide_on_show.hpp"
#include "hud/pause_game.hpp"
#include "hud/steering_faces.hpp"
#include "hud/time_limit_text.hpp"
#include "hud/type_on_show.hpp"
#include "scenes/gameplay_parts.hpp"

namespace furrow::gameplay {

namespace {

// A title typed letter by letter in `colour` ("Red", "Green" or "Yellow") whenever it is shown,
// quickly enough to be whole before a result panel freezes the game a second later.
void typed(Builder& b, SceneObject title, std::string colour) {
    auto& text = b.world.addBehaviour<ActiveText>(title);
    text.textArea = UiText(title);
    text.strings = {UiText(title).text()};
    text.font = {Font{"DejaVuSans-Bold"}};
    text.speed = 0.03f;
    auto& request = b.world.addBehaviour<TypeOnShow>(title);
    request.textArea = UiText(title);
    request.color = std::move(colour);
}

SceneObject buildCompletePanel(Builder& b, Hud& out, SceneObject pauseMenu) {
    UiBuilder& ui = b.ui;
    SceneObject panel = ui.panel("LevelCompletePanel", out.panels, colours::Panel, false);
    // Everything above the large advert that comes up at the bottom right.
    typed(b, ui.text("CompleteTitle", panel, {{0.5f, 0.5f}, {0, 250}, {900, 90}}, "MISSION COMPLETE", 64), "Green");
    out.nextBtn = ui.button("NextBtn", panel, {{0.5f, 0.5f}, {0, 130}, {320, 88}}, "NEXT", bindTo(pauseMenu, "NextAd"),
                            colours::Green);
    ui.button("RestartButton", panel, {{0.5f, 0.5f}, {-170, 20}, {300, kFinger}}, "RESTART",
              bindTo(pauseMenu, "Reload"));
    ui.button("HomeButton", panel, {{0.5f, 0.5f}, {170, 20}, {300, kFinger}}, "MENU", bindTo(pauseMenu, "Home"));
    return panel;
}

SceneObject buildFailPanel(Builder& b, Hud& out, SceneObject pauseMenu) {
    UiBuilder& ui = b.ui;
    SceneObject panel =
        ui.panel(b.cargo ? "LevelFailPanel" : "GameOverPanel", out.panels, Color{0.25f, 0.05f, 0.05f, 0.88f}, false);
    typed(b, ui.text("FailTitle", panel, {{0.5f, 0.5f}, {0, 250}, {900, 90}}, "MISSION FAILED", 64), "Red");
    out.failReason =
        ui.text("FailReason", panel, {{0.5f, 0.5f}, {0, 170}, {900, 50}}, "", 36, Color{1, 0.85f, 0.6f, 1});
    // Trying again goes through the loading cover and its advert, a video when no interstitial is there.
    ui.button("RestartButton", panel, {{0.5f, 0.5f}, {-170, 40}, {300, kFinger}}, "TRY AGAIN",
              bindTo(pauseMenu, "RelodAd"), colours::Green);
    ui.button("HomeButton", panel, {{0.5f, 0.5f}, {170, 40}, {300, kFinger}}, "MENU", bindTo(pauseMenu, "Home"));
    return panel;
}

// The pause panel with its steering and scenery switches.
void buildPausePanel(Builder& b, Hud& out, PauseGame& pause) {
    UiBuilder& ui = b.ui;
    const SceneObject pauseMenu = pause.object();
    SceneObject paused = ui.panel("Paused", out.panels, colours::Panel, false);
    ui.text("PausedTitle", paused, {{0.5f, 0.5f}, {0, 250}, {900, 90}}, "PAUSED", 64);
    ui.button("ResumeButton", paused, {{0.5f, 0.5f}, {0, 140}, {320, 88}}, "RESUME", bindTo(pauseMenu, "RGame"),
              colours::Green);
    ui.button("RestartButton", paused, {{0.5f, 0.5f}, {0, 40}, {320, kFinger}}, "RESTART", bindTo(pauseMenu, "Reload"));
    ui.button("HomeButton", paused, {{0.5f, 0.5f}, {0, -60}, {320, kFinger}}, "MENU", bindTo(pauseMenu, "Home"));
    // One steering button with three faces; each press sets the next mode. Their two-line labels
    // say the mode in force and the one a press sets.
    auto& faces = b.world.addBehaviour<SteeringFaces>(pauseMenu);
    const auto face = [&](std::string name, std::string handler, std::string className, SteeringInputMode sets) {
        const Place place{{0.5f, 0.5f}, {0, -170}, {440, kFinger}};
        SceneObject button = ui.button(std::move(name), paused, place, "",
                                       bindTo(pauseMenu, std::move(handler), {}, std::move(className)));
        const SceneObject label =
            ui.text("SteeringLabel", button, {{0.5f, 0.5f}, {}, place.size}, "", 24, colours::ButtonText);
        faces.faces.push_back({button, UiText(label), sets});
        return button;
    };
    out.ster = face("ster", "Steer", "PauseGame", SteeringInputMode::SteeringWheel);
    out.tillt = face("tillt", "Tilt", "PauseGame", SteeringInputMode::GyroTilt);
    SceneObject both = face("Both", "BothWay", {}, SteeringInputMode::TouchButtons);
    ui.button("SailsButton", paused, {{0, 0}, {140, 60}, {240, kFinger}}, "WINDMILL", bindTo(pauseMenu, "A1_Active"));
    ui.button("FlagButton", paused, {{0, 0}, {400, 60}, {240, kFinger}}, "FLAG", bindTo(pauseMenu, "A2_Active"));

    pause.Paused = paused;
    pause.ster = out.ster;
    pause.tillt = out.tillt;
    pause.Both = both;
}

}  // namespace

Hud buildHud(Builder& b, const Farm& farm) {
    World& world = b.world;
    UiBuilder& ui = b.ui;
    Hud out;
    out.hud = ui.canvas("GameCanvas", 0);
    // The driving controls lie under the HUD, and every panel over both, so that nothing shows
    // through a panel and a panel blocks the presses on what it covers.
    out.driveCanvas = ui.canvas("DriveCanvas", -1);
    out.thirdCanvas = ui.canvas("ThirdCanvas", 1, false);
    out.panels = ui.canvas("PanelCanvas", 2);
    // Time left and gates passed side by side at the top, a little right of the centre: clear of
    // the top-left banner, which reaches to 128 left of the centre on a 4:3 screen.
    out.timerText = ui.text("TimerText", out.hud, {{0.5f, 1}, {-40, -42}, {160, 64}}, "", 54);
    auto& limit = world.addBehaviour<TimeLimitText>(out.timerText);
    limit.TimerText = UiText(out.timerText);
    for (const LevelLayout& l : b.layout().levels) limit.SetLevelTime.push_back(l.time);
    ui.text("TimerCaption", out.hud, {{0.5f, 1}, {-40, -88}, {160, 30}}, "time left", 22);
    out.checkText = ui.text("CheckText", out.hud, {{0.5f, 1}, {150, -42}, {220, 64}}, "", 48);
    ui.text("CheckCaption", out.hud, {{0.5f, 1}, {150, -88}, {220, 30}}, "checkpoints", 22);
    out.arrow = buildGuideArrow(b);
    out.airHint =
        ui.text("AirHint", out.hud, {{0.5f, 0.5f}, {0, 120}, {600, 60}}, "HOLD ON!", 44, colours::Text, false);
    if (b.cargo) {
        out.sliderGame = ui.slider("SliderGame", out.hud, {{0.5f, 1}, {0, -164}, {360, 26}}, 0.0f, 10.0f, 0.0f, {});
        out.sliderGame.components()->slider->interactable = false;
    }

    SceneObject pauseMenu = world.create("PauseMenu", out.hud);
    auto& pause = world.addBehaviour<PauseGame>(pauseMenu);
    const Place pausePlace{{1, 1}, {-62, -54}, {96, 88}};
    SceneObject pauseButton = ui.button("PauseButton", out.hud, pausePlace, "II", bindTo(pauseMenu, "PGame"));
    out.cameraButton = ui.button("CameraButton", out.hud, {{1, 1}, {-190, -54}, {120, 88}}, "CAM", {});
    ui.button("ThirdPause", out.thirdCanvas, pausePlace, "II", bindTo(pauseMenu, "PGameThird"));
    SceneObject button1Hand =
        ui.text("Button1Hand", out.hud, {{1, 1}, {-62, -132}, {80, 60}}, "^", 44, colours::Button, false);

    // Narrow enough to stay between the driving controls in the lower corners, and below the
    // HUD's top row.
    out.instruction =
        ui.panel("InstructionPanel", out.panels, {{0.5f, 0.5f}, {0, -40}, {520, 440}}, colours::Panel, false);
    typed(b, ui.text("InstructionTitle", out.instruction, {{0.5f, 1}, {0, -45}, {490, 60}}, "YOUR MISSION", 44),
          "Yellow");
    out.insText = ui.text("InsText", out.instruction, {{0.5f, 0.5f}, {0, 35}, {490, 170}}, "", 30);
    SceneObject buttonHand =
        ui.text("ButtonHand", out.instruction, {{0.5f, 0}, {190, 60}, {80, 60}}, "<-", 40, colours::Button);
    out.hands = world.create("Hints", out.hud);
    auto& hint = world.addBehaviour<HandOnOf>(out.hands);
    hint.ButtonHand = buttonHand;
    hint.Button1Hand = button1Hand;
    if (!b.cargo) {
        // Part of the instructions of the missions with a car to pull: it goes when they close.
        out.join2 = ui.text("join2", out.instruction, {{0.5f, 0}, {0, 145}, {490, 60}},
                            "Stand in the yellow zone in front of the car to hitch it", 24, colours::Text, false);
    }

    // Later panels cover earlier ones: a result panel the pause panel, the advert's loading
    // cover everything.
    buildPausePanel(b, out, pause);
    out.completePanel = buildCompletePanel(b, out, pauseMenu);
    out.failPanel = buildFailPanel(b, out, pauseMenu);
    for (SceneObject result : {out.completePanel, out.failPanel})
        world.addBehaviour<HideOnShow>(result).hidden = {pauseButton, pause.Paused, button1Hand, out.instruction};
    SceneObject loadingAd = ui.panel("LoadingAd", out.panels, Color{0, 0, 0, 0.9f}, false);
    ui.text("LoadingAdText", loadingAd, {{0.5f, 0.5f}, {}, {800, 80}}, "LOADING...", 48);

    pause.LoadingAd = loadingAd;
    pause.P = Button(pauseButton);
    pause.A1 = farm.a1;
    pause.A2 = farm.a2;
    pause.ThirdCanvas = out.thirdCanvas;
    pause.DriveCanvas = out.driveCanvas;
    return out;
}

void bindControllerButtons(Builder& b, const Hud& hud, const Vehicles& vehicles) {
    const std::string controller = b.cargo ? "GamePlay1" : "GamePlay";
    SceneObject start =
        b.ui.button("StartButton", hud.instruction, {{0.5f, 0}, {0, 60}, {260, kFinger}}, "START", {}, colours::Green);
    for (const SceneObject& car : vehicles.cars) {
        UiBuilder::alsoBind(start, bindTo(car, "InstExit", {}, controller));
        UiBuilder::alsoBind(hud.cameraButton, bindTo(car, "CameraChange", {}, controller));
    }
    UiBuilder::alsoBind(start, bindTo(hud.hands, "ButtonDown"));
    UiBuilder::alsoBind(start, bindTo(hud.timerText, "ShowTimeLimit"));
}

}  // namespace furrow::gameplay
