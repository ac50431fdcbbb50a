/*
 * Checks timed sequences, written as coroutines: how their waits count time, how they are stopped
 * by name, and how they end with their object or scene. Steps starts sequences on request and adds
 * a note at each stage, so a test advances the clock and then reads how far they got. A sequence
 * runs up to its first wait before the starting call returns, and after that it moves on only as
 * frames pass. The scheduler's size shows how many sequences are still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_world.hpp"

namespace furrow {
namespace {

// Runs small timed sequences on demand and notes each step.
class Steps : public Behaviour {
public:
    std::string_view className() const override { return "Steps"; }

    void runTimed(std::string name, double first, double second) {
        startSequence(std::move(name), Timed(first, second));
    }
    // Has no name, so that a test can show that such a sequence ends with its object too.
    void runUnnamed(double s) { startSequence(Timed(s, s)); }
    void runRealtime(double s) { startSequence("Real", Real(s)); }
    void stop(std::string_view name) { stopSequence(name); }
    int running(std::string_view name) { return app().sequences().running(*this, name); }

    std::vector<std::string> notes;

private:
    TimedSequence Timed(double first, double second) {
        notes.push_back("begin");
        co_await wait(first);
        notes.push_back("middle");
        co_await wait(second);
        notes.push_back("end");
    }
    TimedSequence Real(double s) {
        co_await waitRealtime(s);
        notes.push_back("real");
    }
};

struct SequenceFixture : ::testing::Test {
    SequenceFixture() : steps(t.add<Steps>(t.create("Host"))) {
        // Host is started and has had a frame before a test body runs, so sequences begin on a
        // running behaviour.
        t.startScene();
        t.frame();
    }
    // Must stay declared ahead of steps: members are initialised in this order, and the
    // initialiser of steps uses the world.
    test::TestWorld t;
    Steps& steps;
};

TEST_F(SequenceFixture, FirstStepRunsAtOnceAndWaitsCountScaledSeconds) {
    steps.runTimed("Seq", 1.0, 1.5);
    EXPECT_EQ(steps.notes, (std::vector<std::string>{"begin"}));
    t.frames(59);
    EXPECT_EQ(steps.notes.size(), 1u) << "59 frames are less than a second";
    t.frame();
    EXPECT_EQ(steps.notes.back(), "middle");
    t.seconds(1.5);
    EXPECT_EQ(steps.notes.back(), "end");
    // A finished sequence leaves the scheduler and does not linger there as an idle entry.
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
}

TEST_F(SequenceFixture, FrozenTimeScaleStretchesWaitsTenThousandFold) {
    t.engine.setTimeScale(0.0001f);
    steps.runTimed("Seq", 1.0, 1.0);
    // 9999 s at this scale is 0.9999 s of game time, just short of the wait; 2 s more make 1.0001
    // and end it.
    t.seconds(9999.0);
    EXPECT_EQ(steps.notes.size(), 1u);
    t.seconds(2.0);
    EXPECT_EQ(steps.notes.back(), "middle");
    t.engine.setTimeScale(1.0f);
    t.seconds(1.0);
    EXPECT_EQ(steps.notes.back(), "end");
}

TEST_F(SequenceFixture, RealTimeWaitsIgnoreTheTimeScale) {
    t.engine.setTimeScale(0.0001f);
    steps.runRealtime(0.5);
    // A scaled wait of this length would take 5000 s here, so the note can only come from counting
    // real time.
    t.seconds(0.5);
    EXPECT_EQ(steps.notes, (std::vector<std::string>{"real"}));
}

TEST_F(SequenceFixture, StopByNameEndsEverySequenceOfThatNameOnly) {
    steps.runTimed("TimerCo", 1.0, 1.0);
    steps.runTimed("TimerCo", 1.0, 1.0);
    steps.runTimed("Other", 1.0, 1.0);
    EXPECT_EQ(steps.running("TimerCo"), 2);
    steps.stop("TimerCo");
    // The stop takes effect at once, without a frame in between.
    EXPECT_EQ(steps.running("TimerCo"), 0);
    t.seconds(2.0);
    // Left alone, all three would have written "end" by now; the single one is from "Other".
    EXPECT_EQ(std::count(steps.notes.begin(), steps.notes.end(), "end"), 1);
    steps.stop("TimerCo");  // stopping what is gone does nothing
}

TEST_F(SequenceFixture, SequenceEndsWithItsObject) {
    steps.runTimed("Seq", 1.0, 1.0);
    steps.runUnnamed(1.0);
    steps.object().destroy();
    // Destruction happens at the end of this frame and must take both the named and the unnamed
    // sequence with it.
    t.frame();
    EXPECT_EQ(t.engine.scheduler().size(), 0u);
    t.seconds(3.0);  // nothing may touch the destroyed behaviour
}

// A sequence that ends its own object and then goes on waiting.
class SelfDestroying : public Behaviour {
public:
    explicit SelfDestroying(int& counter) : m_counter(counter) {}
    std::string_view className() const override { return "SelfDestroying"; }
    void start() override { startSequence("Run", Run()); }

private:
    TimedSequence Run() {
        co_await wait(0.5);
        // This only marks the object, so the code runs on to the first increment and into the next
        // wait. The object goes at the end of the frame, the wait never ends, and the counter
        // stays at 1.
        object().destroy();
        ++m_counter;
        co_await wait(0.5);
        ++m_counter;
    }
    int& m_counter;
};

TEST(Sequences, SequenceThatDestroysItsObjectNeverResumesAgain) {
    test::TestWorld t;
    int counter = 0;
    t.add<SelfDestroying>(t.create("Bomb"), counter);
    t.startScene();
    t.seconds(2.0);
    EXPECT_EQ(counter, 1);
}

// Survives scene loads when asked to; notes what reaches it.
class Keeper : public Behaviour {
public:
    explicit Keeper(int& ticks) : m_ticks(ticks) {}
    std::string_view className() const override { return "Keeper"; }
    void start() override {
        // Runs in the first frame, thus before the load that the test asks for later takes effect.
        object().dontDestroyOnLoad();
        startSequence("Tick", Tick());
    }

private:
    TimedSequence Tick() {
        for (;;) {
            co_await wait(1.0);
            ++m_ticks;
        }
    }
    int& m_ticks;
};

TEST(SceneLoad, EndsEverythingButSurvivorsAndStartsTheNewScene) {
    test::TestPrefs prefs;
    Engine engine(prefs);
    int keeperTicks = 0;
    int builds = 0;
    SceneObject doomed;
    engine.registerScene("First", [&](World& w) {
        w.addBehaviour<Keeper>(w.create("AdManager"), keeperTicks);
        doomed = w.create("Menu");
        w.addBehaviour<Steps>(doomed);
    });
    engine.registerScene("Second", [&](World& w) {
        ++builds;
        w.create("Level");
    });
    engine.launch("First");
    engine.frame(1.0 / 60);
    // Waits this long are still pending when the scene changes, so their absence from the
    // scheduler afterwards is due to the load.
    doomed.behaviour<Steps>()->runTimed("Seq", 5.0, 5.0);
    engine.loadScene("Second");
    EXPECT_EQ(engine.currentScene(), "First") << "the load waits for the end of the frame";
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.currentScene(), "Second");
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(doomed.valid());
    EXPECT_TRUE(SceneObject(&engine.world(), engine.world().find("AdManager")).valid());
    EXPECT_TRUE(SceneObject(&engine.world(), engine.world().find("Level")).valid());
    EXPECT_EQ(engine.scheduler().size(), 1u) << "only the survivor's sequence is left";
    // Two seconds of frames for a tick each second. The frame that did the load counts as well,
    // but 121 frames are still far from the 180 that a third tick needs.
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(keeperTicks, 2);
}

}  // namespace
}  // namespace furrow
