/*
 * Exercises the pause menu inside a simulated world: tests call its methods, invoke handlers by
 * name or queue clicks, step frames, then read time scale, master volume, active objects and
 * current scene from the engine. Pause builds a menu with its objects and no advert manager;
 * PauseAds starts an AdsScript over a simulated network and counts the adverts shown;
 * PauseWhenLeft adds what a pause request looks at. Class-wide flags outlive a test, so Pause
 * resets those of PauseGame and PauseAds those of AdsScript, both before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "hud/pause_game.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// The pause menu with every object field set, one steering face (`ster`) showing.
struct Pause : ::testing::Test {
    Pause() {
        // The flags are static: without this, a ThirdPersn left true by an earlier test in the
        // same process would carry over into this one.
        PauseGame::resetClassWide();
        host = t.create("PauseMenu");
        pause = &t.add<PauseGame>(host);
        PauseGame& p = *pause;
        p.Paused = t.create("Paused", {}, false);
        p.ster = t.create("ster");
        p.tillt = t.create("tillt", {}, false);
        p.Both = t.create("Both", {}, false);
        p.LoadingAd = t.create("LoadingAd", {}, false);
        p.A1 = t.create("A1");
        // The animation test reads Animator(...).enabled() on A1 and A2, so both need animator
        // data before the scene starts.
        p.A1.components()->animator = AnimatorData{};
        p.A2 = t.create("A2");
        p.A2.components()->animator = AnimatorData{};
        p.ThirdCanvas = t.create("ThirdCanvas");
        p.DriveCanvas = t.create("DriveCanvas");
        // Spelling out std::pair in the first element gives the list its type, which lets the
        // other two be plain braces. Each face is bound to its handler by name, so a queued click
        // takes the same path as a press on screen.
        for (auto [face, handler] : {std::pair{p.ster, "Steer"}, {p.tillt, "Tilt"}, {p.Both, "BothWay"}})
            face.components()->button = ButtonData{true, {Binding{host, handler, {}, {}}}};
        t.engine.registerScene("NewGame", [](World&) {});
        t.engine.registerScene("Loading", [](World&) {});
        t.engine.registerScene("Main", [](World&) {});
    }
    ~Pause() override { PauseGame::resetClassWide(); }

    // The first frame sets the time scale to 1, so a test that wants another scale or a live
    // volume in force sets it after this call.
    void start() {
        t.startScene();
        t.frame();
    }

    // `pause` points at a behaviour added to this world and is good for as long as the world and
    // its scene are.
    test::TestWorld t;
    SceneObject host;
    PauseGame* pause = nullptr;
};

TEST_F(Pause, FirstFrameRunsAtNormalSpeed) {
    // Starts from the paused scale, so that the 1 read at the end must come from the menu's first
    // frame and not from a default.
    t.engine.setTimeScale(0.0001f);
    start();
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
}

TEST_F(Pause, ResumeTakesTheVolumeFromTheStoreNotFromBeforeThePause) {
    // Three different volumes tell the sources apart: 0.7 in the store, 0.3 live before the pause,
    // 0 during it. Reading 0.7 after RGame can then come from nowhere but the store.
    t.prefs.setFloat(keys::Sound, 0.7f);
    start();
    t.engine.setMasterVolume(0.3f);
    // Set by hand, so that the check after RGame sees the flag go from true to false whatever
    // PGame does with it.
    pause->Pause = true;
    pause->PGame();
    // A pause is a very small scale, not 0: one real second still passes as 0.0001 s of game time.
    EXPECT_EQ(t.engine.timeScale(), 0.0001f);
    EXPECT_TRUE(pause->Paused.activeSelf());
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
    pause->RGame();
    EXPECT_FALSE(pause->Pause);
    EXPECT_FALSE(pause->Paused.activeSelf());
    EXPECT_FLOAT_EQ(t.engine.masterVolume(), 0.7f);
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
}

TEST_F(Pause, ResumeWithoutASavedSoundMutes) {
    start();
    pause->PGame();
    // Raised again after the pause has muted it; otherwise the 0 at the end could be left over
    // from PGame instead of being set by RGame from the empty store.
    t.engine.setMasterVolume(1.0f);
    pause->RGame();
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
}

TEST_F(Pause, ThirdPersonPauseHidesItsCanvasForGood) {
    t.prefs.setFloat(keys::Sound, 1.0f);
    start();
    pause->PGameThird();
    EXPECT_TRUE(PauseGame::ThirdPersn);
    EXPECT_FALSE(pause->ThirdCanvas.activeSelf());
    EXPECT_EQ(t.engine.timeScale(), 0.0001f);
    EXPECT_TRUE(pause->Paused.activeSelf());
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
    // Resuming restores time and takes the panel away, but neither brings ThirdCanvas back nor
    // clears ThirdPersn. Code that returns to the third-person view cannot count on RGame for
    // either.
    pause->RGame();
    EXPECT_FALSE(pause->ThirdCanvas.activeSelf());
    EXPECT_TRUE(PauseGame::ThirdPersn);
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
}

TEST_F(Pause, SteeringFacesCycleThroughTheThreeModes) {
    start();
    // One press: the face clicked, the mode it must set, and which of the three faces must be
    // active afterwards.
    struct Step {
        SceneObject face;
        SteeringInputMode mode;
        bool ster, tillt, both;
    };
    const PauseGame& p = *pause;
    // A pressed face sets its own mode, hides itself and shows the next: ster, tillt, Both, then
    // ster again. The fourth row repeats the first to prove that the cycle closes.
    const Step steps[] = {
        {p.ster, SteeringInputMode::SteeringWheel, false, true, false},
        {p.tillt, SteeringInputMode::GyroTilt, false, false, true},
        {p.Both, SteeringInputMode::TouchButtons, true, false, false},
        {p.ster, SteeringInputMode::SteeringWheel, false, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.face.name());
        // A queued click is handled during the next frame, so the checks have to come after
        // t.frame().
        t.engine.queueClick(s.face);
        t.frame();
        EXPECT_EQ(t.engine.steeringInputMode(), s.mode);
        EXPECT_EQ(p.ster.activeSelf(), s.ster);
        EXPECT_EQ(p.tillt.activeSelf(), s.tillt);
        EXPECT_EQ(p.Both.activeSelf(), s.both);
    }
}

TEST_F(Pause, LeavingLoadsItsSceneAtOnceAndLeavesTimeAndVolumeToIt) {
    struct Case {
        const char* handler;
        const char* scene;
    };
    const Case cases[] = {{"Reload", "NewGame"}, {"Home", "Loading"}, {"Next", "Main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Each case gets a world of its own, so it starts in the scene \"Test\" with a first frame
        // still to come; the fixture's world is not used here.
        test::TestWorld w;
        // The target scene needs a PauseGame too, since it is that menu's first frame which puts
        // the time scale back to 1.
        w.engine.registerScene(c.scene, [](World& world) { world.addBehaviour<PauseGame>(world.create("PauseMenu")); });
        PauseGame& p = w.add<PauseGame>(w.create("PauseMenu"));
        w.startScene();
        w.frame();
        p.PGame();
        // From here on the old menu is done with: p belongs to the scene being left, so nothing
        // after the load may touch it.
        ASSERT_TRUE(p.invoke(c.handler));
        EXPECT_EQ(w.engine.currentScene(), "Test") << "the load comes at the end of the frame";
        w.frame();
        EXPECT_EQ(w.engine.currentScene(), c.scene);
        EXPECT_EQ(w.engine.timeScale(), 0.0001f) << "the load itself leaves the time scale";
        EXPECT_EQ(w.engine.masterVolume(), 0.0f);
        w.frame();
        EXPECT_EQ(w.engine.timeScale(), 1.0f) << "the new scene's first frame sets it";
    }
}

TEST_F(Pause, AnimationButtonsEnableTheirOwnAnimator) {
    start();
    pause->A2_Active();
    EXPECT_FALSE(Animator(pause->A1).enabled());
    EXPECT_TRUE(Animator(pause->A2).enabled());
    // A1 was just seen disabled, so finding it enabled now shows that this call did it.
    pause->A1_Active();
    EXPECT_TRUE(Animator(pause->A1).enabled());
}

TEST_F(Pause, AdvertSequencesShowTheLoadingPanelForTwoSecondsThenLoad) {
    struct Case {
        const char* handler;
        const char* scene;
    };
    const Case cases[] = {{"RelodAd", "NewGame"}, {"NextAd", "Main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        test::TestWorld w;
        w.engine.registerScene(c.scene, [](World&) {});
        PauseGame& p = w.add<PauseGame>(w.create("PauseMenu"));
        // There is no AdsScript in this world: the panel, the wait and the load have to work
        // without an advert.
        p.LoadingAd = w.create("LoadingAd", {}, false);
        w.startScene();
        w.frame();
        // The handler must undo this itself. At a scale of 0.0001 a wait of 2 s of game time would
        // take 20,000 real seconds.
        w.engine.setTimeScale(0.0001f);
        ASSERT_TRUE(p.invoke(c.handler));
        EXPECT_EQ(w.engine.timeScale(), 1.0f) << "set first, so the wait is real seconds";
        EXPECT_TRUE(p.LoadingAd.activeSelf());
        // Two seconds are 120 frames at 60 a second: after 119 the panel is still up in \"Test\",
        // and the 120th ends with the load.
        w.frames(119);
        EXPECT_TRUE(p.LoadingAd.activeSelf());
        EXPECT_EQ(w.engine.currentScene(), "Test");
        w.frame();
        EXPECT_EQ(w.engine.currentScene(), c.scene);
    }
}

// The pause menu behind the ad manager, which survives from the boot scene.
struct PauseAds : ::testing::Test {
    PauseAds() {
        AdsScript::resetClassWide();
        // With no latency, the two frames that end this constructor are enough for an interstitial
        // to be ready when a test asks for one.
        network.setLatency(0.0);
        // The same simulated network serves as both SDKs, so its counts cover requests made to
        // either.
        t.engine.setAdSdks(network, network);
        t.engine.addSystem(system);
        t.add<AdsScript>(t.create("AdsManager")).isTest = true;
        pause = &t.add<PauseGame>(t.create("PauseMenu"));
        t.engine.registerScene("NewGame", [](World&) {});
        t.startScene();
        t.frames(2);
    }
    ~PauseAds() override { AdsScript::resetClassWide(); }

    // The engine inside `t` is handed both of these, so they are declared before it: members are
    // destroyed in reverse order, which takes the world down first.
    SimulatedAdNetwork network;
    AdNetworkSystem system{network};
    test::TestWorld t;
    PauseGame* pause = nullptr;
};

TEST_F(PauseAds, PauseAsksForAnInterstitialAndTheThirdPersonPauseDoesNot) {
    pause->PGameThird();
    EXPECT_EQ(network.count(adevent::InterstitialShow), 0);
    pause->RGame();
    pause->PGame();
    EXPECT_EQ(network.count(adevent::InterstitialShow), 1);
}

TEST_F(PauseAds, ReloadWhilePausedShowsTheInterstitialBeforeTheSceneGoes) {
    network.closeInterstitial();
    pause->PGame();
    // Closes the pause's own interstitial and gives the next one two frames to load, so that the
    // reload has one to show.
    network.closeInterstitial();
    t.frames(2);
    // Counts add up over the whole test, so the reload is judged by the difference it makes.
    const int before = network.count(adevent::InterstitialShow);
    pause->Reload();
    EXPECT_EQ(network.count(adevent::InterstitialShow), before + 1);
    EXPECT_EQ(t.engine.currentScene(), "Test");
    t.frame();
    EXPECT_EQ(t.engine.currentScene(), "NewGame");
}

TEST_F(PauseAds, RelodAdShowsTheInterstitialFirst) {
    ASSERT_TRUE(pause->invoke("RelodAd"));
    // Read before another frame is stepped: the advert comes at the start of the sequence, ahead
    // of its wait, and it is an interstitial rather than a video.
    EXPECT_EQ(network.count(adevent::InterstitialShow), 1);
    EXPECT_EQ(network.count(adevent::VideoShow), 0);
}

// The player leaves the game: the pause as the button on screen would do it, with no advert.
struct PauseWhenLeft : PauseAds {
    // The base constructor has already started the scene and run two frames, so the time scale is
    // 1 and the mission counts as in play.
    PauseWhenLeft() {
        pause->Paused = t.create("Paused", {}, false);
        // Inactive means the ordinary view; a test turns it on to send the request down the
        // third-person path.
        pause->ThirdCanvas = t.create("ThirdCanvas", {}, false);
        SceneObject button = t.create("PauseButton");
        button.components()->button = ButtonData{};
        pause->P = Button(button);
        t.engine.setMasterVolume(1.0f);
    }
    int adverts() const { return network.count(adevent::InterstitialShow); }
};

TEST_F(PauseWhenLeft, PausesBehindThePausePanelWithoutAnAdvert) {
    pause->onPauseRequest();
    EXPECT_EQ(t.engine.timeScale(), 0.0001f);
    EXPECT_TRUE(pause->Paused.activeSelf());
    EXPECT_EQ(t.engine.masterVolume(), 0.0f);
    EXPECT_EQ(adverts(), 0);
    // A second request finds the game already paused and must change nothing, least of all ask for
    // an advert.
    pause->onPauseRequest();
    EXPECT_EQ(adverts(), 0);
    pause->RGame();
    EXPECT_EQ(t.engine.timeScale(), 1.0f);
}

TEST_F(PauseWhenLeft, TheThirdPersonViewPausesThroughItsOwnPause) {
    pause->ThirdCanvas.setActive(true);
    pause->onPauseRequest();
    EXPECT_TRUE(PauseGame::ThirdPersn);
    EXPECT_FALSE(pause->ThirdCanvas.activeSelf());
    EXPECT_TRUE(pause->Paused.activeSelf());
    EXPECT_EQ(adverts(), 0);
}

TEST_F(PauseWhenLeft, AMissionNotInPlayIsLeftAsItIs) {
    struct Case {
        const char* what;
        bool pauseButton;
        float timeScale;
    };
    // Each row breaks one condition and keeps the other: a running mission without its button,
    // then a button with time nearly stopped. Neither may open the panel, mute the sound or touch
    // the scale.
    const Case cases[] = {{"no pause button on screen", false, 1.0f}, {"ended: all but frozen", true, 0.0001f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pause->P.object().setActive(c.pauseButton);
        t.engine.setTimeScale(c.timeScale);
        pause->onPauseRequest();
        EXPECT_FALSE(pause->Paused.activeSelf());
        EXPECT_EQ(t.engine.timeScale(), c.timeScale);
        EXPECT_EQ(t.engine.masterVolume(), 1.0f);
    }
}

TEST(PauseClassWide, ResetPutsTheFlagsBackToLaunch) {
    // All three are set first, because flags still at their launch values would pass without any
    // reset.
    PauseGame::ThirdPersn = true;
    PauseGame::IsSplashShow = true;
    PauseGame::IsNextLevelButtonClick = true;
    PauseGame::resetClassWide();
    EXPECT_FALSE(PauseGame::ThirdPersn);
    EXPECT_FALSE(PauseGame::IsSplashShow);
    EXPECT_FALSE(PauseGame::IsNextLevelButtonClick);
}

}  // namespace
}  // namespace furrow
