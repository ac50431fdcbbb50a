/*
 * Turns the command line into one of four runs: a store command, a windowed game, a scenario
 * script or a plain headless game. main parses first, answers help and version, checks the store
 * path, and then hands the options to a single runner whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game.hpp"
#include "app/options.hpp"
#include "app/scenario_session.hpp"
#include "app/window_launch.hpp"
#include "engine/core/bounded_read.hpp"
#include "engine/prefs/prefs_command.hpp"

namespace {

int runPrefs(const furrow::Options& options) {
    const std::vector<furrow::PrefsKeySpec> keys = furrow::prefsKeysFor(options);
    furrow::FilePrefsStore store(furrow::prefsPathFor(options), std::cerr, keys);
    return furrow::runPrefsCommand(*options.prefsCommand, store, keys, std::cout, std::cerr);
}

int runHeadless(const furrow::Options& options) {
    const auto setup = furrow::loadSceneSetup(options, std::cerr);
    // Gives 2, the same code as a bad command line; loadSceneSetup has already written the reason.
    if (!setup) return 2;
    furrow::GameSession session(options, *setup, std::cerr);
    session.engine().setDrawn(false);
    session.launch();
    // A fixed frame and no wall clock: the same run gives the same trace every time.
    constexpr double kFrame = 1.0 / 60.0;
    // The limit is tested before the frame runs: --frames 3 runs frames 0, 1 and 2, and --frames 0
    // launches but runs none.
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
    // Help and version come before the store check, so an unusable store path cannot block them.
    if (options.help) {
        std::cout << furrow::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << furrow::versionText() << '\n';
        return 0;
    }
    // Refused before anything runs: a store that is a device or a FIFO must never be written.
    if (const std::string why = furrow::notRegularFileError(furrow::prefsPathFor(options)); !why.empty()) {
        std::cerr << "furrow: the store " << why << '\n';
        return 1;
    }
    if (options.prefsCommand) return runPrefs(options);
    // Tested before the script, so without --headless a --script option goes to the window run
    // along with the other options.
    if (!options.headless) return furrow::runWithWindow(options, std::cout, std::cerr);
    if (options.script) return furrow::runScenarioFile(options, std::cout, std::cerr);
    return runHeadless(options);
}
