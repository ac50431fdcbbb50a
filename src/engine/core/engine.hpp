#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/input_state.hpp"
#include "engine/core/physics_backend.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/world.hpp"
#include "platform/application.hpp"

namespace furrow {

class Engine;

// A part of the engine that takes a turn in every frame: the ad network, audio, rendering.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame(Engine& /*engine*/, double /*realSeconds*/) {}
    // After the late per-frame calls: drain sounds, draw.
    virtual void endFrame(Engine& /*engine*/) {}
    virtual void sceneUnloading(Engine& /*engine*/) {}
    // The player left the game or came back (Engine::away() tells which).
    virtual void awayChanged(Engine& /*engine*/) {}
};

// Our implementation of the platform: owns the scene, the scheduler and the frame loop.
class Engine final : public Application {
public:
    using SceneBuilder = std::function<void(World&)>;
    using UrlOpener = std::function<bool(const std::string&)>;

    static constexpr float kFixedStep = 0.02f;

    explicit Engine(PrefsStore& prefs);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setAdSdks(BannerAdSdk& banner, VideoAdSdk& video);
    void setPhysics(PhysicsBackend& physics);
    void addSystem(EngineSystem& system);
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    void setLogToStdout(bool on) { m_logToStdout = on; }
    void setViewport(Vec2 size) { m_viewport = size; }
    [[nodiscard]] Vec2 viewport() const { return m_viewport; }
    void setDrawn(bool on) { m_drawn = on; }
    [[nodiscard]] bool drawn() const override { return m_drawn; }

    void registerScene(std::string name, SceneBuilder builder);
    // Loads the first scene at once, outside any frame.
    void launch(std::string_view firstScene);
    void frame(double realSeconds);

    // Input reaching bindings during the next frame's input step, as a player's click would.
    void queueClick(SceneObject buttonObject);
    void queueSlide(SceneObject sliderObject, float value);
    // Any backend calls these when the player leaves the game (focus lost, minimised, sent to the
    // background, the page hidden) and comes back. While away the sound is quiet and the game is
    // asked to pause on every frame; on return only the sound comes back, the game stays paused.
    void applicationLeft();
    void applicationReturned();
    [[nodiscard]] bool away() const { return m_away; }
    // Asks the game to pause in the next input step (a controller in use went away).
    void requestPause() { m_pauseRequested = true; }
    // What the speakers get: the master volume, or nothing while the player is away.
    [[nodiscard]] float audibleVolume() const { return m_away ? 0.0f : m_masterVolume; }

    // Fires the bindings of a button or slider now; true if any handler ran.
    bool fireBindings(const std::vector<Binding>& bindings, const std::optional<HandlerArg>& arg = std::nullopt);

    [[nodiscard]] World& world() { return *m_world; }
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }
    [[nodiscard]] InputState& input() { return m_input; }
    [[nodiscard]] PhysicsBackend& physics() { return *m_physics; }
    [[nodiscard]] const std::vector<std::string>& logLines() const { return m_log; }
    [[nodiscard]] const std::string& currentScene() const { return m_currentScene; }
    [[nodiscard]] bool quitRequested() const { return m_quit; }
    [[nodiscard]] std::uint64_t frameCount() const { return m_frames; }
    [[nodiscard]] std::uint64_t physicsSteps() const { return m_physicsSteps; }

    // Application
    float timeScale() const override { return m_timeScale; }
    void setTimeScale(float scale) override { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    float deltaTime() const override { return m_deltaTime; }
    float masterVolume() const override { return m_masterVolume; }
    void setMasterVolume(float volume) override;
    PrefsStore& prefs() override { return m_prefs; }
    void log(std::string_view line) override;
    SceneGraph& scene() override { return *m_world; }
    void loadScene(std::string_view name) override;
    SequenceRunner& sequences() override { return m_scheduler; }
    SteeringInputMode steeringInputMode() const override { return m_steering; }
    void setSteeringInputMode(SteeringInputMode mode) override { m_steering = mode; }
    bool mouseButtonDown(int button) const override;
    Vec2 pointerPosition() const override { return m_input.pointer; }
    SceneObject mainCamera() override;
    std::optional<RaycastHit> raycastFromCamera(Vec2 screenPoint) override;
    BannerAdSdk& bannerAds() override;
    VideoAdSdk& videoAds() override;
    bool openUrl(std::string_view url) override;
    void quit() override { m_quit = true; }

private:
    struct PendingInput {
        SceneObject object;
        std::optional<float> slide;
    };

    void fixedStep();
    void deliverInput();
    void doLoad(const std::string& name);

    PrefsStore& m_prefs;
    Scheduler m_scheduler;
    std::unique_ptr<World> m_world;
    ScriptedContacts m_noPhysics;
    PhysicsBackend* m_physics = &m_noPhysics;
    BannerAdSdk* m_banner = nullptr;
    VideoAdSdk* m_video = nullptr;
    std::vector<EngineSystem*> m_systems;
    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::optional<std::string> m_pendingScene;
    std::string m_currentScene;
    std::vector<PendingInput> m_pendingInput;
    std::vector<ContactEvent> m_contacts;
    std::vector<std::string> m_log;
    UrlOpener m_urlOpener;
    InputState m_input;
    Vec2 m_viewport{1280, 720};
    double m_physicsAccumulator = 0.0;
    float m_timeScale = 1.0f;
    float m_deltaTime = 0.0f;
    float m_masterVolume = 1.0f;
    SteeringInputMode m_steering = SteeringInputMode::TouchButtons;
    std::uint64_t m_frames = 0;
    SceneObject m_mainCamera;
    std::uint64_t m_mainCameraVersion = 0;
    bool m_mainCameraKnown = false;
    std::uint64_t m_physicsSteps = 0;
    bool m_logToStdout = false;
    bool m_drawn = true;
    bool m_quit = false;
    bool m_away = false;
    bool m_pauseRequested = false;
};

// The button and slider bindings in `world` that no behaviour on their target answers, one line
// each, so that a misspelt handler is reported instead of doing nothing when pressed.
[[nodiscard]] std::vector<std::string> unresolvedBindings(World& world);

// Whether an address may be handed to the system's opener: http or https, no spaces or controls.
[[nodiscard]] bool isOpenableUrl(std::string_view url);

}  // namespace furrow
