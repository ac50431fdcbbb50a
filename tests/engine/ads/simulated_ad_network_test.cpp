/*
 * Drives the simulated advert network by hand and checks what a game would see of it. Tests
 * request, show and close adverts through plain calls, and time moves on only through advance,
 * which is also where callbacks are raised. So the usual pattern is a call, a check that nothing
 * was reported yet, an advance, and a check of the result. Watched records the callbacks of one
 * interstitial, and CappedNetwork prepares a network that has just shown one, for the frequency
 * cap tests. The closing tests run the network from the engine's frame loop and check the words
 * used for advert enums.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/ad_names.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// One frame at 60 per second, so 30 frames make up the 0.5 s default latency.
constexpr double kFrame = 1.0 / 60.0;

// Makes n separate steps rather than one long one, so an answer that comes a frame early or late
// is noticed.
void frames(SimulatedAdNetwork& net, int n) {
    for (int i = 0; i < n; ++i) net.advance(kFrame);
}

// An interstitial with every event written into a journal.
struct Watched {
    InterstitialAd ad;
    std::vector<std::string> journal;

    // The handlers keep a pointer to this object, so it must stay at its address and alive while
    // the network can still raise events for its advert. They are registered in the body, when the
    // journal already exists.
    Watched(SimulatedAdNetwork& net, std::string_view unit = "unit-i") : ad(net.createInterstitial(unit)) {
        // Builds a handler that carries its own copy of the word, since the parameter is gone once
        // note returns. For an advert with id 7, note("loaded") writes "loaded 7".
        auto note = [this](std::string what) {
            return [this, what](InterstitialAd sender, const AdEventArgs&) {
                journal.push_back(what + " " + std::to_string(sender.id));
            };
        };
        net.onInterstitialLoaded(ad, note("loaded"));
        // Failures are logged with their message instead of the id, so a load without fill reads
        // "failed No fill".
        net.onInterstitialFailedToLoad(ad, [this](InterstitialAd, const AdFailedToLoadArgs& args) {
            journal.push_back("failed " + args.message);
        });
        net.onInterstitialOpening(ad, note("opening"));
        net.onInterstitialClosed(ad, note("closed"));
        net.onInterstitialLeavingApplication(ad, note("leaving"));
    }
};

TEST(SimulatedAdNetwork, InterstitialAnswersAfterTheLatencyFromAdvanceOnly) {
    SimulatedAdNetwork net;
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    EXPECT_EQ(net.count(adevent::InterstitialLoad), 1);
    // 29 frames are about 0.483 s, just short of the latency.
    frames(net, 29);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    EXPECT_TRUE(w.journal.empty());
    // The 30th frame of 1/60 s completes the default 0.5 s.
    net.advance(kFrame);
    EXPECT_TRUE(net.isInterstitialLoaded(w.ad));
    EXPECT_EQ(w.journal, (std::vector<std::string>{"loaded " + std::to_string(w.ad.id)}));
    frames(net, 60);
    // Another second brings no second entry: one load is answered once.
    EXPECT_EQ(w.journal.size(), 1u);
}

TEST(SimulatedAdNetwork, LatencyAppliesToLoadsRequestedLater) {
    SimulatedAdNetwork net;
    Watched first(net);
    net.loadInterstitial(first.ad, {});
    // The first load was asked for under 0.5 s and stays due then. The second is due at 2.0 s,
    // which the steps of 0.5 and 1.5 s reach exactly.
    net.setLatency(2.0);
    Watched second(net);
    net.loadInterstitial(second.ad, {});
    net.advance(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(first.ad));
    EXPECT_FALSE(net.isInterstitialLoaded(second.ad));
    net.advance(1.5);
    EXPECT_TRUE(net.isInterstitialLoaded(second.ad));
}

TEST(SimulatedAdNetwork, FillIsDecidedWhenTheLoadAnswers) {
    SimulatedAdNetwork net;
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    // Switched off while the load is under way: that load fails too.
    net.setFill(AdKind::Interstitial, false);
    net.advance(0.5);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    EXPECT_EQ(w.journal, (std::vector<std::string>{"failed No fill"}));
    // A failed load is not retried by the network.
    net.setFill(AdKind::Interstitial, true);
    // Ten latencies pass with fill back on and still nothing loads, until the game asks again.
    net.advance(5.0);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    net.loadInterstitial(w.ad, {});
    net.advance(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(w.ad));
}

TEST(SimulatedAdNetwork, ShowingInterstitialOutlivesItsDestroyedHandleUntilClosed) {
    SimulatedAdNetwork net;
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    net.advance(0.5);
    // Drops the "loaded" entry, so that the indices checked at the end count from "opening":
    // opening, leaving, closed.
    w.journal.clear();

    net.showInterstitial(w.ad);
    // Destroyed before the opening event was raised. Both the event and the advert on screen have
    // to survive the loss of the handle.
    net.destroyInterstitial(w.ad);
    EXPECT_EQ(net.count(adevent::InterstitialShow), 1);
    EXPECT_EQ(net.count(adevent::InterstitialDestroy), 1);
    ASSERT_TRUE(net.fullScreenAdUp());
    EXPECT_EQ(net.fullScreenAd()->kind, FullScreenAd::Kind::Interstitial);
    // Raised at the next advance, although the handle is gone by then.
    EXPECT_TRUE(w.journal.empty());
    net.advance(kFrame);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"opening " + std::to_string(w.ad.id)}));

    // Ten seconds on, the advert is still up: an interstitial waits for closeInterstitial, unlike
    // a video, which runs out.
    frames(net, 600);
    EXPECT_TRUE(net.fullScreenAdUp());
    net.clickInterstitial();
    net.closeInterstitial();
    // The screen is free as soon as the close call returns, while the closed event waits for the
    // next advance.
    EXPECT_FALSE(net.fullScreenAdUp());
    net.advance(kFrame);
    EXPECT_EQ(w.journal.back(), "closed " + std::to_string(w.ad.id));
    EXPECT_EQ(w.journal[1], "leaving " + std::to_string(w.ad.id));
}

TEST(SimulatedAdNetwork, DestroyedOrEmptyHandlesDoNothing) {
    SimulatedAdNetwork net;
    Watched w(net);
    net.destroyInterstitial(w.ad);
    // A second destroy is allowed and leaves no second event, as the exact event list below
    // confirms.
    net.destroyInterstitial(w.ad);
    net.loadInterstitial(w.ad, {});
    net.showInterstitial(w.ad);
    // An empty handle stands for no advert; requests on it are ignored like those on a destroyed
    // one.
    net.loadInterstitial({}, {});
    net.advance(1.0);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    EXPECT_TRUE(w.journal.empty());

    const BannerView b = net.createBanner("unit-b", AdSize::standard(), AdPosition::Top);
    net.destroyBanner(b);
    net.loadBanner(b, {});
    net.showBanner(b);
    net.hideBanner(b);
    net.destroyBanner(b);
    net.showBanner({});
    // The whole list is compared, so a load, show or hide recorded for a dead handle would fail
    // here too.
    EXPECT_EQ(net.events(), (std::vector<std::string_view>{adevent::InterstitialDestroy, adevent::BannerDestroy}));
    // The record of a destroyed banner can still be looked up and says what became of it.
    EXPECT_EQ(net.banner(b)->state, BannerState::Destroyed);
}

TEST(SimulatedAdNetwork, ShowOfAnInterstitialNotLoadedShowsNothing) {
    SimulatedAdNetwork net;
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    // Too early, and not remembered: when the load answers half a second later, nothing goes up by
    // itself.
    net.showInterstitial(w.ad);
    net.advance(0.5);
    EXPECT_FALSE(net.fullScreenAdUp());
    EXPECT_EQ(net.count(adevent::InterstitialShow), 0);
    // It shows once: afterwards it is no longer loaded.
    net.showInterstitial(w.ad);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    // The show before used the advert up, so this one is ignored and the count stays at 1.
    net.showInterstitial(w.ad);
    EXPECT_EQ(net.count(adevent::InterstitialShow), 1);
}

// The first advert gets its closed event though nobody called closeInterstitial. Both can be in
// hand and go up back to back because this network is built without settings and then applies no
// cap; under a cap the first show would drop the second advert.
TEST(SimulatedAdNetwork, NextInterstitialReplacesTheOneOnScreen) {
    SimulatedAdNetwork net;
    Watched a(net);
    Watched b(net);
    net.loadInterstitial(a.ad, {});
    net.loadInterstitial(b.ad, {});
    net.advance(0.5);
    net.showInterstitial(a.ad);
    net.showInterstitial(b.ad);
    net.advance(kFrame);
    EXPECT_EQ(a.journal.back(), "closed " + std::to_string(a.ad.id));
    EXPECT_EQ(b.journal.back(), "opening " + std::to_string(b.ad.id));
    EXPECT_TRUE(net.fullScreenAdUp());
}

// The handler destroys its own sender and starts a new load while advance is still delivering
// events, so delivery must withstand changes to the adverts it is working through. The new load is
// requested at 0.5 s and answers at 1.0 s.
TEST(SimulatedAdNetwork, HandlerMayCallBackIntoTheNetwork) {
    SimulatedAdNetwork net;
    const InterstitialAd first = net.createInterstitial("unit-i");
    InterstitialAd next;
    net.onInterstitialLoaded(first, [&](InterstitialAd sender, const AdEventArgs&) {
        net.destroyInterstitial(sender);
        next = net.createInterstitial("unit-i");
        net.loadInterstitial(next, {});
    });
    net.loadInterstitial(first, {});
    net.advance(0.5);
    // The handle stays empty until the handler has run, so this also proves that the callback
    // came.
    ASSERT_TRUE(next);
    EXPECT_FALSE(net.isInterstitialLoaded(first));
    net.advance(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(next));
}

TEST(SimulatedAdNetwork, BannersAreFoundByPositionAndSizeNewestFirst) {
    SimulatedAdNetwork net;
    const BannerView old = net.createBanner("unit-b", AdSize::standard(), AdPosition::TopLeft);
    const BannerView large = net.createBanner("unit-b", AdSize::mediumRectangle(), AdPosition::TopLeft);
    const BannerView fresh = net.createBanner("unit-b", AdSize::standard(), AdPosition::TopLeft);
    // A view is on screen from its creation unless hidden.
    EXPECT_EQ(net.banner(old)->state, BannerState::Visible);
    net.loadBanner(fresh, {});
    net.hideBanner(fresh);
    // Hiding a banner does not take it out of the search; the newest match is returned whatever
    // its state.
    EXPECT_EQ(net.newestBanner(AdPosition::TopLeft, AdSizeKind::Standard)->view, fresh);
    EXPECT_EQ(net.newestBanner(AdPosition::TopLeft, AdSizeKind::MediumRectangle)->view, large);
    EXPECT_EQ(net.newestBanner(AdPosition::TopLeft, AdSizeKind::Standard)->state, BannerState::Hidden);
    EXPECT_EQ(net.newestBanner(AdPosition::TopRight, AdSizeKind::Standard), nullptr);

    // Filled tells whether an advert has arrived, apart from whether the view is shown. The old
    // banner was never loaded and so stays empty below.
    EXPECT_FALSE(net.banner(fresh)->filled);
    net.advance(0.5);
    EXPECT_TRUE(net.banner(fresh)->filled);
    EXPECT_FALSE(net.banner(old)->filled);

    net.destroyBanner(fresh);
    // The destroyed banner is still the newest and is returned as such; the search does not fall
    // back to the older visible one.
    EXPECT_EQ(net.newestBanner(AdPosition::TopLeft, AdSizeKind::Standard)->state, BannerState::Destroyed);
    EXPECT_EQ(net.count(adevent::BannerLoad), 1);
    EXPECT_EQ(net.count(adevent::BannerHide), 1);
    EXPECT_EQ(net.count(adevent::BannerDestroy), 1);

    const AdSize adaptive = net.anchoredAdaptiveSize(kAdFullWidth);
    EXPECT_EQ(adaptive.kind, AdSizeKind::AnchoredAdaptive);
    // The requested width, here the full-width constant, is carried through unchanged.
    EXPECT_EQ(adaptive.width, kAdFullWidth);
}

TEST(SimulatedAdNetwork, BannerWithoutFillStaysEmpty) {
    SimulatedAdNetwork net;
    net.setFill(AdKind::Banner, false);
    const BannerView b = net.createBanner("unit-b", AdSize::smart(), AdPosition::Top);
    net.loadBanner(b, {});
    net.showBanner(b);
    net.advance(1.0);
    // Missing fill leaves the view's state alone: it is visible with nothing in it.
    EXPECT_EQ(net.banner(b)->state, BannerState::Visible);
    EXPECT_FALSE(net.banner(b)->filled);
}

TEST(SimulatedAdNetwork, TestIdentifiersServeTestCreatives) {
    SimulatedAdNetwork net;
    const AdTestIds ids = net.publishedTestIds();
    // The overload with one argument starts the banner SDK; the one with a flag, used in the video
    // tests, starts the video SDK.
    net.initialize("production-app");
    // Whether a creative is a test one follows from the unit id alone here, since the app was
    // started under a production id.
    EXPECT_TRUE(net.banner(net.createBanner(ids.bannerUnitId, AdSize::standard(), AdPosition::Top))->test);
    EXPECT_FALSE(net.banner(net.createBanner("production-unit", AdSize::standard(), AdPosition::Top))->test);
    EXPECT_EQ(net.bannerSdkInitializations(), (std::vector<std::string>{"production-app"}));
}

TEST(SimulatedAdNetwork, VideoBecomesReadyAfterTheLatencyAndReloadsAfterEachShow) {
    SimulatedAdNetwork net;
    net.advance(1.0);
    EXPECT_FALSE(net.isReady());  // not before the SDK is initialised
    net.initialize("game-1", true);
    // The latency counts from initialisation: the second that passed before it earns nothing, and
    // 0.49 + 0.01 s completes the wait.
    net.advance(0.49);
    EXPECT_FALSE(net.isReady());
    net.advance(0.01);
    ASSERT_TRUE(net.isReady());

    std::vector<ShowResult> results;
    net.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(net.count(adevent::VideoShow), 1);
    // Showing uses up the ready video, and the next one loads without a call. It is ready 0.5 s
    // after this show, in the two steps of 0.25 s below.
    EXPECT_FALSE(net.isReady());
    ASSERT_TRUE(net.fullScreenAdUp());
    // The flag given to initialize reaches the advert on screen.
    EXPECT_TRUE(net.fullScreenAd()->test);
    net.finishVideo(ShowResult::Skipped);
    EXPECT_TRUE(results.empty());  // callbacks come from advance
    net.advance(0.25);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
    EXPECT_FALSE(net.isReady());
    net.advance(0.25);
    EXPECT_TRUE(net.isReady());
}

TEST(SimulatedAdNetwork, VideoPlaysToItsEndByItself) {
    AdNetworkSettings settings;
    settings.videoLength = 1.0;
    SimulatedAdNetwork net(settings);
    net.initialize("game-1", false);
    net.advance(0.5);
    std::vector<ShowResult> results;
    net.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // 59 frames are about 0.983 s of a video that lasts 1 s; the next frame ends it.
    frames(net, 59);
    EXPECT_TRUE(net.fullScreenAdUp());
    net.advance(kFrame);
    EXPECT_FALSE(net.fullScreenAdUp());
    // The result arrives in the same advance that ends the video, whereas after finishVideo it
    // waits for the next one.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
}

TEST(SimulatedAdNetwork, VideoWithoutFillKeepsTryingAndShowFails) {
    SimulatedAdNetwork net;
    net.setFill(AdKind::Video, false);
    net.initialize("game-1", false);
    net.advance(3.0);
    EXPECT_FALSE(net.isReady());
    std::vector<ShowResult> results;
    net.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // A show without options is allowed and has nobody to report to, hence a single Failed below
    // for two calls.
    net.show();
    net.advance(kFrame);
    // A show that fails is not counted as a show.
    EXPECT_EQ(net.count(adevent::VideoShow), 0);
    EXPECT_FALSE(net.fullScreenAdUp());
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
    // Fill back on: ready within two latencies at most, without any new call.
    net.setFill(AdKind::Video, true);
    net.advance(0.5);
    net.advance(0.5);
    EXPECT_TRUE(net.isReady());
}

TEST(SimulatedAdNetwork, InterstitialOverAVideoCountsTheVideoAsSkipped) {
    SimulatedAdNetwork net;
    net.initialize("game-1", false);
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    net.advance(0.5);
    std::vector<ShowResult> results;
    net.show(ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // The video is still running and nobody finished it; the interstitial takes its place and its
    // callback must still come, or a game waiting for the result would hang.
    net.showInterstitial(w.ad);
    net.advance(kFrame);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
    EXPECT_EQ(net.fullScreenAd()->kind, FullScreenAd::Kind::Interstitial);
    net.advance(0.5);
    EXPECT_TRUE(net.isReady());
}

// A network with a frequency cap whose first interstitial went up at `showAt`.
struct CappedNetwork {
    SimulatedAdNetwork net;
    Watched shown;

    // The network is declared before the watched advert because that advert is created from it.
    // showAt has to be at least the latency of 0.5 s, or there would be nothing to show. The cap
    // counts from the show; the close follows at the same moment.
    CappedNetwork(double cap, double showAt) : net(settings(cap)), shown(net) {
        net.loadInterstitial(shown.ad, {});
        net.advance(showAt);
        net.showInterstitial(shown.ad);
        net.closeInterstitial();
    }
    // Static, so the constructor can call it before any member exists, and tests can use it
    // without a CappedNetwork.
    static AdNetworkSettings settings(double cap) {
        AdNetworkSettings s;
        s.frequencyCap = cap;
        return s;
    }
    // Runs on to `at`, asks for an interstitial and says whether it filled.
    bool fillsWhenRequestedAt(double at) {
        // The time must not lie in the past; a request at 1.0 s right after a show at 1.0 s gives
        // a step of 0. The call leaves the clock half a second after the requested time.
        net.advance(at - net.now());
        Watched next(net);
        // The cap is judged at the moment of this request. With a show at 1 s and a cap of 60, a
        // request at 60.9 s gets no fill although its answer comes at 61.4 s, after the window has
        // ended at 61 s.
        net.loadInterstitial(next.ad, {});
        net.advance(0.5);
        return net.isInterstitialLoaded(next.ad);
    }
};

struct CapCase {
    double cap;
    double requestAt;  // the first advert went up at 1 s
    bool fills;
};

// Adds nothing to the base class; TEST_P needs a fixture of this name to receive the rows.
class FrequencyCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(FrequencyCap, RequestsWithinTheCapAfterAShowAnswerNoFill) {
    const CapCase c = GetParam();
    CappedNetwork capped(c.cap, 1.0);
    EXPECT_EQ(capped.fillsWhenRequestedAt(c.requestAt), c.fills) << "cap " << c.cap << ", request at " << c.requestAt;
    // Every request is still counted, filled or not.
    EXPECT_EQ(capped.net.count(adevent::InterstitialLoad), 2);
}

INSTANTIATE_TEST_SUITE_P(SimulatedAdNetwork, FrequencyCap,
                         ::testing::Values(CapCase{60, 1.0, false},   // the game's request right after a show
                                           CapCase{60, 30.0, false},  //
                                           CapCase{60, 60.9, false},  // the last moment of the window
                                           CapCase{60, 61.0, true},   // a minute after the show
                                           CapCase{60, 300.0, true},  //
                                           CapCase{10, 10.9, false},  //
                                           CapCase{10, 11.0, true},   //
                                           CapCase{0, 1.0, true}));   // 0: no cap

TEST(SimulatedAdNetwork, CappedLoadSaysNoFillAndANewShowStartsTheCapAgain) {
    CappedNetwork capped(60, 1.0);
    Watched next(capped.net);
    capped.net.loadInterstitial(next.ad, {});
    capped.net.advance(0.5);
    // A capped request gives the same message as one without fill, so the game cannot tell them
    // apart.
    EXPECT_EQ(next.journal, (std::vector<std::string>{"failed No fill"}));
    EXPECT_TRUE(capped.fillsWhenRequestedAt(61.0));

    Watched third(capped.net);
    capped.net.loadInterstitial(third.ad, {});
    capped.net.advance(0.5);
    capped.net.showInterstitial(third.ad);
    EXPECT_EQ(capped.net.count(adevent::InterstitialShow), 2);
    // The third advert is requested at 61.5 s and shown at 62 s, so the new window runs to 122 s.
    // This request comes at 121 s and is refused; counted from the first show it would have
    // filled.
    EXPECT_FALSE(capped.fillsWhenRequestedAt(capped.net.now() + 59.0));
}

TEST(SimulatedAdNetwork, CapDropsTheAdvertsInHandAndTheLoadsUnderWay) {
    SimulatedAdNetwork net(CappedNetwork::settings(60));
    net.initialize("game-1", false);
    Watched held(net);
    net.loadInterstitial(held.ad, {});
    net.advance(0.5);
    ASSERT_TRUE(net.isInterstitialLoaded(held.ad));
    ASSERT_TRUE(net.isReady());
    Watched underWay(net);
    // Requested at 0.5 s and due at 1.0 s, so it is half way when the video starts at 0.75 s.
    net.loadInterstitial(underWay.ad, {});
    net.advance(0.25);

    // The video goes up: neither the interstitial in hand nor the one still loading may follow it.
    net.show();
    // The advert in hand is gone as soon as the show returns, without an advance.
    EXPECT_FALSE(net.isInterstitialLoaded(held.ad));
    net.showInterstitial(held.ad);
    net.advance(0.25);
    EXPECT_FALSE(net.isInterstitialLoaded(underWay.ad));
    EXPECT_EQ(net.count(adevent::InterstitialShow), 0);
    net.finishVideo(ShowResult::Finished);

    // The video SDK keeps asking, every half second; the first request after the window fills.
    while (net.now() < 60.7) net.advance(kFrame);
    // The window runs from 0.75 s to 60.75 s, and the loop stops just before its end. The 60
    // frames that follow take in the next request and its half second of latency.
    EXPECT_FALSE(net.isReady());
    frames(net, 60);
    EXPECT_TRUE(net.isReady());
}

TEST(SimulatedAdNetwork, ReadyVideoIsDroppedWhenAnInterstitialShows) {
    SimulatedAdNetwork net(CappedNetwork::settings(60));
    net.initialize("game-1", false);
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    net.advance(0.5);
    ASSERT_TRUE(net.isReady());
    net.showInterstitial(w.ad);
    // The cap is shared by both kinds of full-screen advert: an interstitial on screen costs the
    // game its ready video.
    EXPECT_FALSE(net.isReady());
    net.show();
    EXPECT_EQ(net.count(adevent::VideoShow), 0);
    // The cap can be switched off at any time; the next attempt fills.
    net.setFrequencyCap(0);
    // Two latencies, because the attempt under way may have been made while the cap still held.
    net.advance(0.5);
    net.advance(0.5);
    EXPECT_TRUE(net.isReady());
}

TEST(SimulatedAdNetwork, EngineAdvancesTheNetworkInRealTimeWhileTheGameIsFrozen) {
    SimulatedAdNetwork net;
    test::TestWorld t;
    AdNetworkSystem system(net);
    t.engine.addSystem(system);
    // One object plays both advert SDKs, hence the same argument twice.
    t.engine.setAdSdks(net, net);
    t.startScene();
    // At this scale 30 frames are worth 0.00005 s of game time. The load can answer on the 30th
    // frame only if the network is fed unscaled time.
    t.engine.setTimeScale(0.0001f);
    Watched w(net);
    net.loadInterstitial(w.ad, {});
    t.frames(29);
    EXPECT_FALSE(net.isInterstitialLoaded(w.ad));
    t.frame();
    EXPECT_TRUE(net.isInterstitialLoaded(w.ad));
}

TEST(AdNames, WordsRoundTrip) {
    // The parsers return an optional, so a word that is not recognised compares unequal to the
    // value and fails the loop.
    for (AdPosition p : {AdPosition::Top, AdPosition::TopLeft, AdPosition::TopRight, AdPosition::Bottom,
                         AdPosition::BottomLeft, AdPosition::BottomRight})
        EXPECT_EQ(parseAdPosition(adName(p)), p);
    for (AdSizeKind s :
         {AdSizeKind::Standard, AdSizeKind::MediumRectangle, AdSizeKind::Smart, AdSizeKind::AnchoredAdaptive})
        EXPECT_EQ(parseAdSizeKind(adName(s)), s);
    for (AdKind k : {AdKind::Interstitial, AdKind::Video, AdKind::Banner}) EXPECT_EQ(parseAdKind(adName(k)), k);
    EXPECT_EQ(parseAdSizeKind("medium-rectangle"), AdSizeKind::MediumRectangle);
    EXPECT_EQ(parseAdPosition("top-centre"), std::nullopt);
    EXPECT_TRUE(isAdEventName("interstitial-destroy"));
    // Videos load without a request from the game, and there is no event name for it.
    EXPECT_FALSE(isAdEventName("video-load"));
}

}  // namespace
}  // namespace furrow
