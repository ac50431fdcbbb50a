/*
 * Plays 14 tow and 20 cargo missions headless, one per test case, with the autopilot driving a
 * complete game session. Each case sets its level in a preferences file of its own, waits for the
 * menu scene, loads the mission scene directly and steps frames of 1/60 s until the completion
 * panel shows. Along the way it fails on a game-over panel, compares the session's driver with a
 * newly made one, and notes when the countdown stopped, which is the time held against the limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "app/game.hpp"
#include "app/vehicle_driver.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

struct LevelCase {
    const char* campaign;
    int level;
};

// Gives names such as "tow_3"; GoogleTest accepts only letters, digits and underscores here, and
// names must be unique.
std::string caseName(const ::testing::TestParamInfo<LevelCase>& info) {
    return std::string(info.param.campaign) + "_" + std::to_string(info.param.level);
}

// Every mission of both campaigns can be won by the built-in driver, with time to spare.
class AutopilotWins : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotWins, WithinEightyFivePercentOfTheTimeLimit) {
    const LevelCase c = GetParam();
    const auto path = std::filesystem::temp_directory_path() /
                      ("furrow-autopilot-" + std::string(c.campaign) + std::to_string(c.level) + ".prefs");
    // A failed ASSERT returns before the removal at the end, so a file from an earlier run may
    // still be here.
    std::filesystem::remove(path);
    Options options;
    options.headless = true;
    options.campaign = c.campaign;
    options.prefsPath = path.string();
    std::ostringstream diagnostics;
    const auto setup = loadSceneSetup(options, diagnostics);
    ASSERT_TRUE(setup) << diagnostics.str();
    GameSession session(options, *setup, diagnostics);
    session.prefs().setInt(keys::Level, c.level);
    session.prefs().setInt(keys::MissionCheck, c.level);
    session.launch();
    Engine& engine = session.engine();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) session.frame(1.0 / 60);
    };
    // 150 frames are 2.5 s of game time.
    frames(150);
    ASSERT_EQ(engine.currentScene(), "main");
    engine.loadScene("NewGame");
    frames(2);
    std::string error;
    ASSERT_TRUE(session.driver().setAutopilot(true, error));

    World& world = engine.world();
    auto shown = [&](std::string_view name) { return world.handle(world.find(name)).valid(); };
    const int limit = setup->levels.levels[static_cast<std::size_t>(c.level)].time;
    const double started = engine.scheduler().gameTime();
    // Negative means the countdown has not been seen to stop; the check after the loop relies on
    // it.
    double stopped = -1;
    // The countdown has stopped for good once the mission's ending has begun.
    auto countdownStopped = [&] {
        // No running TimerCo also describes a countdown that has not begun, so an open
        // InstructionPanel rules that case out.
        for (ObjectId id : world.objects())
            for (const auto& b : world.behaviours(id))
                if ((b->className() == "GamePlay" || b->className() == "GamePlay1") && world.activeInHierarchy(id))
                    return engine.sequences().running(*b, "TimerCo") == 0 && !shown("InstructionPanel");
        return false;
    };
    // Allows 20 s past the limit: a limit of 100 s gives 7200 frames.
    const int maxFrames = (limit + 20) * 60;
    for (int f = 0; f < maxFrames && !shown("LevelCompletePanel"); ++f) {
        session.frame(1.0 / 60);
        ASSERT_FALSE(shown("GameOverPanel") || shown("LevelFailPanel"))
            << "failed after " << engine.scheduler().gameTime() - started << " s";
        // What the driver keeps from frame to frame leads where a fresh look at the scene does.
        const std::optional<VehicleDriver::Heading> kept = session.driver().heading();
        const std::optional<VehicleDriver::Heading> fresh = VehicleDriver(engine).heading();
        // Once both are known to agree on having a value, testing kept alone is enough to
        // dereference both.
        ASSERT_EQ(kept.has_value(), fresh.has_value());
        if (kept) {
            ASSERT_EQ(kept->bearing, fresh->bearing);
            ASSERT_EQ(kept->distance, fresh->distance);
            ASSERT_EQ(kept->stopThere, fresh->stopThere);
        }
        if (stopped < 0 && countdownStopped()) stopped = engine.scheduler().gameTime() - started;
    }
    ASSERT_TRUE(shown("LevelCompletePanel")) << "no completion panel after " << limit + 20 << " s";
    ASSERT_GE(stopped, 0.0);
    EXPECT_LE(stopped, 0.85 * limit) << "finished in " << stopped << " s of a " << limit << " s limit";
    // Every counted contact was one of the chain's elements: the counter's two numbers meet.
    const std::string counter = UiText(world.handle(world.find("CheckText"))).text();
    // For "3 / 3" the match is at index 1, and the second number starts three characters later.
    const auto slash = counter.find(" / ");
    ASSERT_NE(slash, std::string::npos) << counter;
    EXPECT_EQ(counter.substr(0, slash), counter.substr(slash + 3)) << counter;
    RecordProperty("seconds", std::to_string(stopped));
    std::filesystem::remove(path);
}

std::vector<LevelCase> allLevels() {
    std::vector<LevelCase> cases;
    for (int i = 0; i < 14; ++i) cases.push_back({"tow", i});
    for (int i = 0; i < 20; ++i) cases.push_back({"cargo", i});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Campaigns, AutopilotWins, ::testing::ValuesIn(allLevels()), caseName);

}  // namespace
}  // namespace furrow
