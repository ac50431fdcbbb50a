/*
 * Runs the tow mission controller GamePlay inside a simulated scene, frame by frame, and checks
 * the scene objects, stored preferences, log lines and engine state it leaves behind. The tests
 * build a Tow, store the preferences they need, and then call begin, which runs the scene start
 * and the first frame. After that they act on the controller through contacts (enter, stay, hit)
 * or by invoking its methods by name. Delays are pinned to one frame: the test runs one frame
 * short of the delay, checks that nothing has changed, then steps once more. StopCo is class-wide,
 * so it is reset for every Tow.
 */
#include "missions/game_play.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mission_scene.hpp"

namespace furrow {
namespace {

using test::framesIn;
using test::near;

// Tests compare the whole string, so the line breaks and the trailing spaces are part of the
// expected text.
constexpr const char* kGoToLocation = "GO TO LOCATION\nFOLLOW CHECKPOINT ";
constexpr const char* kPullTheCar = "PULL THE CAR\nFOLLOW CHECKPOINT \nGO TO FINAL POINT ";

// A tow mission scene: the shared scene plus the tow controller's own objects.
struct Tow {
    // The initialisers use t and then s, which works because members are built in declaration
    // order. The chain length defaults to three elements, which is where the "/ 3" in the counter
    // checks comes from.
    explicit Tow(int levels, int chain = 3) : s(t, levels, chain), gp(t.add<GamePlay>(s.vehicle)) {
        // Class-wide state outlives a single controller, so without this reset one case would
        // start with the flags left by the one before.
        GamePlay::resetClassWide();
        s.wire(gp);
        gp.GameOverPanel = s.FailPanel;
        // The cars start inactive, so one found active after begin was switched on by the
        // controller.
        for (int k = 0; k < 7; ++k) gp.JoinCars.push_back(t.create("JoinCars[" + std::to_string(k) + "]", {}, false));
        gp.join1 = t.create("join1");
        gp.join1.components()->animator.emplace();
        // The rope has to be the first child of join1, because the hitch test reaches its animator
        // through child(0).
        SceneObject rope = t.create("Rope", gp.join1);
        rope.components()->animator.emplace();
        gp.join2 = t.create("join2", {}, false);
        gp.ster = t.create("ster");
        gp.tillt = t.create("tillt", {}, false);
        gp.CameraView = t.create("CameraView", {}, false);
        for (int k = 0; k < levels; ++k) {
            SceneObject hitch = t.create("TruckSetPos[" + std::to_string(k) + "]");
            // Hitch points lie 100 units apart along x, so level 1 is at (100, 0, 200). The
            // quarter turn lets a test see that the heading was taken over as well as the
            // position.
            hitch.transform().setPosition({100.0f * static_cast<float>(k), 0, 200});
            hitch.transform().setRotation(Quat::euler(0, 90, 0));
            gp.TruckSetPos.push_back(hitch.transform());
        }
    }

    // Scene start and the first frame, with "Level" at `level`.
    void begin(int level) {
        // Overwrites any "Level" stored earlier, so a test picks its level through the argument.
        // Other preferences, such as "MissionCheck", are stored by the test before this call.
        t.prefs.setInt("Level", level);
        // Half volume differs from both silence and full volume, so a check for 0.5 proves that
        // the stored setting was applied.
        t.prefs.setFloat("Sound", 0.5f);
        t.startScene();
        t.frame();
    }
    // Counts the coroutines with this name that belong to the main controller. A second controller
    // in the scene has to be asked for separately, as the tractor test does.
    [[nodiscard]] int running(std::string_view name) { return t.engine.scheduler().running(gp, name); }
    [[nodiscard]] int missionCheck() const { return t.prefs.getInt("MissionCheck"); }

    // The world must stay the first member: the scene and the controller are built in it, and
    // reverse destruction order makes it the last to go.
    test::TestWorld t;
    test::MissionScene s;
    GamePlay& gp;
};

TEST(GamePlaySetUp, PlacesTheVehicleActivatesTheLevelAndShowsTheChain) {
    Tow tow(2);
    // Near-zero time scale, zero volume and a raised StopCo are how a finished mission leaves the
    // engine. Setup has to undo these three, or the next mission would start frozen, silent and
    // already stopped.
    tow.t.engine.setTimeScale(0.0001f);
    tow.t.engine.setMasterVolume(0.0f);
    GamePlay::StopCo = true;
    tow.begin(1);
    const auto& s = tow.s;

    EXPECT_EQ(tow.t.engine.timeScale(), 1.0f);
    EXPECT_EQ(tow.t.engine.masterVolume(), 0.5f);
    EXPECT_FALSE(GamePlay::StopCo);
    EXPECT_FALSE(s.roots[0].root.activeSelf());
    EXPECT_TRUE(s.roots[1].root.activeSelf());
    EXPECT_TRUE(s.InstructionPanel.activeSelf());
    EXPECT_TRUE(near(s.vehicle.transform().position(), s.startPoints[1].position()));
    EXPECT_TRUE(near(s.vehicle.transform().forward(), s.startPoints[1].forward()));
    EXPECT_EQ(s.CheckText.text(), "0 / 3");
    EXPECT_TRUE(tow.t.logged("chechpointCount 3"));
    // Gathering leaves the chain as the scene has it.
    EXPECT_TRUE(s.roots[1].chain[0].activeSelf());
    EXPECT_FALSE(s.roots[1].chain[1].activeSelf());
    // The arrow already points at this level's "P1", not level 0's.
    EXPECT_TRUE(s.arrowPointsAt(s.roots[1].p1));
    EXPECT_EQ(tow.running("TimerCo"), 0) << "the countdown waits for the instruction panel";
}

// In the table, odd levels from 1 to 13 pull a car and even levels do not. The car's index is
// (level - 1) / 2, so level 5 shows JoinCars[2]. Level 14 is past the table, so its text stays as
// the scene has it.
TEST(GamePlaySetUp, LevelTableSetsTextAndCarToPull) {
    struct Case {
        int level;
        const char* text;
        int joinCar;  // -1: no car to pull
    };
    const std::vector<Case> cases = {
        {0, kGoToLocation, -1},  {1, kPullTheCar, 0},  {2, kGoToLocation, -1},  {3, kPullTheCar, 1},
        {4, kGoToLocation, -1},  {5, kPullTheCar, 2},  {6, kGoToLocation, -1},  {7, kPullTheCar, 3},
        {8, kGoToLocation, -1},  {9, kPullTheCar, 4},  {10, kGoToLocation, -1}, {11, kPullTheCar, 5},
        {12, kGoToLocation, -1}, {13, kPullTheCar, 6}, {14, "Scene text", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Fifteen levels make number 14 a real level of the scene. Otherwise it would fall back to
        // level 0 and the case past the table would not be reached.
        Tow tow(15);
        tow.begin(c.level);
        EXPECT_EQ(tow.s.InsText.text(), c.text);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(tow.gp.JoinCars[static_cast<std::size_t>(k)].activeSelf(), k == c.joinCar);
        // join1 and join2 are opposites: a level with a car to pull hides the first and shows the
        // second.
        EXPECT_EQ(tow.gp.join1.activeSelf(), c.joinCar < 0);
        EXPECT_EQ(tow.gp.join2.activeSelf(), c.joinCar >= 0);
        // Roots up to the level are switched off, the level's own on again; a level past the
        // table still sets up by its number.
        for (int k = 0; k < 15; ++k)
            EXPECT_EQ(tow.s.roots[static_cast<std::size_t>(k)].root.activeSelf(), k == c.level) << "root " << k;
        EXPECT_TRUE(near(tow.s.vehicle.transform().position(),
                         tow.s.startPoints[static_cast<std::size_t>(c.level)].position()));
    }
}

TEST(GamePlaySetUp, LevelOutsideTheSceneFallsBackToTheFirstMission) {
    // With two levels the valid numbers are 0 and 1, so 2 is the first one past the end. The other
    // two cover a number far too high and a negative one.
    for (const int stored : {27, -3, 2}) {
        SCOPED_TRACE("Level " + std::to_string(stored));
        Tow tow(2);
        tow.begin(stored);
        EXPECT_TRUE(tow.t.logged("Level " + std::to_string(stored) + " is not in this scene; playing level 0"));
        EXPECT_TRUE(tow.s.roots[0].root.activeSelf());
        EXPECT_FALSE(tow.s.roots[1].root.activeSelf());
        EXPECT_EQ(tow.s.InsText.text(), kGoToLocation);
        EXPECT_TRUE(near(tow.s.vehicle.transform().position(), tow.s.startPoints[0].position()));
        EXPECT_EQ(tow.s.CheckText.text(), "0 / 3");

        // Clearing it counts as clearing mission 0, and the hitch point is level 0's.
        tow.gp.time = 5.0f;
        // The time is already 5.0, beyond the two second threshold, so a single step in the zone
        // sets off the hitch.
        tow.s.stay(tow.s.thing("Hitch", "Bus_Park"), 1);
        EXPECT_TRUE(near(tow.s.vehicle.transform().position(), tow.gp.TruckSetPos[0].position()));
        tow.gp.invoke("OnLevelComplete");
        // By 1.5 s the unlock is stored and logged. The completion panel takes 3 s longer when a
        // mission is unlocked, so it is not checked here.
        tow.t.seconds(1.5);
        EXPECT_EQ(tow.missionCheck(), 1);
        EXPECT_TRUE(tow.t.logged("1 is the next mission "));
    }
}

// A limit of 3 shows "3" after one second, "2" after two and "1" after three, and the mission
// fails in that same frame. Limits of 0 and -2 show nothing and fail as soon as the panel closes.
TEST(GamePlayCountdown, ShowsEachSecondBeforeTakingItOffAndFailsAfterTheLast) {
    struct Case {
        int limit;
        std::vector<std::string> shown;  // text after each whole second
    };
    const std::vector<Case> cases = {{3, {"3", "2", "1"}}, {1, {"1"}}, {0, {}}, {-2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        Tow tow(1);
        // Set before begin so that the limit is in place whenever the controller reads it.
        tow.gp.SetLevelTime[0] = c.limit;
        tow.begin(0);
        tow.t.seconds(5.0);  // the countdown waits for the panel to close
        EXPECT_EQ(tow.s.TimerText.text(), "Timer");

        ASSERT_TRUE(tow.gp.invoke("InstExit"));
        EXPECT_FALSE(tow.s.InstructionPanel.activeSelf());
        std::string before = "Timer";
        for (const std::string& text : c.shown) {
            // Checked before each second is played, so a countdown that ends a second early is
            // caught here.
            EXPECT_FALSE(GamePlay::StopCo);
            // One frame short of the second the old text must still stand; the single frame after
            // it brings the new one.
            tow.t.frames(framesIn(1.0) - 1);
            EXPECT_EQ(tow.s.TimerText.text(), before);
            tow.t.frame();
            EXPECT_EQ(tow.s.TimerText.text(), text);
            before = text;
        }
        // Just after the last second is shown (or at once for no time at all) the mission fails.
        EXPECT_TRUE(GamePlay::StopCo);
        EXPECT_EQ(tow.running("Failed"), 1);
        EXPECT_EQ(tow.t.engine.masterVolume(), 0.0f);
        tow.t.seconds(3.0);
        // Three more seconds show that the text stays at the last value, "1" for the positive
        // limits and the scene's own "Timer" for the others.
        EXPECT_EQ(tow.s.TimerText.text(), before) << "\"0\" is never shown";
    }
}

// Entering an element destroys it, plays a sound, raises the counter, switches on the next element
// and turns the arrow to it. The last one has no successor, so "AllCollected" is logged instead.
TEST(GamePlayChain, CounterAndArrowFollowTheChainUntilItIsUsedUp) {
    Tow tow(1);
    tow.begin(0);
    const auto& s = tow.s;
    const auto& chain = s.roots[0].chain;

    s.enter(chain[0]);
    EXPECT_EQ(s.sounds(), 1u);
    EXPECT_EQ(s.CheckText.text(), "1 / 3");
    EXPECT_FALSE(chain[0].valid());
    EXPECT_TRUE(chain[1].activeSelf());
    EXPECT_TRUE(s.arrowPointsAt(chain[1]));

    s.enter(chain[1]);
    EXPECT_EQ(s.CheckText.text(), "2 / 3");
    EXPECT_TRUE(chain[2].activeSelf());
    EXPECT_FALSE(tow.t.logged("AllCollected"));

    s.enter(chain[2]);
    EXPECT_EQ(s.CheckText.text(), "3 / 3");
    EXPECT_EQ(s.sounds(), 3u);
    EXPECT_TRUE(tow.t.logged("AllCollected"));
    // The last element is gone; the arrow keeps the heading it had.
    const Quat lastHeading = s.Arrow.transform().rotation();
    tow.t.frames(2);
    EXPECT_EQ(s.Arrow.transform().rotation(), lastHeading);

    // A fourth contact finds the chain used up.
    SceneObject stray = s.thing("Stray", "CheckPoints");
    s.enter(stray);
    EXPECT_EQ(s.CheckText.text(), "3 / 3");
    EXPECT_EQ(s.sounds(), 3u);
    EXPECT_TRUE(stray.valid());
}

// A CheckPoint2 contact raises the counter and lights the next chain element like an ordinary one.
// It differs in that it is silent, switches the arrow off, and destroys the zone touched while the
// chain's own element stays.
TEST(GamePlayChain, CheckPoint2EndsGuidanceWithoutSound) {
    Tow tow(1);
    tow.begin(0);
    const auto& s = tow.s;
    // Taken before the gate is touched, to show at the end that the arrow was not turned again.
    const Quat aimed = s.Arrow.transform().rotation();
    SceneObject gate = s.thing("Gate", "CheckPoint2");

    s.enter(gate);
    EXPECT_FALSE(gate.valid());
    EXPECT_EQ(s.CheckText.text(), "1 / 3");
    EXPECT_EQ(s.sounds(), 0u);
    EXPECT_FALSE(s.Arrow.activeSelf());
    EXPECT_TRUE(s.roots[0].chain[0].valid()) << "no chain element of its own is destroyed";
    EXPECT_TRUE(s.roots[0].chain[1].activeSelf());

    // The arrow stays off and unaimed even when shown again.
    s.Arrow.setActive(true);
    // Entering a real chain element would normally turn the arrow to the next one, so an unchanged
    // heading here proves that guidance has ended for good.
    s.enter(s.roots[0].chain[0]);
    tow.t.frame();
    EXPECT_EQ(s.Arrow.transform().rotation(), aimed);
}

// CheckPoint2 zones and hitch zones move along the chain like its elements; past its end they
// only say so.
TEST(GamePlayChain, CheckPoint2AndHitchLightTheNextElementUntilTheChainEnds) {
    for (const std::string tag : {"CheckPoint2", "Bus_Park"}) {
        SCOPED_TRACE(tag);
        // A chain of two is the shortest that shows both outcomes: the first zone lights chain[1],
        // and the second reaches the end and logs "AllCollected".
        Tow tow(1, 2);
        tow.begin(0);
        // Matters only for the hitch zone, which fires above 2.0 s; with 5.0 already on the clock
        // one step is enough.
        tow.gp.time = 5.0f;
        const auto& chain = tow.s.roots[0].chain;
        // The two tags answer to different contacts: a hitch zone reacts to time spent inside, a
        // CheckPoint2 zone to being entered.
        auto touch = [&](SceneObject zone) {
            if (tag == "Bus_Park")
                tow.s.stay(zone, 1);
            else
                tow.s.enter(zone);
        };

        SceneObject first = tow.s.thing("Zone 1", tag);
        touch(first);
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(tow.s.CheckText.text(), "1 / 2");
        EXPECT_TRUE(chain[1].activeSelf());
        EXPECT_FALSE(tow.t.logged("AllCollected"));

        SceneObject second = tow.s.thing("Zone 2", tag);
        touch(second);
        EXPECT_FALSE(second.valid());
        EXPECT_EQ(tow.s.CheckText.text(), "2 / 2");
        EXPECT_TRUE(tow.t.logged("AllCollected"));
        EXPECT_TRUE(chain[0].valid() && chain[1].valid()) << "neither destroys a chain element";
    }
}

// The threshold is strict. Starting at 1.98, the first step of 0.02 brings the time to 2.0 and
// nothing happens; the second takes it past 2.0 and the hitch fires.
TEST(GamePlayHitch, FiresOnlyAboveTwoSecondsThenPlaysTheHitch) {
    Tow tow(2);
    tow.begin(1);
    const auto& s = tow.s;
    SceneObject zone = s.thing("Hitch", "Bus_Park");
    const float justBelow = 2.0f - 0.02f;
    // Float sums can land slightly off, and a result just above 2.0 would fire one step early.
    // This stops the test if the arithmetic does not give exactly 2.0.
    ASSERT_EQ(justBelow + 0.02f, 2.0f) << "the step below must land exactly on 2.0";

    tow.gp.time = justBelow;
    s.stay(zone, 1);
    EXPECT_EQ(tow.gp.time, 2.0f);
    EXPECT_TRUE(zone.valid()) << "exactly 2.0 does not fire";
    EXPECT_FALSE(s.frozen());

    s.stay(zone, 1);
    EXPECT_FALSE(zone.valid());
    EXPECT_TRUE(s.frozen());
    EXPECT_TRUE(near(s.vehicle.transform().position(), tow.gp.TruckSetPos[1].position()));
    EXPECT_TRUE(near(s.vehicle.transform().forward(), tow.gp.TruckSetPos[1].forward()));
    EXPECT_EQ(s.CheckText.text(), "1 / 3");
    EXPECT_FALSE(s.Arrow.activeSelf());
    EXPECT_TRUE(s.roots[1].chain[1].activeSelf());

    // PlayerWait: the hitch object and view after 2 s, the rope's animation 1.5 s later.
    const Animator hitch(tow.gp.join1);
    // Level 1 has a car to pull, so setup hid join1, and its return marks the end of the first
    // wait. The rope is its child and animates only after the second wait, 3.5 s after the hitch.
    const Animator rope(tow.gp.join1.transform().child(0).object());
    tow.t.frames(framesIn(2.0) - 1);
    EXPECT_FALSE(tow.gp.join1.activeSelf());
    tow.t.frame();
    EXPECT_TRUE(tow.gp.join1.activeSelf());
    EXPECT_TRUE(tow.gp.CameraView.activeSelf());
    EXPECT_TRUE(hitch.enabled());
    EXPECT_FALSE(rope.enabled());
    tow.t.frames(framesIn(1.5) - 1);
    EXPECT_FALSE(rope.enabled());
    tow.t.frame();
    EXPECT_TRUE(rope.enabled());

    // The time is never reset: a second hitch zone fires on its first step.
    SceneObject second = s.thing("Hitch 2", "Bus_Park");
    s.stay(second, 1);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(s.CheckText.text(), "2 / 3");
}

// Both endings raise MissionCheck by one and log it when the level equals it, so 5 at level 5
// becomes 6. The final point also raises it when the level is one below, so 5 at level 4 becomes
// 6, but without a log line or the longer wait. Lower levels change nothing.
TEST(GamePlayEnding, UnlockingAtTheFinalPointAndOnLevelComplete) {
    struct Case {
        int missionCheck;
        int level;
        bool finalPoint;  // false: OnLevelComplete
        int after;
        // Holds the log line expected when the frontier moves. Its presence also selects the
        // longer wait for the panel below.
        std::optional<std::string> line;
    };
    const std::vector<Case> cases = {
        {5, 5, false, 6, "6 is the next mission "},
        {5, 5, true, 6, "6 is the next mission "},
        {5, 4, true, 6, std::nullopt},  // two above the level just played
        {5, 3, true, 5, std::nullopt},
        {5, 4, false, 5, std::nullopt},
        {0, 0, true, 1, "1 is the next mission "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("MissionCheck " + std::to_string(c.missionCheck) + ", level " + std::to_string(c.level) +
                     (c.finalPoint ? ", final point" : ", OnLevelComplete"));
        Tow tow(6);
        tow.t.prefs.setInt("MissionCheck", c.missionCheck);
        tow.begin(c.level);
        // Starts the countdown, so that finding no TimerCo later shows that the ending stopped it.
        tow.gp.invoke("InstExit");
        if (c.finalPoint) {
            SceneObject end = tow.s.thing("Final", "EndPoint");
            tow.s.enter(end);
            EXPECT_FALSE(end.valid());
            // The final point also counts as a step of the chain; OnLevelComplete is not a contact
            // and has no such check.
            EXPECT_EQ(tow.s.CheckText.text(), "1 / 3");
        } else {
            tow.gp.invoke("OnLevelComplete");
        }
        EXPECT_EQ(tow.running("TimerCo"), 0);
        EXPECT_TRUE(tow.s.frozen());
        EXPECT_TRUE(tow.gp.CameraView.activeSelf());
        EXPECT_FALSE(tow.s.Arrow.activeSelf());
        EXPECT_EQ(tow.t.engine.masterVolume(), 0.0f);
        EXPECT_TRUE(GamePlay::StopCo);

        // The panel after 1.5 s, or 3 s later when the frontier moved; frozen 1 s after it.
        const double panelAt = c.line ? 4.5 : 1.5;
        tow.t.frames(framesIn(panelAt) - 1);
        EXPECT_FALSE(tow.s.LevelCompletePanel.activeSelf());
        tow.t.frame();
        EXPECT_TRUE(tow.s.LevelCompletePanel.activeSelf());
        EXPECT_EQ(tow.missionCheck(), c.after);
        EXPECT_EQ(c.line.has_value(), tow.t.logged(c.line.value_or("")));
        tow.t.frames(framesIn(1.0) - 1);
        // The scale must stay at 1 until this frame, a full second after the panel. With an unlock
        // that makes 5.5 s from the ending, without one 2.5 s.
        EXPECT_EQ(tow.t.engine.timeScale(), 1.0f);
        tow.t.frame();
        EXPECT_EQ(tow.t.engine.timeScale(), 0.0001f);
        EXPECT_TRUE(tow.s.NextBtn.activeSelf());
    }
}

// Level 13 is the last of the fourteen, so there is no next mission to offer; level 12 shows that
// the one before it keeps the button.
TEST(GamePlayEnding, NextButtonHidesOnlyAfterTheLastMission) {
    for (const int level : {12, 13}) {
        Tow tow(14);
        tow.begin(level);
        tow.gp.invoke("OnLevelComplete");
        // Neither level matches the unlock frontier, so the panel is due at 1.5 s and 3 s is
        // enough.
        tow.t.seconds(3.0);
        EXPECT_TRUE(tow.s.LevelCompletePanel.activeSelf());
        EXPECT_EQ(tow.s.NextBtn.activeSelf(), level != 13) << "level " << level;
    }
}

// Failing runs in three waits: 0.5 s until the vehicle freezes, 2 s more until the panel, and 1 s
// more until time nearly stops. Counted from the contact these fall at 0.5, 2.5 and 3.5 s.
TEST(GamePlayEnding, FailedFreezesAfterHalfASecondAndShowsThePanel) {
    Tow tow(1);
    tow.begin(0);
    tow.gp.invoke("InstExit");
    tow.s.hit(tow.s.thing("Lake", "Water"));
    EXPECT_TRUE(GamePlay::StopCo);
    EXPECT_EQ(tow.t.engine.masterVolume(), 0.0f);
    EXPECT_EQ(tow.running("TimerCo"), 0) << "the flag stops the countdown on the frame's stop test";

    tow.t.frames(framesIn(0.5) - 1);
    EXPECT_FALSE(tow.s.frozen());
    tow.t.frame();
    EXPECT_TRUE(tow.s.frozen());
    tow.t.frames(framesIn(2.0) - 1);
    EXPECT_FALSE(tow.s.FailPanel.activeSelf());
    tow.t.frame();
    EXPECT_TRUE(tow.s.FailPanel.activeSelf());
    // The volume is already zero from the start of the failure, so it is raised here to make the
    // second mute visible.
    tow.t.engine.setMasterVolume(1.0f);
    tow.t.frames(framesIn(1.0) - 1);
    EXPECT_EQ(tow.t.engine.timeScale(), 1.0f);
    tow.t.frame();
    EXPECT_EQ(tow.t.engine.timeScale(), 0.0001f);
    EXPECT_EQ(tow.t.engine.masterVolume(), 0.0f) << "muted again at the end";
}

TEST(GamePlayEnding, FailurePanelSaysWhy) {
    struct Case {
        const char* name;
        // Each case gets the Tow built for it in the loop, so one failure cannot carry over into
        // the next.
        std::function<void(Tow&)> fail;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"water by trigger", [](Tow& tow) { tow.s.enter(tow.s.thing("Lake", "Water")); }, "fell into the water"},
        {"water by collision", [](Tow& tow) { tow.s.hit(tow.s.thing("Lake", "Water")); }, "fell into the water"},
        {"the countdown", [](Tow& tow) { tow.t.seconds(2.0); }, "time ran out"},
        // The clock runs out in the half second before the vehicle is frozen: the first cause stays.
        {"water, then the countdown",
         [](Tow& tow) {
             // Of the two second limit 0.1 s is left, less than the 0.5 s before the freeze, so
             // the limit passes while the water failure is still in its first wait.
             tow.t.seconds(1.9);
             tow.s.hit(tow.s.thing("Lake", "Water"));
         },
         "fell into the water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tow tow(1);
        tow.gp.SetLevelTime[0] = 2;
        tow.begin(0);
        tow.gp.invoke("InstExit");
        c.fail(tow);
        EXPECT_EQ(tow.s.FailReason.text(), "") << "written with the panel";
        // The panel appears 2.5 s after the failure, so 3 s is enough to see it with its reason.
        tow.t.seconds(3.0);
        ASSERT_TRUE(tow.s.FailPanel.activeSelf());
        EXPECT_EQ(tow.s.FailReason.text(), c.reason);
    }
}

// Contacts may arrive as a trigger and as a collision, and repeatedly. The three here come without
// a frame in between, so the failure must be marked at once, not after its first wait.
TEST(GamePlayEnding, OnlyTheFirstWaterContactFails) {
    Tow tow(1);
    tow.begin(0);
    SceneObject lake = tow.s.thing("Lake", "Water");
    tow.s.enter(lake);
    tow.s.hit(lake);
    tow.s.enter(lake);
    EXPECT_EQ(tow.running("Failed"), 1);
}

// A mission ends once: whichever ending starts first runs alone.
TEST(GamePlayEnding, CountdownOutBeforeTheFinalPointDoesNotComplete) {
    Tow tow(2);
    tow.gp.SetLevelTime[1] = 1;
    // One above the level played is a value that a final point would raise to 3, so finding 2 at
    // the end proves that the contact was ignored rather than had nothing to unlock.
    tow.t.prefs.setInt("MissionCheck", 2);
    tow.begin(1);
    tow.gp.invoke("InstExit");
    tow.t.seconds(1.0);
    ASSERT_EQ(tow.running("Failed"), 1);

    tow.t.seconds(0.5);
    SceneObject end = tow.s.thing("Final", "EndPoint");
    tow.s.enter(end);
    EXPECT_EQ(tow.running("Complete"), 0);
    // The zone and the counter are untouched too, so the contact is turned away before any of its
    // effects.
    EXPECT_TRUE(end.valid());
    EXPECT_EQ(tow.s.CheckText.text(), "0 / 3");
    EXPECT_EQ(tow.missionCheck(), 2) << "a failed mission unlocks nothing";

    tow.t.seconds(5.0);
    EXPECT_TRUE(tow.s.FailPanel.activeSelf());
    EXPECT_FALSE(tow.s.LevelCompletePanel.activeSelf());
}

// Starts one ending and tries another shortly after. The pairs cover both orders of failing and
// completing as well as repeats of the same ending.
TEST(GamePlayEnding, NoSecondEndingAfterTheFirst) {
    struct Case {
        const char* name;
        std::function<void(Tow&)> first;
        std::function<void(Tow&)> second;
        const char* running;
    };
    auto water = [](Tow& tow) { tow.s.hit(tow.s.thing("Lake", "Water")); };
    auto gameOver = [](Tow& tow) { tow.gp.invoke("OnGameOver"); };
    auto levelComplete = [](Tow& tow) { tow.gp.invoke("OnLevelComplete"); };
    auto finalPoint = [](Tow& tow) { tow.s.enter(tow.s.thing("Final", "EndPoint")); };
    const std::vector<Case> cases = {
        {"OnGameOver twice", gameOver, gameOver, "Failed"},
        {"countdown out, then water", gameOver, water, "Failed"},
        {"final point, then water", finalPoint, water, "Complete"},
        {"final point, then OnGameOver", finalPoint, gameOver, "Complete"},
        {"two final points", finalPoint, finalPoint, "Complete"},
        {"water, then OnLevelComplete", water, levelComplete, "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tow tow(1);
        tow.begin(0);
        c.first(tow);
        // Shorter than the first wait of either ending (0.5 s for Failed, 1.5 s for Complete), so
        // the first coroutine is still running and can be counted.
        tow.t.seconds(0.25);
        c.second(tow);
        // The sum catches a second ending of either kind; the next check shows that the survivor
        // is the one that started first.
        EXPECT_EQ(tow.running("Failed") + tow.running("Complete"), 1);
        EXPECT_EQ(tow.running(c.running), 1);
    }
}

TEST(GamePlayEnding, PanelComesWithTheBottomRightBannerThenTheInterstitial) {
    using Shows = std::vector<std::string_view>;
    for (const bool completes : {true, false}) {
        SCOPED_TRACE(completes ? "Complete" : "Failed");
        // Declared before the Tow, so it is destroyed after the world it is installed in.
        test::AdWatch watch;
        Tow tow(2);
        watch.install(tow.t);
        // Level 0 lies far below 5, so nothing is unlocked and the completion panel comes at 1.5 s
        // instead of 4.5 s.
        tow.t.prefs.setInt("MissionCheck", 5);
        tow.begin(0);
        watch.ads->RequestBottomRightLargeBanner();
        // Gives the interstitial time to load; if it were not ready, the order checked below would
        // mean nothing.
        tow.t.seconds(1.0);
        ASSERT_TRUE(watch.network.isInterstitialLoaded(watch.ads->Interstitial));

        // Comes after the loading, so that the requests compared below are those of the ending.
        watch.mark();
        tow.gp.invoke(completes ? "OnLevelComplete" : "OnGameOver");
        tow.t.frames(framesIn(completes ? 1.5 : 2.5) - 1);
        EXPECT_EQ(watch.asked(), Shows{});
        tow.t.frame();
        // The comparison covers order as well as content: the banner must be asked for before the
        // interstitial, both in the frame that shows the panel.
        EXPECT_EQ(watch.asked(), (Shows{adevent::BannerShow, adevent::InterstitialShow}));
    }
}

// The mission scene binds START and the camera button to the controllers of both tractors; only
// the chosen tractor is active, so only its controller answers, once however often START is hit.
TEST(GamePlayControls, StartAndCameraButtonsReachOnlyTheChosenTractorsController) {
    Tow tow(1);
    // Inactive like the tractor the player did not choose. Its controller exists and is bound to
    // both buttons, so only its inactive state keeps it from answering.
    SceneObject spare = tow.t.create("Tractor2", "Player", {}, false);
    GamePlay& spareController = tow.t.add<GamePlay>(spare);
    SceneObject start = tow.t.create("StartButton", tow.s.InstructionPanel);
    start.components()->button = ButtonData{
        true, {Binding{tow.s.vehicle, "InstExit", {}, "GamePlay"}, Binding{spare, "InstExit", {}, "GamePlay"}}};
    SceneObject camera = tow.t.create("CameraButton");
    camera.components()->button = ButtonData{
        true, {Binding{tow.s.vehicle, "CameraChange", {}, "GamePlay"}, Binding{spare, "CameraChange", {}, "GamePlay"}}};
    tow.begin(0);
    ASSERT_TRUE(tow.s.InstructionPanel.activeSelf());

    tow.t.engine.queueClick(start);
    // The second click in the same frame must not start a second countdown, which the count of one
    // TimerCo checks.
    tow.t.engine.queueClick(start);
    tow.t.engine.queueClick(camera);
    tow.t.frame();
    EXPECT_FALSE(tow.s.InstructionPanel.activeSelf());
    EXPECT_EQ(tow.running("TimerCo"), 1);
    EXPECT_TRUE(tow.s.Camera1.activeSelf());
    EXPECT_FALSE(tow.s.VehicleCamera.activeSelf());
    EXPECT_EQ(tow.t.engine.scheduler().running(spareController, "TimerCo"), 0);
    // Still zero, so the camera click did not move the spare controller's cycle along unseen.
    EXPECT_EQ(spareController.cam, 0);
}

// The cycle goes from 0 to 1, 2 and back to 0, with one camera active at a time. The fourth press
// shows that it starts over properly.
TEST(GamePlayControls, CameraCycleComesBackToTheChaseCamera) {
    Tow tow(1);
    tow.begin(0);
    const auto& s = tow.s;
    struct Shown {
        bool vehicle, one, two;
        int cam;
    };
    const std::vector<Shown> after = {
        {false, true, false, 1}, {false, false, true, 2}, {true, false, false, 0}, {false, true, false, 1}};
    for (const Shown& want : after) {
        tow.gp.invoke("CameraChange");
        EXPECT_EQ(s.VehicleCamera.activeSelf(), want.vehicle);
        EXPECT_EQ(s.Camera1.activeSelf(), want.one);
        EXPECT_EQ(s.Camera2.activeSelf(), want.two);
        EXPECT_EQ(tow.gp.cam, want.cam);
    }
    // Outside the cycle only the number moves.
    tow.gp.cam = 5;
    tow.gp.invoke("CameraChange");
    EXPECT_EQ(tow.gp.cam, 6);
    // Still the camera from the fourth press above: the number went from 5 to 6 without any camera
    // being switched.
    EXPECT_TRUE(s.Camera1.activeSelf());
}

// Steer hides ster and shows tillt, and Tilt swaps them back. The engine's steering mode is set
// first so that a change made by either call would show.
TEST(GamePlayControls, SteerAndTiltSwapTheirObjectsOnly) {
    Tow tow(1);
    tow.begin(0);
    tow.t.engine.setSteeringInputMode(SteeringInputMode::SteeringWheel);
    tow.gp.invoke("Steer");
    EXPECT_FALSE(tow.gp.ster.activeSelf());
    EXPECT_TRUE(tow.gp.tillt.activeSelf());
    tow.gp.invoke("Tilt");
    EXPECT_TRUE(tow.gp.ster.activeSelf());
    EXPECT_FALSE(tow.gp.tillt.activeSelf());
    EXPECT_EQ(tow.t.engine.steeringInputMode(), SteeringInputMode::SteeringWheel);
}

}  // namespace
}  // namespace furrow
