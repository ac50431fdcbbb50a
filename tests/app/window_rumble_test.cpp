// When the controller shakes, on the real game run headless: each checkpoint, the hitch, the
// failure, and not for braking.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/scenario_session.hpp"
#include "app/window_loop_rumble.hpp"

namespace furrow {
namespace {

// Joins each new session with the rumble watcher, as the window does, and records the cues.
class RumbleView final : public SessionView {
public:
    // Emplacing destroys the previous session's watcher before building one on the new session's
    // audio and driver. The recorded cues are not cleared, so counts run on across a relaunch. The
    // callback captures this view, which therefore has to stay in place while the watcher lives.
    void attach(GameSession& session) override {
        m_cues.emplace(session.audio(), session.driver(), [this](RumbleCue cue) { cues.push_back(cue); });
        session.engine().addSystem(*m_cues);
    }
    void afterFrame(Engine& /*engine*/) override {}
    bool screenshot(Engine& /*engine*/, const std::string& /*path*/, std::string& /*error*/) override { return false; }

    [[nodiscard]] int count(RumbleCue cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
    std::vector<RumbleCue> cues;

private:
    // Empty until the first attach, because a watcher needs a session's audio and driver.
    std::optional<RumbleCues> m_cues;
};

class Rumble : public ::testing::Test {
protected:
    Rumble() {
        m_path = std::filesystem::temp_directory_path() /
                 ("furrow-rumble-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prefs");
        // Starts the test without preferences left over from an interrupted run.
        std::filesystem::remove(m_path);
        Options options;
        options.headless = true;
        options.prefsPath = m_path.string();
        const auto setup = loadSceneSetup(options, m_log);
        EXPECT_TRUE(setup) << m_log.str();
        m_host = std::make_unique<GameSessionHost>(options, *setup, m_log, &view);
    }
    ~Rumble() override {
        // The host goes first, while the view it was given a pointer to still exists and before
        // its preferences file is deleted.
        m_host.reset();
        std::filesystem::remove(m_path);
    }
    // Each call makes a new runner on the same host, so a test can check cues between two
    // stretches of one game. A failed ASSERT here leaves only this helper; the calling test goes
    // on.
    void run(std::string_view script) {
        const ScriptParse parsed = parseScript(script, "rumble.scn");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        std::ostringstream out, err;
        ScenarioRunner runner(*m_host, out, err);
        ASSERT_EQ(runner.run(parsed.script), 0) << err.str();
    }

    RumbleView view;

private:
    std::filesystem::path m_path;
    std::ostringstream m_log;
    std::unique_ptr<GameSessionHost> m_host;
};

TEST_F(Rumble, EveryCheckpointAndTheHitchShakeThePad) {
    run("set-pref MissionCheck 1\nrelaunch\nad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\n"
        "press setlevel 1\nuntil scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\nautopilot on\n"
        "until text CheckText \"2 / 3\" 100\n");
    EXPECT_EQ(view.count(RumbleCue::Checkpoint), 2);
    EXPECT_EQ(view.count(RumbleCue::Hitch), 0);
    // The chain's last element is the hitch zone, which has no chime of its own.
    run("until active join1 60\nframes 2\n");
    // Counts are totals since the test began, so an unchanged 2 means the hitch added no
    // checkpoint cue.
    EXPECT_EQ(view.count(RumbleCue::Checkpoint), 2);
    EXPECT_EQ(view.count(RumbleCue::Hitch), 1);
    EXPECT_EQ(view.count(RumbleCue::Failure), 0);
}

TEST_F(Rumble, BrakingHardIsNoKnockAndTheFailureShakesOnce) {
    // Three seconds of full throttle, then full braking: the sharp loss of speed must not count as
    // a collision.
    run("ad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\npress setlevel 0\n"
        "until scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\ndrive 1 0\nwait 3\ndrive -1 0\nwait 1.5\n"
        "drive 0 0\n");
    EXPECT_EQ(view.count(RumbleCue::Collision), 0);
    // The extra second after the panel appears gives a repeated failure cue time to be counted.
    run("touch Water\nuntil active GameOverPanel 3\nwait 1\n");
    EXPECT_EQ(view.count(RumbleCue::Failure), 1);
}

TEST(RumbleFeel, EveryCueIsMildAndShort) {
    // The list is written by hand, so a new cue is checked only once it is added here.
    for (const RumbleCue cue : {RumbleCue::Checkpoint, RumbleCue::Hitch, RumbleCue::Collision, RumbleCue::Failure}) {
        const RumbleFeel feel = rumbleFeel(cue);
        EXPECT_GT(feel.strength, 0.0f);
        EXPECT_LE(feel.strength, 0.6f);
        EXPECT_GT(feel.milliseconds, 0);
        EXPECT_LE(feel.milliseconds, 400);
    }
}

}  // namespace
}  // namespace furrow
