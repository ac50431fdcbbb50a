/*
 * Runs the named flows that show an interstitial or a video and checks what each one shows, falls
 * back to and requests. The network's fill settings are fixed before set-up, because set-up makes
 * the first interstitial request; prepare does this, and run then invokes a flow and returns the
 * change in the network's event counts as an Outcome. The table kFlows gives the expected Outcome
 * for the four combinations of loaded interstitial and ready video. Further tests cover the two
 * removal preferences, the life of a released interstitial, loading while game time is slowed, and
 * where a video's result goes.
 */
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads_fixture.hpp"

namespace furrow {
namespace {

using test::AdsRig;
using test::AdsTest;

// What one run of a flow did.
struct Outcome {
    // These are differences over one run, not totals, so set-up's own interstitial load is not
    // counted.
    int interstitialShows = 0;
    int videoShows = 0;
    int requests = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Lets GoogleTest print the three counts when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{interstitial " << o.interstitialShows << ", video " << o.videoShows << ", requests " << o.requests
              << "}";
}

// Showing an interstitial goes with one request, since the shown one is used up and the next has
// to start loading.
constexpr Outcome kInterstitial{1, 0, 1};
constexpr Outcome kVideo{0, 1, 0};
constexpr Outcome kVideoThenRequest{0, 1, 1};
constexpr Outcome kRequestOnly{0, 0, 1};
constexpr Outcome kNothing{0, 0, 0};

struct Availability {
    bool interstitialLoaded;
    bool videoReady;
};
// The order matters: FlowRow::outcomes is matched to it by index, with both available first, then
// interstitial only, video only, and neither.
constexpr std::array<Availability, 4> kAvailability{{{true, true}, {true, false}, {false, true}, {false, false}}};

// One outcome per entry of kAvailability.
struct FlowRow {
    std::string_view flow;
    std::array<Outcome, 4> outcomes;
};

// Read a row across kAvailability. For showInterstitialFirstThenShowVideo, index 2 means not
// loaded but video ready, so the video plays and a new interstitial is requested; at index 3
// nothing is shown or requested. ShowInterstitial has no video fallback and requests in all four
// cases.
constexpr FlowRow kFlows[] = {
    {"ShowInterstitial", {kInterstitial, kInterstitial, kRequestOnly, kRequestOnly}},
    {"showInterstitialFirstThenShowVideo", {kInterstitial, kInterstitial, kVideoThenRequest, kNothing}},
    {"showInterstitialOnly", {kInterstitial, kInterstitial, kVideoThenRequest, kNothing}},
    {"showVideoFirstThenInterstitial", {kVideo, kInterstitial, kVideo, kRequestOnly}},
    {"LevelComplete", {kVideo, kInterstitial, kVideo, kRequestOnly}},
    {"LevelFail", {kVideo, kInterstitial, kVideo, kRequestOnly}},
    {"showVideoOnly", {kVideo, kNothing, kVideo, kNothing}},
    {"LevelPause", {kVideo, kNothing, kVideo, kNothing}},
};

// A started manager whose interstitial is loaded or not and whose video is ready or not.
AdsScript& prepare(AdsRig& rig, Availability a, int removeAds = 0) {
    // Zero leaves the key unwritten, so the default covers a player who has never had the
    // preference set.
    if (removeAds != 0) rig.t.prefs.setInt(keys::RemoveAds, removeAds);
    // Both fills must be set before startedManager, whose set-up requests the interstitial and
    // whose one second of running answers it.
    rig.net.setFill(AdKind::Interstitial, a.interstitialLoaded);
    rig.net.setFill(AdKind::Video, a.videoReady);
    AdsScript& ads = rig.startedManager();
    // Confirms the precondition, so a set-up that went wrong is not mistaken for a flow that went
    // wrong.
    EXPECT_EQ(rig.net.isInterstitialLoaded(ads.Interstitial), a.interstitialLoaded);
    EXPECT_EQ(rig.net.isReady(), a.videoReady);
    return ads;
}

Outcome run(AdsRig& rig, AdsScript& ads, std::string_view flow) {
    const int shows = rig.count(adevent::InterstitialShow);
    const int videos = rig.count(adevent::VideoShow);
    const int loads = rig.count(adevent::InterstitialLoad);
    // Kept so the handle can be compared after the flow, and so the network can be asked whether
    // it was released.
    const InterstitialAd before = ads.Interstitial;
    AdsRig::call(ads, flow);
    const Outcome o{rig.count(adevent::InterstitialShow) - shows, rig.count(adevent::VideoShow) - videos,
                    rig.count(adevent::InterstitialLoad) - loads};
    // Exactly one current interstitial: a request replaces and releases the one before.
    EXPECT_EQ(ads.Interstitial != before, o.requests > 0) << flow;
    if (o.requests > 0) {
        // The network gives no unit id for a released interstitial, so null here means the old
        // handle is gone.
        EXPECT_EQ(rig.net.interstitialUnitId(before), nullptr) << flow;
    }
    return o;
}

TEST(AdsFlows, EachFlowTriesFallsBackAndRequestsAsItShould) {
    for (const FlowRow& row : kFlows) {
        for (std::size_t i = 0; i < kAvailability.size(); ++i) {
            const Availability a = kAvailability[i];
            SCOPED_TRACE(std::string(row.flow) + (a.interstitialLoaded ? ", interstitial loaded" : ", not loaded") +
                         (a.videoReady ? ", video ready" : ", video not ready"));
            // Flows use up and replace adverts, so each combination starts from a new rig.
            AdsRig rig;
            AdsScript& ads = prepare(rig, a);
            EXPECT_EQ(run(rig, ads, row.flow), row.outcomes[i]);
        }
    }
}

TEST(AdsFlows, RemoveAdsOneStopsEveryFlowBeforeItShowsOrRequests) {
    AdsRig rig;
    AdsScript& ads = prepare(rig, {true, true}, 1);
    // One rig serves all the flows because none may change anything: both adverts are available
    // throughout, and the preference alone stops them.
    for (const FlowRow& row : kFlows) EXPECT_EQ(run(rig, ads, row.flow), kNothing) << row.flow;
    // The interstitial requested at set-up stays loaded and is never shown.
    EXPECT_TRUE(rig.net.isInterstitialLoaded(ads.Interstitial));
    EXPECT_FALSE(rig.net.fullScreenAdUp());
}

TEST(AdsFlows, RemoveAdsTwoSuppressesNothing) {
    AdsRig rig;
    AdsScript& ads = prepare(rig, {true, false}, 2);
    EXPECT_EQ(run(rig, ads, "ShowInterstitial"), kInterstitial);
    // No video was filled, so kNothing is this flow's ordinary result, as in the second entry of
    // its row.
    EXPECT_EQ(run(rig, ads, "showVideoOnly"), kNothing);
}

TEST_F(AdsTest, ShownInterstitialStaysUpAndOpensAfterItsHandleIsReleased) {
    AdsScript& ads = prepare(*this, {true, false});
    EXPECT_EQ(run(*this, ads, "ShowInterstitial"), kInterstitial);
    // The flow requested the next interstitial, and that released the handle of the one now on
    // screen.
    EXPECT_EQ(count(adevent::InterstitialDestroy), 1);
    EXPECT_TRUE(net.fullScreenAdUp());
    t.frame();
    EXPECT_TRUE(t.logged("HandleInterstitialOpened event received"));
    // Time alone does not take the advert down; it stays until it is closed.
    t.seconds(5.0);
    EXPECT_TRUE(net.fullScreenAdUp());
    net.closeInterstitial();
    EXPECT_FALSE(net.fullScreenAdUp());
}

TEST_F(AdsTest, PauseThenRestartFindsTheNewInterstitialStillLoading) {
    AdsScript& ads = prepare(*this, {true, false});
    EXPECT_EQ(run(*this, ads, "ShowInterstitial"), kInterstitial);
    t.frame();
    // The first call shows A, requests B and releases A. B has had one frame and is not loaded, so
    // this call releases B and requests C: two releases in all.
    EXPECT_EQ(run(*this, ads, "ShowInterstitial"), kRequestOnly);
    // The load the first call started was dropped, not left to finish.
    EXPECT_EQ(count(adevent::InterstitialDestroy), 2);
    t.seconds(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(ads.Interstitial));
    EXPECT_EQ(run(*this, ads, "ShowInterstitial"), kInterstitial);
}

TEST_F(AdsTest, NextInterstitialLoadsOnRealTimeWhileTheGameIsFrozen) {
    AdsScript& ads = prepare(*this, {true, false});
    // At this scale half a second of real time is 0.00005 seconds of game time, so a load counted
    // in game time would not finish below.
    t.engine.setTimeScale(0.0001f);
    EXPECT_EQ(run(*this, ads, "ShowInterstitial"), kInterstitial);
    t.seconds(0.5);
    EXPECT_TRUE(net.isInterstitialLoaded(ads.Interstitial));
}

TEST(AdsFlows, VideoResultReachesHandleShowResultOnlyFromTheFlowWithOptions) {
    struct Case {
        std::string_view flow;
        ShowResult result;
        bool logged;
    };
    const Case cases[] = {
        {"showInterstitialFirstThenShowVideo", ShowResult::Failed, true},
        {"showInterstitialFirstThenShowVideo", ShowResult::Skipped, false},
        {"showInterstitialFirstThenShowVideo", ShowResult::Finished, true},
        {"showInterstitialOnly", ShowResult::Finished, false},
        {"showVideoFirstThenInterstitial", ShowResult::Finished, false},
        {"showVideoOnly", ShowResult::Finished, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flow) + " result " + std::to_string(static_cast<int>(c.result)));
        AdsRig rig;
        // With no interstitial loaded, the interstitial-first flows fall back to the video, so
        // every flow listed here shows one.
        AdsScript& ads = prepare(rig, {false, true});
        AdsRig::call(ads, c.flow);
        ASSERT_EQ(rig.count(adevent::VideoShow), 1);
        rig.net.finishVideo(c.result);
        // The result is looked for after a frame. Comparing the whole log also catches an extra
        // line, and Skipped must leave it empty.
        rig.t.frame();
        // One line at most, and nothing else switched.
        EXPECT_EQ(rig.t.engine.logLines(),
                  c.logged ? std::vector<std::string>{"Loading Screen Switched Off"} : std::vector<std::string>{});
    }
}

// RemoveAD and RemoveAds are separate keys. A missing or zero RemoveAD lets the interstitial be
// destroyed, 1 and 2 both protect it, and RemoveAds has no say.
TEST(AdsFlows, DestroyInterstitialObeysRemoveADOnly) {
    struct Case {
        std::string label;
        std::optional<int> removeAD;
        std::optional<int> removeAds;
        bool destroyed;
    };
    const Case cases[] = {
        {"RemoveAD missing", std::nullopt, std::nullopt, true},
        {"RemoveAD 0", 0, std::nullopt, true},
        {"RemoveAD 1", 1, std::nullopt, false},
        {"RemoveAD 2", 2, std::nullopt, false},
        {"RemoveAds 1, RemoveAD missing", std::nullopt, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsRig rig;
        if (c.removeAD) rig.t.prefs.setInt(keys::RemoveAD, *c.removeAD);
        if (c.removeAds) rig.t.prefs.setInt(keys::RemoveAds, *c.removeAds);
        AdsScript& ads = rig.startedManager();
        const InterstitialAd held = ads.Interstitial;
        AdsRig::call(ads, "DestroyInterstitial");
        EXPECT_EQ(rig.count(adevent::InterstitialDestroy), c.destroyed ? 1 : 0);
        EXPECT_EQ(rig.net.isInterstitialLoaded(held), !c.destroyed);
        // The field keeps its reference; the next request replaces it without a second release.
        EXPECT_EQ(ads.Interstitial, held);
        AdsRig::call(ads, "RequestInterstitial");
        EXPECT_NE(ads.Interstitial, held);
        // One release either way: DestroyInterstitial made it and the request added none, or it
        // was refused and the request released the held one.
        EXPECT_EQ(rig.count(adevent::InterstitialDestroy), 1);
    }
}

}  // namespace
}  // namespace furrow
