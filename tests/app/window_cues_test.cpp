// When the controller shakes, on the real game run headless: each checkpoint, the hitch, the
// failure, and not for braking.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window_loop_cues.hpp"
#include "headless_game.hpp"

namespace furrow {
namespace {

// Joins each new session with the rumble watcher, as the window does, and records the cues.
class RumbleView final : public SessionView {
public:
    void attach(GameSession& session) override {
        m_cues.emplace(session.audio(), session.driver(), [this](Cue cue) { cues.push_back(cue); });
        session.engine().addSystem(*m_cues);
    }
    void afterFrame(Engine& /*engine*/) override {}
    bool screenshot(Engine& /*engine*/, const std::string& /*path*/, std::string& /*error*/) override { return false; }

    [[nodiscard]] int count(Cue cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
    std::vector<Cue> cues;

private:
    std::optional<MissionCues> m_cues;
};

struct WithRumbleView {
    RumbleView view;
};

class Rumble : public WithRumbleView, public test::HeadlessGame {
protected:
    Rumble() : HeadlessGame(&view) {}
};

TEST_F(Rumble, EveryCheckpointAndTheHitchShakeThePad) {
    run("set-pref MissionCheck 1\nrelaunch\nad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\n"
        "press setlevel 1\nuntil scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\nautopilot on\n"
        "until text CheckText \"2 / 3\" 100\n");
    EXPECT_EQ(view.count(Cue::Checkpoint), 2);
    EXPECT_EQ(view.count(Cue::Hitch), 0);
    // The chain's last element is the hitch zone, which has no chime of its own.
    run("until active join1 60\nframes 2\n");
    EXPECT_EQ(view.count(Cue::Checkpoint), 2);
    EXPECT_EQ(view.count(Cue::Hitch), 1);
    EXPECT_EQ(view.count(Cue::Failure), 0);
}

TEST_F(Rumble, BrakingHardIsNoKnockAndTheFailureShakesOnce) {
    run("ad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\npress setlevel 0\n"
        "until scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\ndrive 1 0\nwait 3\ndrive -1 0\nwait 1.5\n"
        "drive 0 0\n");
    EXPECT_EQ(view.count(Cue::Collision), 0);
    run("touch Water\nuntil active GameOverPanel 3\nwait 1\n");
    EXPECT_EQ(view.count(Cue::Failure), 1);
}

TEST(RumbleFeel, EveryCueIsMildAndShort) {
    for (const Cue cue : {Cue::Checkpoint, Cue::Hitch, Cue::Collision, Cue::Failure, Cue::Splash}) {
        const RumbleFeel feel = rumbleFeel(cue);
        EXPECT_GT(feel.strength, 0.0f);
        EXPECT_LE(feel.strength, 0.6f);
        EXPECT_GT(feel.milliseconds, 0);
        EXPECT_LE(feel.milliseconds, 400);
    }
}

}  // namespace
}  // namespace furrow
