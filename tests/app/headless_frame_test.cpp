#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "allocation_counter.hpp"
#include "app/game.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/scenario_session.hpp"

namespace furrow {
namespace {

// A headless frame of a mission takes nothing from the heap: not the game's behaviours, the
// driver, the physics nor Bullet's own arrays. Counted over ten seconds of tow mission 0 with
// the tractor driving a wide circle, as bench/tow-drive.scn drives it.
TEST(HeadlessFrame, DrivingInTheTowMissionAllocatesNothing) {
    Options options;
    options.headless = true;
    options.prefsPath = (std::filesystem::temp_directory_path() / "furrow-headless-frame-test.prefs").string();
    std::filesystem::remove(*options.prefsPath);
    std::ostringstream log;
    const auto setup = loadSceneSetup(options, log);
    ASSERT_TRUE(setup) << log.str();
    GameSessionHost host(options, *setup, log);
    host.engine().setLogToStdout(false);
    const ScriptParse intoMission = parseScript(
        "wait 2.5\npress ActiveLevelFromMain\nframes 1\npress setlevel 0\nwait 3.5\nexpect scene NewGame\n"
        "press InstExit\nframes 1\ndrive 1 0.1\nwait 2\n",
        "into-mission.scn");
    ASSERT_EQ(intoMission.error, "");
    std::ostringstream out, err;
    ASSERT_EQ(ScenarioRunner(host, out, err).run(intoMission.script), 0) << err.str();

    const std::uint64_t before = test::allocationCount();
    for (int frame = 0; frame < 600; ++frame) host.frame();
    EXPECT_EQ(test::allocationCount() - before, 0u);
    EXPECT_EQ(host.engine().currentScene(), "NewGame");
}

}  // namespace
}  // namespace furrow
