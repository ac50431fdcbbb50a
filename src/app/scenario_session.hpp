#pragma once

#include <memory>
#include <ostream>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/scenario_host.hpp"

namespace furrow {

// The real game, headless: a GameSession, replaced by a new one on relaunch.
class GameSessionHost final : public ScenarioHost {
public:
    GameSessionHost(const Options& options, SceneSetup setup, std::ostream& diagnostics);

    Engine& engine() override { return m_session->engine(); }
    void frame() override;
    void relaunch() override;
    std::vector<PrefsEntry> prefsEntries() const override { return m_session->prefs().entries(); }
    bool writePref(std::string_view key, PrefsValue value, std::string& error) override;
    SimulatedAdNetwork* ads() override { return &m_session->ads(); }
    DrivenVehicleControl* vehicle() override { return &m_session->driver(); }
    bool screenshot(const std::string& path, std::string& error) override;

private:
    Options m_options;
    SceneSetup m_setup;
    std::ostream& m_diagnostics;
    std::unique_ptr<GameSession> m_session;
};

// `furrow --script FILE`: 2 when the script cannot be read or parsed, or the game's data cannot
// be loaded (nothing runs); else the runner's 0 or 1 against a fresh headless launch.
[[nodiscard]] int runScenarioFile(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace furrow
