/*
 * Plays a script file against a real game session. runScenarioFile loads the script and the scene
 * data, then gives a GameSessionHost to a ScenarioRunner. The host builds its session unlaunched
 * and waits for launch() before the game starts; a relaunch replaces the session and returns to
 * that waiting state.
 */
#include "app/scenario_session.hpp"

#include <utility>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"

namespace furrow {

namespace {

// Works on a copy, so the caller's options keep their own setting.
Options headless(Options options) {
    options.headless = true;
    return options;
}

}  // namespace

GameSessionHost::GameSessionHost(const Options& options, SceneSetup setup, std::ostream& diagnostics, SessionView* view)
    : m_options(headless(options)), m_setup(std::move(setup)), m_diagnostics(diagnostics), m_view(view) {
    prepare();
}

// The view joins here, ahead of launch(), for the first session and each replacement.
void GameSessionHost::prepare() {
    m_session = std::make_unique<GameSession>(m_options, m_setup, m_diagnostics);
    // Headless for its timing, the session is still drawn when a view shows it.
    m_session->engine().setDrawn(m_view != nullptr);
    if (m_view != nullptr) m_view->attach(*m_session);
    m_launched = false;
}

void GameSessionHost::launch() {
    m_session->launch();
    m_launched = true;
}

void GameSessionHost::frame() {
    // The step is a fixed 1/60 second, so 60 calls advance the game one second however long they
    // take.
    m_session->frame(kScriptFrame);
    if (m_view != nullptr) m_view->afterFrame(m_session->engine());
}

// Pointers and references from engine(), ads() or vehicle() die with the old session and must be
// fetched again.
void GameSessionHost::relaunch() {
    // The old launch ends first: its class-wide values and store go before the new ones start.
    m_session.reset();
    prepare();
}

bool GameSessionHost::writePref(std::string_view key, PrefsValue value, std::string& error) {
    FilePrefsStore& store = m_session->prefs();
    if (store.write(key, value)) return true;
    error = "expected " + std::string(key) + " saved in " + store.path() + ", found the file not writable";
    return false;
}

bool GameSessionHost::screenshot(const std::string& path, std::string& error) {
    if (m_view != nullptr) return m_view->screenshot(m_session->engine(), path, error);
    error = "expected a rendered frame to save, found a headless run (screenshot needs a window)";
    return false;
}

int runScenarioFile(const Options& options, std::ostream& out, std::ostream& err, SessionView* view) {
    // Parsed before the scene data loads, so a script error is reported without that work.
    const ScriptParse parsed = loadScript(options.script.value_or(std::string()));
    if (!parsed.error.empty()) {
        err << parsed.error << '\n';
        return 2;
    }
    auto setup = loadSceneSetup(options, err);
    if (!setup) return 2;
    GameSessionHost host(options, std::move(*setup), err, view);
    ScenarioRunner runner(host, out, err);
    return runner.run(parsed.script);
}

}  // namespace furrow
