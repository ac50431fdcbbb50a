#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/scenario_session.hpp"
#include "app/window_loop_cues.hpp"
#include "app/window_loop_effects.hpp"
#include "engine/ads/ad_overlay.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/ui/drive_controls_drawer.hpp"
#include "engine/ui/window_graphics.hpp"

namespace furrow {

class RaycastVehicle;

// A frame after a stall (a dragged window, a breakpoint) counts as at most this much real time.
inline constexpr double kLongestFrame = 0.1;
// Real seconds between two frames, as the frame loop hands them to the engine.
[[nodiscard]] double clampFrameSeconds(double seconds);

// "furrow-0001.png", one past the highest such number in `folder`, so screenshots never
// overwrite each other and sort in the order they were taken.
[[nodiscard]] std::string nextScreenshotName(const std::filesystem::path& folder);

// Clicks the first active, pressable button bound to `handler` (with `arg`, for bindings that
// take one), as a player would, in the next input step. False when there is none.
bool pressBoundButton(Engine& engine, std::string_view handler, const std::optional<std::string>& arg = std::nullopt);
// The pause key: resumes when the pause menu's resume button is up, else pauses through the
// pause button on screen. False when neither is up.
bool pauseOrResume(Engine& engine);
// The back key in the menus: presses the back (or home) button of the panel on screen. False
// when there is none.
bool goBack(Engine& engine);

// The raycast vehicle under a driven vehicle's object; null for anything else.
[[nodiscard]] const RaycastVehicle* raycastVehicleOf(World& world, SceneObject vehicle);

// What the driven tractor or car is doing, as its engine and tyres sound it; not running when
// nothing is driven.
[[nodiscard]] DriveSound driveSoundOf(World& world, SceneObject vehicle);

// Each frame, the engine and the tyres follow the driven vehicle, which is heavier to pull with
// a car in tow.
class EngineHum final : public EngineSystem {
public:
    EngineHum(AudioSystem& audio, VehicleDriver& driver, const MissionCues& cues)
        : m_audio(audio), m_driver(driver), m_cues(cues) {}
    void endFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    AudioSystem& m_audio;
    VehicleDriver& m_driver;
    const MissionCues& m_cues;
};

// The ground's mesh follows the height field that the scene's terrain collider stands on: made
// again when a mission on other ground is loaded, before its first frame is drawn.
class TerrainMesh final : public EngineSystem {
public:
    TerrainMesh(RenderAssets& assets, const ShapeLibrary& shapes) : m_assets(assets), m_shapes(shapes) {}
    void endFrame(Engine& engine) override;
    void sceneUnloading(Engine& /*engine*/) override { m_newScene = true; }

    // What covers the ground drawn now, sample by sample; null before there is any.
    [[nodiscard]] const std::shared_ptr<const std::vector<std::int8_t>>& cover() const { return m_cover; }
    [[nodiscard]] const std::shared_ptr<const HeightField>& field() const { return m_field; }

private:
    RenderAssets& m_assets;
    const ShapeLibrary& m_shapes;
    std::shared_ptr<const HeightField> m_field;
    std::shared_ptr<const std::vector<std::int8_t>> m_cover;
    bool m_newScene = true;
};

// What a session looks like on screen: the window's graphics, the driving controls after their
// canvas and the adverts over everything. One session at a time is drawn.
class GameView {
public:
    [[nodiscard]] static std::unique_ptr<GameView> open(const WindowConfig& config, std::string& error);

    // Draws `session` from its next frame on; `controls` says what the driving controls show.
    void attach(GameSession& session, std::function<DrivingControlsLayout()> controls);

    // Draws the current frame again, without advancing the game, and saves it as a PNG.
    bool screenshot(Engine& engine, const std::string& path, std::string& error);

    [[nodiscard]] WindowGraphics& graphics() { return *m_graphics; }
    [[nodiscard]] Window& window() { return m_graphics->window(); }
    [[nodiscard]] AdOverlay& adverts() { return *m_adverts; }
    [[nodiscard]] SimulatedAdNetwork* network() { return m_network; }

private:
    GameView() = default;

    std::unique_ptr<WindowGraphics> m_graphics;
    std::unique_ptr<AdOverlay> m_adverts;
    std::function<DrivingControlsLayout()> m_controls;
    SimulatedAdNetwork* m_network = nullptr;
    std::unique_ptr<TerrainMesh> m_terrain;
    std::unique_ptr<VehicleEffects> m_effects;
};

// The player's input in a window: SDL's events through SdlInput into the engine, the keys the
// application answers itself (Esc, C, F11, F12), and, while a full-screen advert is up, presses
// to that advert alone.
class WindowInput final : public EngineSystem {
public:
    // Seconds a full-screen advert stays up in the demo before the demo closes it, as a player
    // would.
    static constexpr double kDemoAdvertSeconds = 2.0;

    explicit WindowInput(GameView& view);

    void beginFrame(Engine& engine, double realSeconds) override;
    void setDemo(bool on) { m_demo = on; }

    [[nodiscard]] SdlInput& sdl() { return m_sdl; }

private:
    void advertEvent(const SDL_Event& event);
    void appKey(Engine& engine, AppKey key);
    void reportScreenshot();

    GameView& m_view;
    SdlInput m_sdl;
    bool m_advertUp = false;
    bool m_demo = false;
    double m_advertSeconds = 0.0;
    std::string m_screenshot;
};

// A scripted run that draws every frame, in a window or offscreen; `screenshot` saves it.
class ScenarioView final : public SessionView {
public:
    explicit ScenarioView(std::unique_ptr<GameView> view) : m_view(std::move(view)) {}

    void attach(GameSession& session) override;
    void afterFrame(Engine& engine) override;
    bool screenshot(Engine& engine, const std::string& path, std::string& error) override;

private:
    std::unique_ptr<GameView> m_view;
    DrivingControls m_controls;
    Engine* m_engine = nullptr;
};

// The window's size and title from the command line.
[[nodiscard]] WindowConfig windowConfigFor(const Options& options);

// `furrow` without --headless: the game in a window, in real time, until the player quits.
// 1 with advice when no window can be opened; 2 when the game's data cannot be loaded.
[[nodiscard]] int runWindow(const Options& options, std::ostream& err);

// `furrow --script FILE` without --headless: the scenario on its fixed frames, every frame
// drawn, so that `screenshot` works. 2 also when no window can be opened.
[[nodiscard]] int runRenderedScenario(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace furrow
