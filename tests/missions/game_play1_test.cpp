/*
 * Plays the GamePlay1 cargo mission from scene start to its ending in simulated time. CargoRun
 * builds the scene and clears the class-wide state of GamePlay and GamePlay1; a test then adjusts
 * preferences or limits, calls begin, starts the countdown with InstExit where it matters, and
 * feeds in zones, water or dropped cargo. Both endings, Failed and Complete, run as named
 * sequences on the controller, so tests can count them and step to the frame before and the frame
 * of a change.
 */
#include "missions/game_play1.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mission_scene.hpp"
#include "missions/game_play.hpp"

namespace furrow {
namespace {

using test::framesIn;
using test::near;

// Levels 0 to 19 alternate between the two texts, even ones asking for the pickup and odd ones
// warning against a drop. They are compared exactly, line breaks and spelling included.
constexpr const char* kPickTheCargo = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nAND PICK THE CARGO";
constexpr const char* kDoNotDrop = "FOLLOW CHECKPOINT\nGO TO FINAL POINT\nDONOT DROP THE CARGO";
// 5 × 0.02 a physics step on a bar from 0 to 10.
constexpr int kStepsToFill = 100;

// A cargo mission scene: the shared scene plus the cargo controller's own objects.
struct CargoRun {
    // The controller joins the vehicle in the initializer list; then the class-wide state is
    // cleared and the references are filled in, all before the scene starts. The default chain of
    // 3 is what texts such as "0 / 3" count against.
    explicit CargoRun(int levels, int chain = 3) : s(t, levels, chain), gp(t.add<GamePlay1>(s.vehicle)) {
        GamePlay::resetClassWide();
        GamePlay1::resetClassWide();
        s.wire(gp);
        gp.LevelFailPanel = s.FailPanel;
        for (int k = 0; k < levels; ++k) {
            const std::string n = std::to_string(k);
            // Cargo starts hidden on the vehicle and CargoLevel visible in the scene, so a swap
            // shows as one turning on and the other off.
            gp.Cargo.push_back(t.create("Cargo[" + n + "]", s.vehicle, false));
            gp.CargoLevel.push_back(t.create("CargoLevel[" + n + "]"));
        }
        gp.ParkCamera = t.create("ParkCamera", {}, false);
        SceneObject bar = t.create("SliderGame");
        bar.components()->slider = SliderData{0.0f, 10.0f, 0.0f, {}};
        gp.SliderGame = Slider(bar);
    }

    // Preferences are stored before the scene start because set-up reads them. Sound is 0.5, so a
    // later mute to 0 can be told apart.
    void begin(int level) {
        t.prefs.setInt("Level", level);
        t.prefs.setFloat("Sound", 0.5f);
        t.startScene();
        t.frame();
    }
    [[nodiscard]] int running(std::string_view name) { return t.engine.scheduler().running(gp, name); }
    [[nodiscard]] int endings() { return running("Failed") + running("Complete"); }
    [[nodiscard]] int missionCheck() const { return t.prefs.getInt("MissionCheck"); }
    [[nodiscard]] float bar() const { return gp.SliderGame.value(); }

    test::TestWorld t;
    test::MissionScene s;
    GamePlay1& gp;
};

TEST(GamePlay1SetUp, RegistersAtSceneStartAndSetsTheLevelUp) {
    CargoRun run(2);
    // Starts from nearly stopped time, as a finished mission leaves it, and from a raised flag, so
    // the checks below prove that set-up puts both back.
    run.t.engine.setTimeScale(0.0001f);
    GamePlay1::StopCo = true;
    run.t.prefs.setInt("Level", 1);
    run.t.prefs.setFloat("Sound", 0.25f);
    run.t.startScene();
    EXPECT_EQ(GamePlay1::ins.get(), &run.gp) << "set when the scene starts, before any first frame";
    run.t.frame();

    EXPECT_EQ(run.t.engine.timeScale(), 1.0f);
    EXPECT_EQ(run.t.engine.masterVolume(), 0.25f);
    EXPECT_FALSE(GamePlay1::StopCo);
    EXPECT_FALSE(run.s.roots[0].root.activeSelf());
    EXPECT_TRUE(run.s.roots[1].root.activeSelf());
    EXPECT_TRUE(run.s.InstructionPanel.activeSelf());
    EXPECT_TRUE(near(run.s.vehicle.transform().position(), run.s.startPoints[1].position()));
    EXPECT_EQ(run.s.CheckText.text(), "0 / 3");
    EXPECT_TRUE(run.s.arrowPointsAt(run.s.roots[1].p1));
    for (const auto& line : run.t.engine.logLines()) EXPECT_NE(line.rfind("chechpointCount", 0), 0u) << line;
}

TEST(GamePlay1SetUp, LevelTableTextCargoShownAndCargoSwappedByTheLoadingZone) {
    struct Case {
        int level;
        const char* text;
        int cargoNum;  // whose cargo the loading zone swaps
    };
    // Even levels begin without cargo and swap their own entry at the loading zone; odd levels
    // begin with their own cargo and swap entry 0. Level 3 thus shows Cargo[3] at once and
    // Cargo[0] later. Level 20 exists in the scene but lies past the table, so the scene's text
    // stays and entry 0 is swapped.
    std::vector<Case> cases;
    for (int level = 0; level < 20; ++level)
        cases.push_back({level, level % 2 == 0 ? kPickTheCargo : kDoNotDrop, level % 2 == 0 ? level : 0});
    cases.push_back({20, "Scene text", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        CargoRun run(21);
        run.begin(c.level);
        EXPECT_EQ(run.s.InsText.text(), c.text);
        for (int k = 0; k < 21; ++k)
            EXPECT_EQ(run.gp.Cargo[static_cast<std::size_t>(k)].activeSelf(), k == c.level && k % 2 == 1) << k;

        run.s.stay(run.s.thing("Loading", "Bus_Park"), kStepsToFill);
        run.t.seconds(2.0);
        EXPECT_TRUE(run.gp.Cargo[static_cast<std::size_t>(c.cargoNum)].activeSelf());
        EXPECT_FALSE(run.gp.CargoLevel[static_cast<std::size_t>(c.cargoNum)].activeSelf());
        for (int k = 0; k < 21; ++k)
            EXPECT_EQ(run.gp.CargoLevel[static_cast<std::size_t>(k)].activeSelf(), k != c.cargoNum) << k;
    }
}

TEST(GamePlay1SetUp, LevelOutsideTheSceneFallsBackToTheFirstMission) {
    CargoRun run(2);
    run.begin(25);
    EXPECT_TRUE(run.t.logged("Level 25 is not in this scene; playing level 0"));
    EXPECT_TRUE(run.s.roots[0].root.activeSelf());
    EXPECT_EQ(run.s.InsText.text(), kPickTheCargo);
    EXPECT_TRUE(near(run.s.vehicle.transform().position(), run.s.startPoints[0].position()));
    run.s.stay(run.s.thing("Loading", "Bus_Park"), kStepsToFill);
    // Progress follows the level really played: with nothing stored, loading on level 0 raises
    // MissionCheck from 0 to 1, and the stored 25 has no say.
    EXPECT_EQ(run.missionCheck(), 1);
    run.t.seconds(2.0);
    EXPECT_TRUE(run.gp.Cargo[0].activeSelf());
}

TEST(GamePlay1Zones, BarFillsInOneHundredStepsAndStaysAddUp) {
    struct Case {
        const char* tag;
        std::vector<int> stays;  // steps per stay, with a pause between stays
    };
    const std::vector<Case> cases = {{"Bus_Park", {kStepsToFill}},
                                     {"Bus_Park", {75, 25}},
                                     {"comleting", {kStepsToFill}},
                                     {"comleting", {30, 30, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in " + std::to_string(c.stays.size()) + " stays");
        CargoRun run(2);
        run.begin(1);
        SceneObject zone = run.s.thing("Zone", c.tag);
        for (std::size_t k = 0; k < c.stays.size(); ++k) {
            const bool last = k + 1 == c.stays.size();
            // The last stay is cut by one step, so 75 and 25 become 75 and 24, and 99 steps leave
            // the bar just short. The single step afterwards must fill it and remove the zone. The
            // pauses of 30 frames show that the bar does not drain between stays.
            run.s.stay(zone, c.stays[k] - (last ? 1 : 0));
            EXPECT_TRUE(zone.valid());
            run.t.frames(30);
        }
        EXPECT_LT(run.bar(), 10.0f);
        EXPECT_EQ(run.endings() + (run.t.logged("faded") ? 1 : 0), 0);
        run.s.stay(zone, 1);
        EXPECT_EQ(run.bar(), 10.0f);
        EXPECT_FALSE(zone.valid()) << "fires on the step that fills the bar";
    }
}

// Both zones feed the same bar. The 20 steps in the other zone come after it has filled, so they
// check that the first firing shuts the second out. The delivery counts as a checkpoint and the
// loading does not, hence "1 / 3" against "0 / 3".
TEST(GamePlay1Zones, OnlyTheFirstZoneToFillFires) {
    for (const bool loadingFirst : {true, false}) {
        SCOPED_TRACE(loadingFirst ? "loading first" : "delivery first");
        CargoRun run(2);
        run.begin(0);
        SceneObject loading = run.s.thing("Loading", "Bus_Park");
        SceneObject delivery = run.s.thing("Delivery", "comleting");
        run.s.stay(loadingFirst ? loading : delivery, kStepsToFill);
        SceneObject other = loadingFirst ? delivery : loading;
        run.s.stay(other, 20);
        EXPECT_TRUE(other.valid());
        EXPECT_EQ(run.t.logged("faded"), loadingFirst);
        EXPECT_EQ(run.s.CheckText.text(), loadingFirst ? "0 / 3" : "1 / 3");
    }
}

// Counted from the full bar: 2 s of free driving, then freeze, cargo swap and park camera;
// Complete starts at 3 s, the panel opens at 4.5 s and time slows at 5.5 s. Running framesIn(x) -
// 1 frames and then one more pins a change to its exact frame.
TEST(GamePlay1Ending, LoadingZoneToFrozenTakesFiveAndAHalfSeconds) {
    CargoRun run(4);
    run.t.prefs.setInt("MissionCheck", 2);
    run.begin(2);
    run.gp.invoke("InstExit");
    run.s.stay(run.s.thing("Loading", "Bus_Park"), kStepsToFill);

    // Fadded: the countdown stops and the next mission opens at once, silently.
    EXPECT_TRUE(run.t.logged("faded"));
    EXPECT_EQ(run.running("TimerCo"), 0);
    EXPECT_EQ(run.missionCheck(), 3);
    run.t.frames(framesIn(2.0) - 1);
    EXPECT_FALSE(run.s.frozen()) << "free to drive for 2 seconds";
    EXPECT_FALSE(run.gp.Cargo[2].activeSelf());
    run.t.frame();
    EXPECT_TRUE(run.s.frozen());
    EXPECT_TRUE(run.gp.Cargo[2].activeSelf());
    EXPECT_FALSE(run.gp.CargoLevel[2].activeSelf());
    EXPECT_TRUE(run.gp.ParkCamera.activeSelf());
    EXPECT_FALSE(run.s.VehicleCamera.activeSelf());
    EXPECT_EQ(run.gp.cam, 0);

    run.t.frames(framesIn(1.0) - 1);
    EXPECT_EQ(run.running("Complete"), 0);
    run.t.frame();
    EXPECT_EQ(run.running("Complete"), 1);
    EXPECT_TRUE(GamePlay::StopCo);
    EXPECT_EQ(run.t.engine.masterVolume(), 0.0f);

    // Complete finds the frontier already moved: no line, no 3-second wait.
    run.t.frames(framesIn(1.5) - 1);
    EXPECT_FALSE(run.s.LevelCompletePanel.activeSelf());
    run.t.frame();
    EXPECT_TRUE(run.s.LevelCompletePanel.activeSelf());
    EXPECT_FALSE(run.t.logged("3 is the next mission "));
    EXPECT_EQ(run.missionCheck(), 3);
    run.t.frames(framesIn(1.0) - 1);
    EXPECT_EQ(run.t.engine.timeScale(), 1.0f);
    run.t.frame();
    EXPECT_EQ(run.t.engine.timeScale(), 0.0001f);
}

// Delivery has no Fadded stage, so the vehicle is frozen at once. The frontier has not been raised
// beforehand, so Complete moves it from 3 to 4, writes its line and waits 3 s on top of the usual
// 1.5 s, which makes 4.5 s to the panel.
TEST(GamePlay1Ending, DeliveryZoneCompletesWithTheLineAndTheLongerWait) {
    CargoRun run(4);
    run.t.prefs.setInt("MissionCheck", 3);
    run.begin(3);
    run.gp.invoke("InstExit");
    run.s.stay(run.s.thing("Delivery", "comleting"), kStepsToFill);

    EXPECT_EQ(run.running("TimerCo"), 0);
    EXPECT_TRUE(run.s.frozen());
    EXPECT_FALSE(run.s.Arrow.activeSelf());
    EXPECT_EQ(run.s.CheckText.text(), "1 / 3");
    EXPECT_FALSE(run.t.logged("faded"));
    run.t.frames(framesIn(4.5) - 1);
    EXPECT_FALSE(run.s.LevelCompletePanel.activeSelf());
    EXPECT_TRUE(run.t.logged("4 is the next mission "));
    EXPECT_EQ(run.missionCheck(), 4);
    run.t.frame();
    EXPECT_TRUE(run.s.LevelCompletePanel.activeSelf());
    run.t.frames(framesIn(1.0));
    EXPECT_EQ(run.t.engine.timeScale(), 0.0001f);
}

// The button is hidden for level 13 exactly, not from 13 upwards. MissionCheck is unset, so none
// of these levels is at the frontier and the panel is up well within 3 s.
TEST(GamePlay1Ending, NextButtonHidesOnlyAfterLevelThirteen) {
    for (const int level : {12, 13, 14, 19}) {
        CargoRun run(20);
        run.begin(level);
        run.gp.invoke("OnLevelComplete");
        run.t.seconds(3.0);
        EXPECT_TRUE(run.s.LevelCompletePanel.activeSelf());
        EXPECT_EQ(run.s.NextBtn.activeSelf(), level != 13) << "level " << level;
    }
}

// Two flags share a name here: failing raises GamePlay::StopCo but leaves GamePlay1::StopCo down,
// and the countdown goes on. The vehicle can still move for 0.5 s, the panel opens at 2.5 s and
// time slows 1 s later.
TEST(GamePlay1Ending, FailureKeepsTheCountdownRunningAndStartsOnce) {
    CargoRun run(1);
    run.begin(0);
    run.gp.invoke("InstExit");
    GamePlay1::ins->OnGameOver();
    EXPECT_TRUE(GamePlay::StopCo);
    EXPECT_FALSE(GamePlay1::StopCo);
    EXPECT_EQ(run.t.engine.masterVolume(), 0.0f);
    run.t.frames(framesIn(0.5) - 1);
    EXPECT_FALSE(run.s.frozen());
    run.t.frame();
    EXPECT_TRUE(run.s.frozen());

    // Water and a second drop report find the failure already running.
    SceneObject lake = run.s.thing("Lake", "Water");
    run.s.enter(lake);
    run.s.hit(lake);
    GamePlay1::ins->OnGameOver();
    EXPECT_EQ(run.running("Failed"), 1);
    EXPECT_EQ(run.running("TimerCo"), 1) << "nothing stops the cargo countdown by flag";

    run.t.seconds(2.0);  // about 2.55 s in
    EXPECT_TRUE(run.s.FailPanel.activeSelf());
    EXPECT_EQ(run.s.TimerText.text(), "59");
    run.t.seconds(0.5);
    EXPECT_EQ(run.s.TimerText.text(), "58") << "still counting while failing";
    run.t.seconds(0.5);
    EXPECT_EQ(run.t.engine.timeScale(), 0.0001f);
}

TEST(GamePlay1Ending, FailurePanelSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(CargoRun&)> fail;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"water", [](CargoRun& run) { run.s.enter(run.s.thing("Lake", "Water")); }, "fell into the water"},
        {"the cargo dropped", [](CargoRun&) { GamePlay1::ins->OnGameOver(); }, "the cargo fell off"},
        {"the countdown", [](CargoRun& run) { run.t.seconds(2.0); }, "time ran out"},
        {"the cargo dropped, then the countdown",
         [](CargoRun& run) {
             // The cargo falls at 1.5 s, before the 2 s limit ends. The countdown then runs out
             // during the failure and must not replace the reason already given.
             run.t.seconds(1.5);
             GamePlay1::ins->OnGameOver();
         },
         "the cargo fell off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CargoRun run(1);
        run.gp.SetLevelTime[0] = 2;
        run.begin(0);
        run.gp.invoke("InstExit");
        c.fail(run);
        run.t.seconds(3.0);
        ASSERT_TRUE(run.s.FailPanel.activeSelf());
        EXPECT_EQ(run.s.FailReason.text(), c.reason);
    }
}

TEST(GamePlay1Ending, CountdownOutFailsOnceEvenAfterWater) {
    CargoRun run(1);
    run.gp.SetLevelTime[0] = 1;
    run.begin(0);
    run.gp.invoke("InstExit");
    // The failure begins first and is still running when the 1 s limit expires, so a second start
    // would show as 2 running sequences.
    run.s.hit(run.s.thing("Lake", "Water"));
    run.t.seconds(1.5);
    EXPECT_EQ(run.s.TimerText.text(), "1");
    EXPECT_EQ(run.running("Failed"), 1);
}

// A mission ends once: whichever ending starts first runs alone.
TEST(GamePlay1Ending, NoSecondEndingAfterTheFirst) {
    struct Case {
        const char* name;
        std::function<void(CargoRun&)> play;
        bool completes;  // false: the failure wins
    };
    auto drop = [](CargoRun&) { GamePlay1::ins->OnGameOver(); };
    auto water = [](CargoRun& run) { run.s.hit(run.s.thing("Lake", "Water")); };
    // Each case sets two endings against each other. In the bar cases 90 and 10 steps make up the
    // 100 needed, so the zone would fire if the failure between them did not shut it out.
    const std::vector<Case> cases = {
        {"cargo drops with the delivery bar nearly full",
         [&](CargoRun& run) {
             SceneObject zone = run.s.thing("Delivery", "comleting");
             run.s.stay(zone, 90);
             drop(run);
             run.s.stay(zone, 10);
         },
         false},
        {"delivered, then the cargo drops",
         [&](CargoRun& run) {
             run.s.stay(run.s.thing("Delivery", "comleting"), kStepsToFill);
             run.t.seconds(0.25);
             drop(run);
         },
         true},
        {"water with the loading bar nearly full",
         [&](CargoRun& run) {
             SceneObject zone = run.s.thing("Loading", "Bus_Park");
             run.s.stay(zone, 90);
             water(run);
             run.s.stay(zone, 10);
         },
         false},
        {"loaded, then water while still free to drive",
         [&](CargoRun& run) {
             run.s.stay(run.s.thing("Loading", "Bus_Park"), kStepsToFill);
             // Still within the 2 s of free driving after loading: Complete has not started yet,
             // but the mission already counts as won.
             run.t.seconds(0.25);
             water(run);
         },
         true},
        {"water, then OnLevelComplete",
         [&](CargoRun& run) {
             water(run);
             run.gp.invoke("OnLevelComplete");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CargoRun run(2);
        // Level 1 sits at the frontier, so a completion raises MissionCheck to 2 and a failure has
        // to leave it at 1.
        run.t.prefs.setInt("MissionCheck", 1);
        run.begin(1);
        run.gp.invoke("InstExit");
        c.play(run);
        EXPECT_EQ(run.running("Failed"), c.completes ? 0 : 1);
        // Long enough for Fadded to hand over to Complete and every ending to finish.
        run.t.seconds(6.0);
        // The slowest paths, through Fadded or through the unlocking wait, take 5.5 s, so the
        // winning ending is over by now.
        EXPECT_EQ(run.s.FailPanel.activeSelf(), !c.completes);
        EXPECT_EQ(run.s.LevelCompletePanel.activeSelf(), c.completes);
        EXPECT_EQ(run.missionCheck(), c.completes ? 2 : 1) << "a failed mission unlocks nothing";
        EXPECT_EQ(run.t.engine.timeScale(), 0.0001f);
    }
}

TEST(GamePlay1Ending, OnLevelCompleteDuringFaddedRunsOneCompletion) {
    CargoRun run(2);
    run.begin(0);
    run.s.stay(run.s.thing("Loading", "Bus_Park"), kStepsToFill);
    // Counted from the full bar, Complete is started by hand at 1 s, Fadded tries at 3 s, and the
    // first completion ends at 3.5 s, without the unlocking wait because loading already raised
    // the frontier. A second one begun at 3 s would still be running at the last check, 3.6 s.
    run.t.seconds(1.0);
    run.gp.invoke("OnLevelComplete");
    EXPECT_EQ(run.running("Complete"), 1);
    // Fadded calls OnGameComplete 3 s after the bar filled, while that completion still runs.
    run.t.seconds(2.1);
    EXPECT_EQ(run.running("Complete"), 1);
    run.t.seconds(0.5);
    EXPECT_EQ(run.running("Complete"), 0);
    EXPECT_EQ(run.t.engine.timeScale(), 0.0001f);
}

TEST(GamePlay1Ending, PanelComesWithTheInterstitialOnly) {
    using Shows = std::vector<std::string_view>;
    for (const bool completes : {true, false}) {
        SCOPED_TRACE(completes ? "Complete" : "Failed");
        // Declared before run and so destroyed after it, which lets it outlive the world it is
        // installed in.
        test::AdWatch watch;
        CargoRun run(2);
        watch.install(run.t);
        run.t.prefs.setInt("MissionCheck", 5);
        run.begin(0);
        watch.ads->RequestBottomRightLargeBanner();
        run.t.seconds(1.0);
        ASSERT_TRUE(watch.network.isInterstitialLoaded(watch.ads->Interstitial));

        watch.mark();
        run.gp.invoke(completes ? "OnLevelComplete" : "OnGameOver");
        // With 5 stored, level 0 is a replay, so its panel comes after 1.5 s; the failure panel
        // takes 2.5 s. One frame earlier nothing may have been asked of the network.
        run.t.frames(framesIn(completes ? 1.5 : 2.5) - 1);
        EXPECT_EQ(watch.asked(), Shows{});
        run.t.frame();
        EXPECT_EQ(watch.asked(), Shows{adevent::InterstitialShow});
        run.t.seconds(2.0);
        EXPECT_EQ(watch.asked(), Shows{adevent::InterstitialShow}) << "no bottom-right banner";
    }
}

TEST(GamePlay1ClassWide, InsFollowsTheLatestControllerAndReadsEmptyOnceItsSceneIsGone) {
    CargoRun run(1);
    run.begin(0);
    ASSERT_EQ(GamePlay1::ins.get(), &run.gp);

    auto& later = run.t.add<GamePlay1>(run.t.create("Second vehicle"));
    EXPECT_EQ(GamePlay1::ins.get(), &later);

    // The load removes both controllers along with their scene, so run.gp must not be used after
    // it; ins has to read as empty instead of pointing at the removed one.
    run.t.engine.loadScene("Test");
    run.t.frame();
    EXPECT_EQ(GamePlay1::ins.get(), nullptr);
    EXPECT_FALSE(GamePlay1::ins);
}

// START sits on the instruction panel it closes: a double click runs one countdown, which
// takes one second off per second.
TEST(GamePlay1Controls, StartButtonDoubleClickedStartsOneCountdown) {
    CargoRun run(1);
    SceneObject start = run.t.create("StartButton", run.s.InstructionPanel);
    start.components()->button = ButtonData{true, {Binding{run.s.vehicle, "InstExit", {}, "GamePlay1"}}};
    run.begin(0);
    // Both clicks are queued ahead of a single frame, so the second is already pending when the
    // first closes the panel.
    run.t.engine.queueClick(start);
    run.t.engine.queueClick(start);
    run.t.frame();
    EXPECT_FALSE(run.s.InstructionPanel.activeSelf());
    EXPECT_EQ(run.running("TimerCo"), 1);
    const int limit = run.s.levelTimes[0];
    // The full limit is still shown after the first second: a limit of 60 reads 60, 59, 58. Two
    // countdowns would lower it twice as fast.
    for (const int shown : {limit, limit - 1, limit - 2}) {
        run.t.frames(framesIn(1.0));
        EXPECT_EQ(run.s.TimerText.text(), std::to_string(shown));
    }
}

TEST(GamePlay1Controls, CameraCycleOnItsOwnCameras) {
    CargoRun run(1);
    run.begin(0);
    // Three presses lead through the cameras and back to the vehicle's own, index 0.
    for (int press = 0; press < 3; ++press) run.gp.invoke("CameraChange");
    EXPECT_TRUE(run.s.VehicleCamera.activeSelf());
    EXPECT_FALSE(run.s.Camera1.activeSelf());
    EXPECT_FALSE(run.s.Camera2.activeSelf());
    EXPECT_EQ(run.gp.cam, 0);
}

}  // namespace
}  // namespace furrow
