#include "app/web_page.hpp"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/vehicle_driver.hpp"
#include "engine/ads/ad_overlay.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"
#include "engine/web/browser_canvas.hpp"

namespace furrow {

namespace {

BrowserPage* current = nullptr;

const char* modeName(SteeringInputMode mode) {
    switch (mode) {
        case SteeringInputMode::TouchButtons:
            return "TouchButtons";
        case SteeringInputMode::GyroTilt:
            return "GyroTilt";
        case SteeringInputMode::SteeringWheel:
            return "SteeringWheel";
    }
    return "";
}

bool activeNamed(World& world, std::string_view name) { return world.handle(world.find(name)).activeInHierarchy(); }

// What the browser tests read of the game each step: sizes, the state of play, where the
// controls are drawn (in the page's CSS pixels, as touches address them) and where the mission
// leads.
nlohmann::json probe(WindowGame& game) {
    Engine& engine = game.engine();
    World& world = engine.world();
    const Vec2 css = canvasCssSize(), pixels = game.window().drawableSize();
    const float sx = pixels.x > 0 ? css.x / pixels.x : 1.0f, sy = pixels.y > 0 ? css.y / pixels.y : 1.0f;
    const auto rect = [&](Vec2 min, Vec2 max) {
        return nlohmann::json::array({min.x * sx, min.y * sy, (max.x - min.x) * sx, (max.y - min.y) * sy});
    };

    nlohmann::json out;
    out["css"] = {css.x, css.y};
    out["canvas"] = {pixels.x, pixels.y};
    out["frames"] = engine.frameCount();
    out["away"] = engine.away();
    out["timeScale"] = engine.timeScale();
    out["masterVolume"] = engine.masterVolume();
    out["audibleVolume"] = engine.audibleVolume();
    out["paused"] = activeNamed(world, "Paused");
    out["complete"] = activeNamed(world, "LevelCompletePanel");
    const bool failed = activeNamed(world, "GameOverPanel") || activeNamed(world, "LevelFailPanel");
    out["failed"] = failed ? nlohmann::json(UiText(world.handle(world.find("FailReason"))).text()) : nlohmann::json();
    const SceneObject counter = world.handle(world.find("CheckText"));
    out["counter"] = counter.activeInHierarchy() ? nlohmann::json(UiText(counter).text()) : nlohmann::json();

    SimulatedAdNetwork& ads = game.session().ads();
    out["advertRequests"] =
        ads.count(adevent::InterstitialLoad) + ads.count(adevent::InterstitialShow) + ads.count(adevent::VideoShow);
    out["advert"] = nullptr;
    if (const std::optional<FullScreenAd> ad = ads.fullScreenAd()) {
        const FullScreenAdLayout l = fullScreenAdLayout(ad->kind, pixels);
        const ScreenRect& button = ad->kind == FullScreenAd::Kind::Interstitial ? l.close : l.skip;
        out["advert"] = {{"kind", ad->kind == FullScreenAd::Kind::Interstitial ? "interstitial" : "video"},
                         {"button", rect(button.min, button.max)}};
    }

    const DriveInput drive = engine.input().drive;
    out["drive"] = {{"throttle", drive.throttle}, {"steer", drive.steer}, {"brake", drive.brake}};
    const DrivingControlsLayout controls = game.input().player().drivingControlsLayout();
    out["steering"] = modeName(engine.steeringInputMode());
    out["controlsShown"] = controls.visible;
    out["tiltSteer"] = controls.tiltSteer;
    nlohmann::json buttons = nlohmann::json::object();
    for (const DriveControlView& b : controls.buttons) buttons[driveControlName(b.control)] = rect(b.min, b.max);
    out["controls"] = buttons;
    out["wheel"] = nullptr;
    if (controls.hasWheel)
        out["wheel"] = {{"centre", {controls.wheelCentre.x * sx, controls.wheelCentre.y * sy}},
                        {"radius", controls.wheelRadius * sx},
                        {"angle", controls.wheelAngle}};

    VehicleDriver& driver = game.session().driver();
    out["heading"] = nullptr;
    if (const std::optional<VehicleDriver::Heading> h = driver.heading())
        out["heading"] = {{"bearing", h->bearing}, {"distance", h->distance}, {"stop", h->stopThere}};
    const RaycastVehicle* vehicle = raycastVehicleOf(world, driver.drivenVehicle());
    out["speed"] = vehicle != nullptr ? nlohmann::json(vehicle->forwardSpeed()) : nlohmann::json();
    return out;
}

}  // namespace

BrowserPage::BrowserPage(WindowGame& game) : m_game(game), m_motion(game.input()) {
    current = this;
    fitCanvas(m_game.window().sdlWindow());
    // From now on the page tells of every change; this is how it is at the start.
    setAway(EM_ASM_INT({ return window.furrowDevice && window.furrowDevice.attach() ? 1 : 0; }) != 0);
}

BrowserPage::~BrowserPage() { current = nullptr; }

void BrowserPage::beforeFrame() { fitCanvas(m_game.window().sdlWindow()); }

void BrowserPage::setAway(bool away) {
    if (away == m_away) return;
    m_away = away;
    // The engine goes quiet at once and pauses a mission in play on its next frame, the first
    // one after the page is back, so the mission shows behind its pause panel.
    if (away) {
        m_game.engine().applicationLeft();
        emscripten_pause_main_loop();
    } else {
        m_game.engine().applicationReturned();
        emscripten_resume_main_loop();
    }
}

}  // namespace furrow

extern "C" {

// The page was hidden or turned to portrait (1), or is back (0).
EMSCRIPTEN_KEEPALIVE void furrow_page_away(int away) {
    if (furrow::current != nullptr) furrow::current->setAway(away != 0);
}

// The state the browser tests read, as JSON; "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* furrow_probe() {
    static std::string text;
    text = furrow::current != nullptr ? furrow::probe(furrow::current->game()).dump() : "null";
    return text.c_str();
}
}
