// What the game sounds like, on the real game run headless with the window's sound systems and
// the mix pulled frame by frame, as a device would: the engine, and each moment sounding once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/window_loop.hpp"
#include "headless_game.hpp"

namespace furrow {
namespace {

// Joins each new session with the cues and the engine hum, as the window does, and pulls one
// frame's worth of the mix after every frame.
class SoundView final : public SessionView {
public:
    static constexpr std::size_t kFrameSamples = AudioSystem::kSampleRate / 60;

    void attach(GameSession& session) override {
        m_session = &session;
        m_cues.emplace(session.audio(), session.driver(), [](Cue) {});
        m_hum.emplace(session.audio(), session.driver(), *m_cues);
        session.engine().addSystem(*m_hum);
        session.engine().addSystem(*m_cues);
        frames.clear();
    }
    void afterFrame(Engine& /*engine*/) override {
        std::vector<float> block(kFrameSamples);
        m_session->audio().mix(block);
        double sum = 0.0;
        float peak = 0.0f;
        for (const float s : block) {
            finite = finite && std::isfinite(s);
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        frames.push_back({static_cast<float>(std::sqrt(sum / kFrameSamples)), peak});
    }
    bool screenshot(Engine& /*engine*/, const std::string& /*path*/, std::string& /*error*/) override { return false; }

    [[nodiscard]] std::uint32_t plays(std::string_view clip) const { return m_session->audio().plays(clip); }
    [[nodiscard]] bool towing() const { return m_cues->towing(); }
    // The loudness of the last `count` frames, and the loudest sample in them.
    [[nodiscard]] float rms(std::size_t count) const {
        double sum = 0.0;
        for (std::size_t i = frames.size() - count; i < frames.size(); ++i) sum += frames[i].rms * frames[i].rms;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
    }
    [[nodiscard]] float peak(std::size_t count) const {
        float p = 0.0f;
        for (std::size_t i = frames.size() - count; i < frames.size(); ++i) p = std::max(p, frames[i].peak);
        return p;
    }

    struct Frame {
        float rms;
        float peak;
    };
    std::vector<Frame> frames;
    bool finite = true;

private:
    GameSession* m_session = nullptr;
    std::optional<MissionCues> m_cues;
    std::optional<EngineHum> m_hum;
};

struct WithSoundView {
    SoundView view;
};

class Sound : public WithSoundView, public test::HeadlessGame {
protected:
    Sound() : HeadlessGame(&view) {}

    void intoMission(int level) {
        run("set-pref MissionCheck " + std::to_string(level) + "\nrelaunch\nad-fill interstitial off\nwait 2.5\n" +
            "press ActiveLevelFromMain\nframes 1\npress setlevel " + std::to_string(level) +
            "\nuntil scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\n");
    }
    void expectOnly(std::uint32_t thuds, std::uint32_t hitches, std::uint32_t splashes) {
        EXPECT_EQ(view.plays("thud"), thuds);
        EXPECT_EQ(view.plays("hitch"), hitches);
        EXPECT_EQ(view.plays("splash"), splashes);
        EXPECT_TRUE(view.finite);
        EXPECT_LE(view.peak(view.frames.size()), 1.0f);
    }
};

TEST_F(Sound, TheEngineIdlesStandingAndWorksHarderUnderThrottle) {
    run("wait 2.5\n");
    // The menu drives nothing: not a sound but the buttons'.
    EXPECT_EQ(view.peak(60), 0.0f);
    intoMission(0);
    run("wait 1\n");
    const float idle = view.rms(30);
    EXPECT_GT(idle, 0.005f);
    run("drive 1 0\nwait 0.5\n");
    const float pulling = view.rms(15);
    run("wait 3\n");
    const float cruising = view.rms(30);
    run("drive 0 0\nwait 0.4\n");
    const float coasting = view.rms(10);
    EXPECT_GT(pulling, 2.0f * idle);
    EXPECT_GT(pulling, cruising);
    EXPECT_GT(cruising, coasting);
    EXPECT_GT(coasting, idle);
    expectOnly(0, 0, 0);
}

TEST_F(Sound, PauseAndLeavingTheGameSilenceEverything) {
    intoMission(0);
    run("drive 1 0\nwait 1\npress PGame\nwait 0.5\n");
    EXPECT_EQ(view.peak(3), 0.0f);
    run("press RGame\nwait 0.5\n");
    const float playing = view.rms(10);
    EXPECT_GT(playing, 0.01f);
    engine().applicationLeft();
    run("wait 0.5\n");
    EXPECT_EQ(view.peak(3), 0.0f);
}

TEST_F(Sound, TheHitchClanksOnceAndTheChimeIsTheMissionsOwn) {
    intoMission(1);
    run("autopilot on\nuntil active join1 100\n");
    EXPECT_FALSE(view.towing());
    run("frames 2\n");
    EXPECT_EQ(view.plays("checkpoint"), 2u);
    expectOnly(0, 1, 0);
    // From here the engine pulls the car as well.
    EXPECT_TRUE(view.towing());
    run("wait 3\n");
    expectOnly(0, 1, 0);
}

TEST_F(Sound, DrivingIntoAFenceThudsOnce) {
    // Mission 2 starts facing along the fence it is to pass through: turned hard left, the
    // tractor meets it.
    intoMission(2);
    run("drive 1 -1\nwait 1.6\ndrive 1 0\nwait 6\n");
    expectOnly(0, 0, 0);
    const float before = view.rms(30);
    run("wait 8\n");
    expectOnly(1, 0, 0);
    // Held against the fence, the engine labours on.
    EXPECT_GT(view.rms(30), 0.5f * before);
}

TEST_F(Sound, DrivingIntoThePondSplashesOnce) {
    // From the first gate of mission 0 the pond lies straight ahead after a turn to the left.
    intoMission(0);
    run("autopilot on\nuntil text CheckText \"1 / 3\" 60\nautopilot off\ndrive 1 -1\nwait 0.85\ndrive 1 0\n"
        "until active GameOverPanel 20\n");
    expectOnly(0, 0, 1);
    // The mission's failure has silenced the game since.
    EXPECT_EQ(view.peak(30), 0.0f);
}

}  // namespace
}  // namespace furrow
