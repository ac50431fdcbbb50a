#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/vehicle_driver.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "engine/audio/audio_bridge.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/bullet_physics.hpp"
#include "engine/prefs/file_prefs_store.hpp"
#include "scenes/scenes.hpp"

namespace furrow {

// One launch of the game: its store, its engine with every backend, and the scenes. A new
// session in the same process starts every class-wide value over.
class GameSession {
public:
    // `platformInput` (a window's input) takes its turn in each frame before the game's own
    // systems, so that the built-in driver can still steer over what the player holds. Without
    // a `sound` device the session runs silent.
    GameSession(const Options& options, const SceneSetup& setup, std::ostream& diagnostics,
                std::span<EngineSystem* const> platformInput = {}, std::unique_ptr<AudioOutput> sound = nullptr);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    [[nodiscard]] Engine& engine() { return *m_engine; }
    [[nodiscard]] FilePrefsStore& prefs() { return *m_prefs; }
    [[nodiscard]] SimulatedAdNetwork& ads() { return m_ads; }
    [[nodiscard]] AudioSystem& audio() { return m_audio; }
    [[nodiscard]] BulletPhysics& physics() { return m_physics; }
    [[nodiscard]] VehicleDriver& driver() { return *m_driver; }
    [[nodiscard]] const Options& options() const { return m_options; }

    // Loads the boot scene, as the platform does when the application starts.
    void launch();
    void frame(double realSeconds) { m_engine->frame(realSeconds); }

private:
    Options m_options;
    std::unique_ptr<FilePrefsStore> m_prefs;
    SimulatedAdNetwork m_ads;
    AdNetworkSystem m_adClock{m_ads};
    AudioSystem m_audio;
    AudioBridge m_audioBridge{m_audio};
    BulletPhysics m_physics;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<VehicleDriver> m_driver;
};

[[nodiscard]] std::string prefsPathFor(const Options& options);
// The keys of the campaign's store, with the values each may hold.
[[nodiscard]] std::vector<PrefsKeySpec> prefsKeysFor(const Options& options);

// Reads and checks the data a campaign's scenes are built from; empty after an error, which is
// written to `diagnostics` naming the file and the field.
[[nodiscard]] std::optional<SceneSetup> loadSceneSetup(const Options& options, std::ostream& diagnostics);

}  // namespace furrow
