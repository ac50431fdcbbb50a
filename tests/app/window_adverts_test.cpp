// The placeholder adverts: where banners sit, when they are drawn, and what presses on a
// full-screen advert do through the simulated network. No GL: the overlay only builds quads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ads/ad_overlay.hpp"

namespace furrow {
namespace {

constexpr Vec2 kScreen{1280, 720};

TEST(AdPlacement, BannersSitAtTheirPositionsAndScaleWithTheScreen) {
    struct Case {
        AdPosition position;
        Vec2 min;  // at 1280x720, where a density-independent pixel is 1.2 pixels
    };
    // At 1.2 pixels a unit, 320 x 50 becomes 384 x 60.
    const Vec2 size{384, 60};  // 320 x 50
    // The centred positions start at x = (1280 - 384) / 2 = 448.
    const Case cases[] = {
        {AdPosition::TopLeft, {0, 0}},           {AdPosition::Top, {448, 0}},
        {AdPosition::TopRight, {1280 - 384, 0}}, {AdPosition::BottomLeft, {0, 720 - 60}},
        {AdPosition::Bottom, {448, 720 - 60}},   {AdPosition::BottomRight, {1280 - 384, 720 - 60}},
    };
    for (const Case& c : cases) {
        const ScreenRect r = bannerRect(AdSize::standard(), c.position, kScreen);
        EXPECT_EQ(r.min, c.min) << static_cast<int>(c.position);
        EXPECT_EQ(r.size(), size) << static_cast<int>(c.position);
        // Twice the pixels each way: twice the size, at the same share of the screen.
        const ScreenRect big = bannerRect(AdSize::standard(), c.position, kScreen * 2.0f);
        EXPECT_EQ(big.min, c.min * 2.0f);
        EXPECT_EQ(big.size(), size * 2.0f);
    }
}

TEST(AdPlacement, SizesFollowTheirKind) {
    // 300 x 250 units at 1.2 pixels each.
    EXPECT_EQ(bannerRect(AdSize::mediumRectangle(), AdPosition::BottomRight, kScreen).size(), (Vec2{360, 300}));
    // Smart and full-width adaptive banners span the screen; the adaptive one is taller on a
    // wide screen but never beyond 90 units.
    EXPECT_EQ(bannerRect(AdSize::smart(), AdPosition::Bottom, kScreen).size(), (Vec2{1280, 60}));
    // The height is passed as 0 and left to the placement code, so the checks below only bound it:
    // 60 to 108 pixels, which is 50 to 90 units.
    const ScreenRect adaptive = bannerRect({AdSizeKind::AnchoredAdaptive, kAdFullWidth, 0}, AdPosition::Top, kScreen);
    EXPECT_EQ(adaptive.min, (Vec2{0, 0}));
    EXPECT_EQ(adaptive.size().x, 1280.0f);
    EXPECT_GE(adaptive.size().y, 60.0f);
    EXPECT_LE(adaptive.size().y, 90.0f * 1.2f);
    // A narrow adaptive request keeps its width, centred.
    const ScreenRect narrow = bannerRect({AdSizeKind::AnchoredAdaptive, 400, 0}, AdPosition::Bottom, kScreen);
    // 400 units become 480 pixels, leaving (1280 - 480) / 2 = 400 on either side; the lower edge
    // touches the bottom of the screen.
    EXPECT_EQ(narrow.size().x, 480.0f);
    EXPECT_EQ(narrow.min.x, 400.0f);
    EXPECT_EQ(narrow.max.y, 720.0f);
}

TEST(AdPlacement, ABannerNeverLeavesATinyScreen) {
    // The 300 x 250 unit rectangle exceeds this screen in both directions at one pixel a unit. The
    // checks accept any way of fitting it, as long as no edge falls outside.
    const Vec2 tiny{200, 150};
    for (AdPosition p : {AdPosition::TopLeft, AdPosition::Bottom, AdPosition::BottomRight}) {
        const ScreenRect r = bannerRect(AdSize::mediumRectangle(), p, tiny);
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.max.x, tiny.x);
        EXPECT_LE(r.max.y, tiny.y);
    }
}

// A network with fast loads and an overlay drawing it.
class AdOverlayTest : public ::testing::Test {
protected:
    // The font cache is built on the textures in assets, and the overlay on both, so the three
    // members must stay declared in that order.
    AdOverlayTest() : fonts(assets.textures), overlay(assets, fonts) {
        AdNetworkSettings settings;
        // The tests advance the network by exactly these times: 0.5 completes a load and 5.0 plays
        // a video to its end.
        settings.latency = 0.5;
        settings.videoLength = 5.0;
        network = std::make_unique<SimulatedAdNetwork>(settings);
        network->initialize(settings.testIds.appId);
        network->initialize("video", true);
        overlay.setNetwork(network.get());
    }

    // Builds into a new list on each call, so the count reflects the network's state at that
    // moment and nothing from earlier builds.
    std::size_t quads() {
        QuadList out;
        overlay.build(kScreen, out);
        return out.size();
    }
    // Quads lying wholly inside a rectangle.
    std::size_t quadsWithin(const ScreenRect& r) {
        QuadList out;
        overlay.build(kScreen, out);
        std::size_t n = 0;
        for (const Quad2D& q : out) {
            bool inside = true;
            // A quad counts only if all its corners are inside; half a pixel of slack on each side
            // absorbs rounding.
            for (const Vec2& c : q.corners)
                inside = inside && c.x >= r.min.x - 0.5f && c.x <= r.max.x + 0.5f && c.y >= r.min.y - 0.5f &&
                         c.y <= r.max.y + 0.5f;
            n += inside;
        }
        return n;
    }
    // Returns an interstitial whose load has had its full latency, ready to be shown. The handlers
    // keep a reference to the caller's vector, so it must outlive any event of this advert.
    InterstitialAd loadedInterstitial(std::vector<std::string>& events) {
        const InterstitialAd ad = network->createInterstitial(network->publishedTestIds().interstitialUnitId);
        network->onInterstitialClosed(ad,
                                      [&events](InterstitialAd, const AdEventArgs&) { events.push_back("closed"); });
        network->onInterstitialLeavingApplication(
            ad, [&events](InterstitialAd, const AdEventArgs&) { events.push_back("left"); });
        network->loadInterstitial(ad, {});
        network->advance(0.5);
        return ad;
    }

    RenderAssets assets;
    FontCache fonts;
    AdOverlay overlay;
    std::unique_ptr<SimulatedAdNetwork> network;
};

TEST_F(AdOverlayTest, ABannerIsDrawnOnlyWhileVisibleAndFilled) {
    const BannerView view =
        network->createBanner("test-unit/banner-0000000000", AdSize::standard(), AdPosition::BottomLeft);
    network->loadBanner(view, {});
    // Hidden before the load completes, so the banner gets its creative while out of sight; having
    // a creative must not be enough to draw it.
    network->hideBanner(view);
    network->advance(0.5);
    EXPECT_EQ(quads(), 0u) << "hidden";
    network->showBanner(view);
    const ScreenRect place = bannerRect(AdSize::standard(), AdPosition::BottomLeft, kScreen);
    EXPECT_GT(quadsWithin(place), 2u) << "visible and filled";
    // Equal counts mean that no quad lies even partly outside the banner's rectangle.
    EXPECT_EQ(quadsWithin(place), quads()) << "nothing drawn outside its place";
    network->destroyBanner(view);
    EXPECT_EQ(quads(), 0u) << "destroyed";
}

TEST_F(AdOverlayTest, AVisibleBannerWithoutACreativeShowsNothing) {
    // Must come before the load, which then ends without a creative, so that showing the banner
    // later tests visibility alone.
    network->setFill(AdKind::Banner, false);
    const BannerView view = network->createBanner("test-unit/banner-0000000000", AdSize::standard(), AdPosition::Top);
    network->loadBanner(view, {});
    network->advance(0.5);
    network->showBanner(view);
    EXPECT_EQ(quads(), 0u);
}

TEST_F(AdOverlayTest, InterstitialCoversTheScreenAndClosesOnlyFromItsCloseButton) {
    std::vector<std::string> events;
    const InterstitialAd ad = loadedInterstitial(events);
    network->showInterstitial(ad);
    ASSERT_TRUE(network->fullScreenAdUp());
    QuadList out;
    overlay.build(kScreen, out);
    ASSERT_FALSE(out.empty());
    // The first quad is the backdrop: corners 0 and 2 are opposite, so together they prove it
    // spans the whole screen.
    EXPECT_EQ(out.front().corners[0], (Vec2{0, 0}));
    EXPECT_EQ(out.front().corners[2], kScreen);
    EXPECT_EQ(out.front().color.a, 1.0f) << "the game does not show through";

    // Press points are taken from the layout rather than written as numbers, so the test follows
    // the buttons if they move.
    const FullScreenAdLayout l = fullScreenAdLayout(FullScreenAd::Kind::Interstitial, kScreen);
    // The backdrop beside the creative takes the press and does nothing.
    EXPECT_EQ(overlay.press({10, kScreen.y - 10}, kScreen), AdAction::None);
    // The creative opens the offer and stays up.
    EXPECT_EQ(overlay.press((l.creative.min + l.creative.max) * 0.5f, kScreen), AdAction::Click);
    EXPECT_TRUE(network->fullScreenAdUp());
    EXPECT_EQ(overlay.press((l.close.min + l.close.max) * 0.5f, kScreen), AdAction::Close);
    EXPECT_FALSE(network->fullScreenAdUp());
    // Advancing by no time gives the network a turn to deliver its callbacks before the recorded
    // events are read. The click must be reported before the close.
    network->advance(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"left", "closed"}));
    EXPECT_EQ(overlay.press((l.close.min + l.close.max) * 0.5f, kScreen), AdAction::None) << "nothing is up any more";
}

TEST_F(AdOverlayTest, VideoIsSkippedFromItsButtonOrTheBackKey) {
    // The video needs its load latency too before isReady() holds.
    network->advance(0.5);
    ASSERT_TRUE(network->isReady());
    std::vector<ShowResult> results;
    network->show(ShowOptions{[&results](ShowResult r) { results.push_back(r); }});
    ASSERT_TRUE(network->fullScreenAdUp());
    const FullScreenAdLayout l = fullScreenAdLayout(FullScreenAd::Kind::Video, kScreen);
    // Unlike an interstitial's creative, the picture of a video does not respond to a press.
    EXPECT_EQ(overlay.press((l.creative.min + l.creative.max) * 0.5f, kScreen), AdAction::None);
    EXPECT_GT(quads(), 0u);
    EXPECT_EQ(overlay.press((l.skip.min + l.skip.max) * 0.5f, kScreen), AdAction::Skip);
    network->advance(0.0);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));

    // The next video plays out unless the back key ends it.
    network->advance(0.5);
    network->show(ShowOptions{[&results](ShowResult r) { results.push_back(r); }});
    EXPECT_EQ(overlay.back(), AdAction::Skip);
    network->advance(0.0);
    EXPECT_EQ(results.back(), ShowResult::Skipped);
    // With the video gone the back key is no longer the overlay's to answer, so the caller gets
    // None.
    EXPECT_EQ(overlay.back(), AdAction::None);
}

TEST_F(AdOverlayTest, VideoNotSkippedFinishesByItself) {
    network->advance(0.5);
    std::vector<ShowResult> results;
    network->show(ShowOptions{[&results](ShowResult r) { results.push_back(r); }});
    (void)quads();
    // The full video length passes with no press and no back key, so the single result must be
    // Finished.
    network->advance(5.0);
    network->advance(0.0);
    EXPECT_FALSE(network->fullScreenAdUp());
    EXPECT_EQ(quads(), 0u);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));
}

TEST_F(AdOverlayTest, BackKeyClosesAnInterstitial) {
    std::vector<std::string> events;
    network->showInterstitial(loadedInterstitial(events));
    EXPECT_EQ(overlay.back(), AdAction::Close);
    EXPECT_FALSE(network->fullScreenAdUp());
}

// No setNetwork() call is made here: the overlay must cope with having no network at all, even for
// a press in the middle of the screen.
TEST(AdOverlayWithoutNetwork, DrawsAndAnswersNothing) {
    RenderAssets assets;
    FontCache fonts(assets.textures);
    AdOverlay overlay(assets, fonts);
    QuadList out;
    overlay.build(kScreen, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(overlay.press({640, 360}, kScreen), AdAction::None);
    EXPECT_EQ(overlay.back(), AdAction::None);
}

}  // namespace
}  // namespace furrow
