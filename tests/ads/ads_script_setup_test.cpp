/*
 * Covers the manager's life and its set-up: registering as the class-wide instance, surviving
 * scene loads, giving way when a second manager appears, choosing identifiers, and receiving
 * interstitial events. Set-up runs when the scene starts; it initialises both SDKs and requests
 * the top-left banner and an interstitial, whose loads are answered later as time passes. Several
 * tests therefore check once before advancing time and again after it. The instance is shared by
 * the whole class, which is why the rig resets it on construction and destruction.
 */
#include <string>
#include <vector>

#include "ads_fixture.hpp"

namespace furrow {
namespace {

using test::AdsTest;

TEST_F(AdsTest, FirstManagerRegistersAndPreparesTopLeftBannerAndInterstitial) {
    AdsScript& ads = addManager();
    t.startScene();
    EXPECT_EQ(AdsScript::instance.get(), &ads);
    // Only placement 2 and the interstitial exist after set-up.
    EXPECT_EQ(net.banners().size(), 1u);
    const BannerInfo& topLeft = bannerOf(ads.TopLeftBanner);
    EXPECT_EQ(topLeft.position, AdPosition::TopLeft);
    EXPECT_EQ(topLeft.size, AdSize::standard());
    EXPECT_EQ(topLeft.state, BannerState::Hidden);
    // The exact list also fixes the order: the banner is hidden right after its load is requested,
    // so it cannot appear when the load is answered.
    EXPECT_EQ(net.events(),
              (std::vector<std::string_view>{adevent::BannerLoad, adevent::BannerHide, adevent::InterstitialLoad}));
    // The handle exists as soon as the request is made; being loaded is a separate state that
    // needs the half second below.
    EXPECT_TRUE(ads.Interstitial);
    t.seconds(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(ads.Interstitial));
    EXPECT_TRUE(net.isReady());
}

TEST_F(AdsTest, ManagerSurvivesSceneLoadsFromItsFirstFrame) {
    AdsScript& ads = addManager();
    SceneObject other = t.create("Other");
    t.startScene();
    t.frame();
    t.engine.loadScene("Test");
    t.frame();
    // The control: an ordinary object went with the old scene, so the load really did clear it and
    // the manager outlived it.
    EXPECT_FALSE(other.valid());
    ASSERT_TRUE(AdsScript::instance);
    EXPECT_EQ(AdsScript::instance.get(), &ads);
}

TEST_F(AdsTest, InstanceReadsEmptyOnceItsObjectIsDestroyed) {
    AdsScript& ads = addManager();
    t.startScene();
    // Nothing resets the instance here. It has to notice by itself that its object is gone and
    // give null instead of a stale pointer.
    ads.object().destroy();
    t.frame();
    EXPECT_FALSE(AdsScript::instance);
    EXPECT_EQ(AdsScript::instance.get(), nullptr);
}

TEST_F(AdsTest, ResetClassWideForgetsTheManager) {
    addManager();
    t.startScene();
    // The manager's object still exists; the class-wide reference alone is dropped.
    AdsScript::resetClassWide();
    EXPECT_FALSE(AdsScript::instance);
}

// The boot scene comes back with Home and brings a second manager each time.
TEST_F(AdsTest, ReturningToTheBootSceneBringsADuplicateThatSetsUpAndGoes) {
    std::vector<AdsScript*> made;
    t.engine.registerScene("Boot", [&](World& world) {
        AdsScript& ads = world.addBehaviour<AdsScript>(world.create("AdsManager"));
        configure(ads, true);
        // Collects the manager of each scene load, so the test can reach the second one while the
        // instance still names the first.
        made.push_back(&ads);
    });
    t.engine.loadScene("Boot");
    t.frame();
    ASSERT_EQ(made.size(), 1u);
    AdsScript* first = made[0];
    t.seconds(1.0);
    const BannerView firstTopLeft = first->TopLeftBanner;
    const InterstitialAd firstInterstitial = first->Interstitial;
    // Made visible so that a duplicate hiding or replacing this banner would show up in the checks
    // below.
    first->ShowTopLeftBanner();

    t.engine.loadScene("Boot");
    t.frame();
    ASSERT_EQ(made.size(), 2u);
    AdsScript* second = made[1];
    // A later manager must not take over the instance, which holds the adverts already in use.
    EXPECT_EQ(AdsScript::instance.get(), first);
    // The duplicate ran the whole set-up with its own fields before going.
    EXPECT_EQ(net.bannerSdkInitializations().size(), 2u);
    EXPECT_EQ(net.videoSdkInitializations().size(), 2u);
    EXPECT_EQ(count(adevent::InterstitialLoad), 2);
    EXPECT_NE(second->TopLeftBanner, firstTopLeft);
    // The duplicate's fields are read now, while it still exists; after the next frame only the
    // handles copied here may be used.
    const InterstitialAd duplicateInterstitial = second->Interstitial;
    EXPECT_NE(duplicateInterstitial, firstInterstitial);
    SceneObject duplicate = second->object();
    t.frame();
    EXPECT_FALSE(duplicate.valid());

    // The first manager's adverts are untouched.
    EXPECT_EQ(bannerOf(firstTopLeft).state, BannerState::Visible);
    EXPECT_TRUE(net.isInterstitialLoaded(firstInterstitial));
    // The duplicate goes without releasing its interstitial, so that one stays in the network and
    // can still load and raise events.
    EXPECT_EQ(count(adevent::InterstitialDestroy), 0);
    EXPECT_EQ(AdsScript::instance->TopLeftBanner, firstTopLeft);

    // Events of the duplicate's interstitial arrive after it is gone and must not reach it.
    t.seconds(0.5);
    ASSERT_TRUE(net.isInterstitialLoaded(duplicateInterstitial));
    // Shown directly through the network, since no living manager holds this handle. The opened
    // event would log a line if it still reached a manager.
    net.showInterstitial(duplicateInterstitial);
    t.frame();
    EXPECT_FALSE(t.logged("HandleInterstitialOpened event received"));
}

TEST_F(AdsTest, IdentifiersComeFromTestOrProductionConfiguration) {
    struct Case {
        bool isTest;
        std::string appId;
        std::string bannerId;
        std::string adaptiveId;
        std::string interstitialId;
    };
    // Taken from a separate network object, so the expected values do not depend on the rig being
    // tested.
    const AdTestIds published = SimulatedAdNetwork().publishedTestIds();
    const Case cases[] = {
        {true, published.appId, published.bannerUnitId, published.bannerUnitId, published.interstitialUnitId},
        {false, "prod-app", "prod-banner", "prod-adaptive", "prod-interstitial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isTest ? "test" : "production");
        test::AdsRig rig;
        AdsScript& ads = rig.addManager(c.isTest);
        rig.t.startScene();

        EXPECT_EQ(ads.AppId, c.appId);
        EXPECT_EQ(ads.BannerId, c.bannerId);
        EXPECT_EQ(ads.AdaptiveBannerId, c.adaptiveId);
        EXPECT_EQ(ads.InterstitialID, c.interstitialId);
        EXPECT_EQ(rig.net.bannerSdkInitializations(), (std::vector<std::string>{c.appId}));
        ASSERT_EQ(rig.net.videoSdkInitializations().size(), 1u);
        EXPECT_EQ(rig.net.videoSdkInitializations()[0].gameId, "video-game");
        // The video SDK has one game id for both modes and is told of testing by this flag
        // instead.
        EXPECT_EQ(rig.net.videoSdkInitializations()[0].testMode, c.isTest);
        EXPECT_EQ(rig.bannerOf(ads.TopLeftBanner).unitId, c.bannerId);
        ASSERT_NE(rig.net.interstitialUnitId(ads.Interstitial), nullptr);
        EXPECT_EQ(*rig.net.interstitialUnitId(ads.Interstitial), c.interstitialId);
        // Set-up requests no adaptive banner, so one is requested here to see the adaptive
        // identifier reach the network.
        ads.requestTopAdaptiveBanner();
        EXPECT_EQ(rig.bannerOf(ads.topAdaptiveBanner).unitId, c.adaptiveId);
    }
}

// A button bound to the manager runs its operation in the next input step, as a player's click
// would. The video's result callback is no handler: a button bound to it is reported and does
// nothing, so the result line comes only when the video ends.
TEST_F(AdsTest, AClickRunsTheBoundOperationButNeverReachesTheVideoResult) {
    // Set before set-up requests the interstitial. With one loaded, the flow would show it and
    // never reach the video.
    net.setFill(AdKind::Interstitial, false);
    AdsScript& ads = startedManager();
    SceneObject button = t.create("PlayButton");
    // Both bindings sit on one button, so a single click tries the valid handler and the unbound
    // one together.
    button.components()->button = ButtonData{true,
                                             {Binding{ads.object(), "showInterstitialFirstThenShowVideo", {}, {}},
                                              Binding{ads.object(), "HandleShowResult", {}, {}}}};
    EXPECT_EQ(unresolvedBindings(t.world()),
              (std::vector<std::string>{
                  R"(button "PlayButton" is bound to "HandleShowResult", which no behaviour on "AdsManager" has)"}));

    t.engine.queueClick(button);
    EXPECT_EQ(count(adevent::VideoShow), 0) << "nothing before the next input step";
    t.frame();
    EXPECT_EQ(count(adevent::VideoShow), 1);
    // The video is up but unfinished. A line here would mean the click had run HandleShowResult
    // through the second binding.
    EXPECT_EQ(t.engine.logLines(), std::vector<std::string>{});
    net.finishVideo(ShowResult::Finished);
    t.frame();
    EXPECT_EQ(t.engine.logLines(), std::vector<std::string>{"Loading Screen Switched Off"});
}

TEST_F(AdsTest, LoadAllAdsRequestsTopLeftBannerAndInterstitialOnly) {
    AdsScript& ads = startedManager();
    const BannerView before = ads.TopLeftBanner;
    const InterstitialAd interstitialBefore = ads.Interstitial;
    ads.ShowTopLeftBanner();
    call(ads, "LoadAllAds");
    // Set-up's banner and the new one: the other placements were not requested.
    EXPECT_EQ(net.banners().size(), 2u);
    EXPECT_NE(ads.TopLeftBanner, before);
    // The visible one stays on screen, out of the manager's reach; the new one starts hidden.
    EXPECT_EQ(bannerOf(before).state, BannerState::Visible);
    EXPECT_EQ(bannerOf(ads.TopLeftBanner).state, BannerState::Hidden);
    EXPECT_NE(ads.Interstitial, interstitialBefore);
    // Unlike the banner, the old interstitial is released when its replacement is requested.
    EXPECT_EQ(net.interstitialUnitId(interstitialBefore), nullptr);
    EXPECT_EQ(count(adevent::InterstitialDestroy), 1);
    EXPECT_EQ(count(adevent::InterstitialLoad), 2);
}

TEST_F(AdsTest, InterstitialEventsReachTheManagerWhileItLives) {
    AdsScript& ads = startedManager();
    // Opening is the one event with a visible effect: exactly one line, whatever else is raised.
    net.setFill(AdKind::Interstitial, false);
    call(ads, "RequestInterstitial");
    t.seconds(0.5);
    // The load was answered with no fill. That failure must leave the log empty, as the final
    // check confirms.
    EXPECT_FALSE(net.isInterstitialLoaded(ads.Interstitial));
    net.setFill(AdKind::Interstitial, true);
    call(ads, "RequestInterstitial");
    t.seconds(0.5);
    // Going through the network leaves the manager's handle in place, where ShowInterstitial would
    // also request a replacement.
    net.showInterstitial(ads.Interstitial);
    t.frame();
    EXPECT_TRUE(t.logged("HandleInterstitialOpened event received"));
    net.clickInterstitial();
    net.closeInterstitial();
    t.frame();
    EXPECT_FALSE(net.fullScreenAdUp());
    // Failing, loading, clicking and closing add no lines of their own, so the opened line stands
    // alone.
    EXPECT_EQ(t.engine.logLines(), (std::vector<std::string>{"HandleInterstitialOpened event received"}));
}

}  // namespace
}  // namespace furrow
