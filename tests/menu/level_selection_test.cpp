/*
 * Runs the menu controller through its level map, page arrows, panels and timed loading sequences,
 * first in a bare world and then with a simulated ad network attached. Stored keys that steer the
 * opening are written before the scene starts; after that, handlers are called directly, by name,
 * or through queued clicks that take effect on the next frame. The checks read the outcome: which
 * objects are shown, what the store holds, which scene is current. Delays are counted at sixty
 * frames to the second and tested one frame short of the end, then on it.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu_scene.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

using test::MenuScene;

struct Menu : ::testing::Test {
    Menu() : scene(t) {}

    // Runs a handler and checks that exactly the named objects changed, to the given states,
    // whatever the arrangement before.
    void expectOnly(const std::string& handler, std::initializer_list<const char*> shown,
                    std::initializer_list<const char*> hidden) {
        // Two opposite starts are needed because a handler that forgets to hide an object looks
        // right when everything was hidden already, and one that forgets to show it looks right
        // when everything was shown.
        for (const bool from : {true, false}) {
            SCOPED_TRACE(handler + (from ? " from all shown" : " from all hidden"));
            scene.arrange(from);
            // The expectation starts as a copy of the arrangement, so an object the handler was
            // not meant to touch must keep its state. Level buttons and their locks are not part
            // of the arrangement and are not compared.
            std::map<std::string, bool> expected = scene.arrangement();
            for (const char* n : shown) expected[n] = true;
            for (const char* n : hidden) expected[n] = false;
            // A failed assertion returns from this helper only, so the calling test goes on with
            // its next handler.
            ASSERT_TRUE(scene.menu->invoke(handler));
            EXPECT_EQ(scene.arrangement(), expected);
        }
    }

    // The scene keeps a reference to the world, so the world must be declared first: it is then
    // built before the scene and destroyed after it.
    test::TestWorld t;
    MenuScene scene;
};

TEST_F(Menu, SceneStartLocksEveryLevelButtonButTheFirstBeforeAnyFrame) {
    // With fourteen buttons the highest index is 13, so 20 opens the whole map once the first
    // frame has run. Before that frame the stored value has no effect on the buttons.
    t.prefs.setInt(keys::MissionCheck, 20);
    t.startScene();
    EXPECT_TRUE(scene.pressable(scene.menu->b[0]));
    for (int i = 1; i < MenuScene::kButtons; ++i) EXPECT_FALSE(scene.pressable(scene.menu->b[i])) << i;
    t.frame();
    for (int i = 1; i < MenuScene::kButtons; ++i) EXPECT_TRUE(scene.pressable(scene.menu->b[i])) << i;
}

TEST_F(Menu, FirstFrameOpensTheLevelButtonsUpToTheFrontier) {
    struct Case {
        int missionCheck;  // -1: never written
        int lastOpen;
    };
    // A stored 3 opens b[1] to b[3] and leaves b[4] onwards locked. 13 is the last index, and 40
    // lies past the end and must open the same buttons without reaching beyond them.
    const Case cases[] = {{-1, 0}, {0, 0}, {3, 3}, {13, 13}, {40, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MissionCheck " << c.missionCheck);
        // Each case gets its own world, because the buttons are set up as the scene opens; the
        // fixture's own world and scene stay unused here.
        test::TestWorld w;
        MenuScene s(w);
        if (c.missionCheck >= 0) w.prefs.setInt(keys::MissionCheck, c.missionCheck);
        s.start();
        EXPECT_TRUE(s.pressable(s.menu->b[0]));
        for (int i = 1; i < MenuScene::kButtons; ++i) {
            const bool open = i <= c.lastOpen;
            EXPECT_EQ(s.pressable(s.menu->b[i]), open) << "b[" << i << "]";
            // The first button has no lock, so the lock of b[i] sits at i - 1, and a lock must
            // show exactly when its button cannot be pressed.
            EXPECT_EQ(s.locks[i - 1].activeSelf(), !open) << "lock of b[" << i << "]";
        }
    }
}

TEST_F(Menu, LockedButtonIgnoresPressesAndAnOpenOneWritesItsMission) {
    t.prefs.setInt(keys::MissionCheck, 3);
    // 9 matches neither button pressed below, so a wrongly accepted press on b[4] would be seen as
    // a 4 in the store.
    t.prefs.setInt(keys::Level, 9);
    scene.start();
    t.engine.queueClick(scene.menu->b[4]);
    t.frame();
    EXPECT_EQ(t.prefs.getInt(keys::Level), 9) << "b[4] is above the frontier";
    // The level map must still be up, or the next press on b[3] would prove nothing about the
    // frontier.
    EXPECT_TRUE(scene.menu->levelsel.activeSelf());
    t.engine.queueClick(scene.menu->b[3]);
    t.frame();
    EXPECT_EQ(t.prefs.getInt(keys::Level), 3);
}

TEST_F(Menu, FirstLevelButtonIsLeftAsTheSceneMadeIt) {
    // The overlay is the first child of b[0], the place where the other buttons carry their lock.
    // If the controller handled b[0] like the rest, it would hide the overlay and make the button
    // pressable.
    SceneObject overlay = t.create("Overlay", scene.menu->b[0]);
    Button(scene.menu->b[0]).setInteractable(false);
    t.prefs.setInt(keys::MissionCheck, 20);
    scene.start();
    EXPECT_FALSE(scene.pressable(scene.menu->b[0]));
    EXPECT_TRUE(overlay.activeSelf());
}

TEST_F(Menu, LevelButtonStartsTheMissionAndLoadsTheGameThreeSecondsLater) {
    bool built = false;
    t.engine.registerScene("NewGame", [&](World&) { built = true; });
    t.prefs.setInt(keys::MissionCheck, 6);
    // The loading panel is hidden beforehand, so that finding it shown after the click is the
    // click's doing.
    scene.menu->loding.setActive(false);
    scene.start();
    t.engine.queueClick(scene.menu->b[5]);
    t.frame();
    EXPECT_EQ(t.prefs.getInt(keys::Level), 5) << "written at once";
    EXPECT_FALSE(scene.menu->levelsel.activeSelf());
    EXPECT_TRUE(scene.menu->loding.activeSelf());
    EXPECT_EQ(t.engine.logLines(), (std::vector<std::string>{"Loading"}));

    // b[0] belongs to a page under the level map, which the first click has hidden. Were this
    // press to count, the store would change from 5 to 0 during the wait.
    t.engine.queueClick(scene.menu->b[0]);
    // 179 frames and the single one below make 180, which is three seconds; the scene may change
    // on the last of them and not before.
    t.frames(179);
    EXPECT_EQ(t.prefs.getInt(keys::Level), 5) << "the level map is off the screen";
    EXPECT_EQ(t.engine.currentScene(), "Test");
    EXPECT_TRUE(scene.menu->loding.activeSelf()) << "the loading panel stays up";
    t.frame();
    EXPECT_TRUE(built);
    EXPECT_EQ(t.engine.currentScene(), "NewGame");
    EXPECT_EQ(t.engine.logLines(), (std::vector<std::string>{"Loading", "loading main scene"}));
}

TEST_F(Menu, AdShowCoversTheMenuForOneAndAHalfSecondsAndStays) {
    scene.start();
    // The panel is hidden after the scene has started, so that AdShow itself has to bring it up.
    // The 89 frames and the one after them make 90, or one and a half seconds.
    scene.menu->loding.setActive(false);
    scene.menu->AdShow();
    EXPECT_TRUE(t.logged("Loading"));
    EXPECT_TRUE(scene.menu->loding.activeSelf());
    t.frames(89);
    EXPECT_TRUE(scene.menu->loding.activeSelf());
    t.frame();
    EXPECT_FALSE(scene.menu->loding.activeSelf());
    EXPECT_EQ(t.engine.currentScene(), "Test");
}

// Each sequence lasts 1.5 seconds. The first runs from 0 to 1.5 and the second from 0.5 to 2.0, so
// the first hides the panel while the second is still under way.
TEST_F(Menu, SecondAdShowRunsBesideTheFirstWhichHidesThePanelFirst) {
    scene.start();
    scene.menu->AdShow();
    t.seconds(0.5);
    scene.menu->AdShow();
    EXPECT_EQ(t.engine.scheduler().running(*scene.menu, "LoaddingAD"), 2);
    t.seconds(1.0);
    EXPECT_FALSE(scene.menu->loding.activeSelf()) << "the first sequence is done";
    EXPECT_EQ(t.engine.scheduler().running(*scene.menu, "LoaddingAD"), 1);
    // The panel is put back by hand at 1.5 seconds, so that its hiding at 2.0 can be credited to
    // the second sequence.
    scene.menu->loding.setActive(true);
    t.seconds(0.5);
    EXPECT_FALSE(scene.menu->loding.activeSelf());
    EXPECT_EQ(t.engine.scheduler().running(*scene.menu, "LoaddingAD"), 0);
}

TEST_F(Menu, PanelHandlersChangeExactlyTheirObjects) {
    scene.start();
    expectOnly("ActiveMissionFromMain", {"mission"}, {"main"});
    expectOnly("BackMainFromMission", {"main"}, {"mission"});
    expectOnly("ActiveLevelFromMain", {"levelsel"}, {"main"});
    expectOnly("BackToMissionFromLevel", {"mission"}, {"levelsel"});
    expectOnly("BackMainFromLevel", {"main"}, {"levelsel"});
    expectOnly("ActiveShop", {"ShopPannel"}, {"main"});
    expectOnly("Off_Shop", {"main"}, {"ShopPannel"});
    expectOnly("ActiveSetting", {"SettingPannel"}, {"main"});
    expectOnly("Off_Setting", {"main"}, {"SettingPannel"});
}

// A page handler has to set the seven objects outright, not just undo the page it expects to come
// from. Three pages reached from five starting arrangements give fifteen combinations.
TEST_F(Menu, PageTurnsGiveTheSameArrangementFromEveryPage) {
    scene.start();
    struct Page {
        const char* handler;
        std::vector<bool> shown;  // one, two, three, Lnext1, Lback1, Lback2, Lnext2
    };
    const Page pages[] = {
        {"Back1", {true, false, false, true, false, false, false}},
        {"Back2", {false, true, false, false, true, false, true}},
        {"next2", {false, false, true, false, false, true, false}},
    };
    const char* columns[] = {"one", "two", "three", "Lnext1", "Lback1", "Lback2", "Lnext2"};
    const std::vector<std::string> starts = {"Back1", "Back2", "next2", "all shown", "all hidden"};
    for (const Page& to : pages) {
        for (const std::string& from : starts) {
            SCOPED_TRACE(from + " then " + to.handler);
            // These two starts are labels and not handlers, so the seven objects are set directly
            // and the rest of the scene is left alone.
            if (from == "all shown" || from == "all hidden") {
                for (const char* c : columns) scene.objects[c].setActive(from == "all shown");
            } else {
                scene.menu->invoke(from);
            }
            scene.menu->invoke(to.handler);
            for (int i = 0; i < 7; ++i) EXPECT_EQ(scene.objects[columns[i]].activeSelf(), to.shown[i]) << columns[i];
        }
    }
}

// Back2 is bound to two arrows because page two is reached from both sides. The walk goes from one
// to two, three, two and one, and each arrow used must have been shown by the step before it.
TEST_F(Menu, ArrowsBoundAsTheSceneDoesWalkThePagesBothWays) {
    levelSelection& m = *scene.menu;
    m.Lnext1.components()->button = ButtonData{true, {Binding{scene.host, "Back2", {}, {}}}};
    m.Lback2.components()->button = ButtonData{true, {Binding{scene.host, "Back2", {}, {}}}};
    m.Lback1.components()->button = ButtonData{true, {Binding{scene.host, "Back1", {}, {}}}};
    m.Lnext2.components()->button = ButtonData{true, {Binding{scene.host, "next2", {}, {}}}};
    scene.start();
    m.Back1();
    const std::vector<std::pair<SceneObject, SceneObject>> walk = {
        {m.Lnext1, m.two}, {m.Lnext2, m.three}, {m.Lback2, m.two}, {m.Lback1, m.one}};
    for (const auto& [arrow, page] : walk) {
        t.engine.queueClick(arrow);
        t.frame();
        EXPECT_TRUE(page.activeSelf()) << page.name();
        // Each flag counts as 0 or 1, so a sum of 1 means that exactly one page is up.
        EXPECT_EQ(m.one.activeSelf() + m.two.activeSelf() + m.three.activeSelf(), 1);
    }
}

TEST_F(Menu, OpenUrlPassesOnlyTheBoundAddressAndTheEngineRefusesOthers) {
    std::vector<std::string> opened;
    // The opener records what reaches it and accepts it, so an address missing from the list was
    // turned down before it got here. The three clicks share one frame, and a refusal must not
    // hold up the others.
    t.engine.setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    SceneObject more = scene.button("OpenUrl", std::string("https://example.org/more-games"));
    SceneObject bad = scene.button("OpenUrl", std::string("file:///etc/passwd"));
    SceneObject flag = scene.button("OpenUrl", std::string("--help https://example.org"));
    scene.start();
    for (SceneObject b : {more, bad, flag}) t.engine.queueClick(b);
    t.frame();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more-games"}));
}

TEST_F(Menu, QuitAsksToEndAndEachClickPlaysItsOwnCopy) {
    scene.start();
    EXPECT_FALSE(t.engine.quitRequested());
    scene.menu->PlayAudio();
    scene.menu->PlayAudio();
    // No frame runs between the two calls, so both copies are still waiting; a second click that
    // replaced the first would leave a single entry.
    EXPECT_EQ(scene.menu->aud.data()->pendingOneShots,
              (std::vector<AudioClip>{AudioClip{"click"}, AudioClip{"click"}}));
    scene.menu->Quit();
    EXPECT_TRUE(t.engine.quitRequested());
}

// The sequence ends with the tractor, arrow and car key changes of ActiveGarage, but main stays as
// it was. Back is shown and the car key set to 1 beforehand, so that both resets can be seen.
TEST_F(Menu, LoaddingAD2EndsOnTheGarageOpeningWithoutHidingMain) {
    t.prefs.setInt(keys::CarNo, 1);
    scene.start();
    scene.arrange(false);
    scene.menu->main.setActive(true);
    scene.menu->Back.setActive(true);
    ASSERT_TRUE(scene.menu->invoke("LoaddingAD2"));
    EXPECT_TRUE(scene.menu->loding.activeSelf());
    EXPECT_EQ(t.engine.logLines().back(), "Loading");
    t.frames(89);
    EXPECT_FALSE(scene.menu->VechilePannel.activeSelf());
    // The car key is still 1 after 89 frames, which shows that it is reset at the end of the wait
    // and not when the sequence begins.
    EXPECT_EQ(t.prefs.getInt(keys::CarNo), 1);
    t.frame();
    EXPECT_FALSE(scene.menu->loding.activeSelf());
    EXPECT_TRUE(scene.menu->VechilePannel.activeSelf());
    EXPECT_TRUE(scene.menu->Tractor1.activeSelf());
    EXPECT_TRUE(scene.menu->Next.activeSelf());
    EXPECT_FALSE(scene.menu->Back.activeSelf());
    EXPECT_TRUE(scene.menu->main.activeSelf());
    EXPECT_EQ(t.prefs.getInt(keys::CarNo), 0);
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

using test::MenuScene;

// The menu behind the ad manager, which the boot scene would have brought along.
struct MenuAds : ::testing::Test {
    // The ad manager must be attached before the menu is built, to come first in the scene. That
    // is why the menu scene is held by pointer and made in the body instead of as a plain member.
    MenuAds() {
        ads.attach(t);
        scene = std::make_unique<MenuScene>(t);
        t.engine.registerScene("NewGame", [](World&) {});
    }
    levelSelection& m() { return *scene->menu; }

    test::AdNetwork ads;
    test::TestWorld t;
    std::unique_ptr<MenuScene> scene;
};

TEST_F(MenuAds, TopLeftBannerAtSceneStartAndAgainOnTheLevelMap) {
    // No frame has run yet when the first banner is counted, so it has to come from the
    // scene-start calls themselves.
    t.startScene();
    EXPECT_EQ(ads.count(adevent::BannerShow), 1);
    const BannerInfo* banner = ads.network.newestBanner(AdPosition::TopLeft, AdSizeKind::Standard);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->state, BannerState::Visible);
    t.frame();
    m().ActiveLevelFromMain();
    EXPECT_EQ(ads.count(adevent::BannerShow), 2);
}

TEST_F(MenuAds, LevelButtonAsksForTheInterstitialOneSecondInAndStillLoadsWithAdsOff) {
    for (const int removeAds : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "RemoveAds " << removeAds);
        // Building a new network also resets the ad manager's class-wide state, so the second pass
        // does not inherit anything from the first.
        test::AdNetwork network;
        test::TestWorld w;
        network.attach(w);
        MenuScene s(w);
        w.engine.registerScene("NewGame", [](World&) {});
        w.prefs.setInt(keys::RemoveAds, removeAds);
        w.prefs.setInt(keys::MissionCheck, 5);
        s.start();
        // Loads made while the scene opens are left out by counting from here; with ads on,
        // exactly one more must go with the interstitial.
        const int loadsBefore = network.count(adevent::InterstitialLoad);
        w.engine.queueClick(s.menu->b[5]);
        w.frame();
        w.frames(59);
        EXPECT_EQ(network.count(adevent::InterstitialShow), 0);
        w.frame();
        EXPECT_EQ(network.count(adevent::InterstitialShow), removeAds ? 0 : 1);
        EXPECT_EQ(network.count(adevent::InterstitialLoad), loadsBefore + (removeAds ? 0 : 1));
        // 60 frames have passed since the click was handled. These 119 and the one after them
        // bring the count to 180, so the game loads at three seconds whether or not an ad was
        // shown.
        w.frames(119);
        EXPECT_EQ(w.engine.currentScene(), "Test");
        w.frame();
        EXPECT_EQ(w.engine.currentScene(), "NewGame");
        EXPECT_EQ(network.count(adevent::InterstitialShow), removeAds ? 0 : 1);
    }
}

TEST_F(MenuAds, AdShowAndLoaddingAD2AskForTheInterstitialHalfASecondIn) {
    scene->start();
    for (const char* handler : {"AdShow", "LoaddingAD2"}) {
        SCOPED_TRACE(handler);
        // On the second pass these two seconds let the 1.5 second sequence begun by AdShow run
        // out, so that the two handlers do not overlap. The request itself comes at 30 frames,
        // half a second in.
        t.seconds(2.0);
        const int before = ads.count(adevent::InterstitialShow);
        ASSERT_TRUE(m().invoke(handler));
        t.frames(29);
        EXPECT_EQ(ads.count(adevent::InterstitialShow), before);
        t.frame();
        EXPECT_EQ(ads.count(adevent::InterstitialShow), before + 1);
    }
}

}  // namespace
}  // namespace furrow
