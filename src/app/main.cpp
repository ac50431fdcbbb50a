#include <iostream>
#include <string>
#include <vector>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/scenario_session.hpp"
#include "app/window_launch.hpp"
#include "engine/prefs/prefs_command.hpp"
#include "state/keys.hpp"

namespace {

int runPrefs(const furrow::Options& options) {
    std::vector<furrow::PrefsKeySpec> keys;
    for (const auto& k : furrow::keys::All) keys.push_back({k.name, k.type == furrow::keys::KeyType::Float});
    furrow::FilePrefsStore store(furrow::prefsPathFor(options), std::cerr);
    return furrow::runPrefsCommand(*options.prefsCommand, store, keys, std::cout, std::cerr);
}

int runHeadless(const furrow::Options& options) {
    const auto setup = furrow::loadSceneSetup(options, std::cerr);
    if (!setup) return 2;
    furrow::GameSession session(options, *setup, std::cerr);
    session.launch();
    // A fixed frame and no wall clock: the same run gives the same trace every time.
    constexpr double kFrame = 1.0 / 60.0;
    for (long frame = 0; !session.engine().quitRequested(); ++frame) {
        if (options.frames && frame >= *options.frames) break;
        session.frame(kFrame);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const furrow::ParsedOptions parsed = furrow::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "furrow: " << parsed.error << '\n';
        return 2;
    }
    const furrow::Options& options = parsed.options;
    if (options.help) {
        std::cout << furrow::usageText();
        return 0;
    }
    if (options.prefsCommand) return runPrefs(options);
    if (!options.headless) return furrow::runWithWindow(options, std::cout, std::cerr);
    if (options.script) return furrow::runScenarioFile(options, std::cout, std::cerr);
    return runHeadless(options);
}
