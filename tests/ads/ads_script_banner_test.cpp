/*
 * Checks the banner placements of AdsScript against the simulated network: which unit, size and
 * position a request asks for, and how show, hide, a repeated request, RemoveAllAds and the
 * RemoveAds preference change a view's state. The tests share the table kPlacements, invoke
 * handlers by name through the rig, and read view states back from the network rather than from
 * the manager. Set-up has already requested the top-left banner when a test gets its started
 * manager, so that placement begins with a view while the others begin empty, and the expected
 * event counts allow for it.
 */
#include <string>
#include <vector>

#include "ads_fixture.hpp"

namespace furrow {
namespace {

using test::AdsTest;

// One row ties a manager field to the three handlers that act on it and to what the network should
// report after a request.
struct Placement {
    // A pointer to member, so ads.*p.field reads the manager's current view afresh and sees a
    // replacement at once.
    BannerView AdsScript::*field;
    // These three names must match the bound handlers letter for letter, doubled t's and
    // lower-case first letters included; otherwise call() fails the test.
    std::string_view request;
    std::string_view show;
    std::string_view hide;
    AdSizeKind size;
    AdPosition position;
    // Selects the expected ad unit and size, and whether a repeated request destroys the previous
    // view or leaves it alone.
    bool adaptive;
};

// Eleven ordinary placements and two adaptive ones. The literal 13s and the count of two destroyed
// views in the tests below follow from these rows, so a new row means new numbers there.
constexpr Placement kPlacements[] = {
    {&AdsScript::SmartBanner, "RequestSmartBanner", "ShowSmartBanner", "HideSmartBanner", AdSizeKind::Smart,
     AdPosition::Top, false},
    {&AdsScript::TopLeftBanner, "RequestTopLeftBanner", "ShowTopLeftBanner", "HideTopLeftBanner", AdSizeKind::Standard,
     AdPosition::TopLeft, false},
    {&AdsScript::TopRightBanner, "RequestTopRightBanner", "ShowTopRighttBanner", "HideTopRightBanner",
     AdSizeKind::Standard, AdPosition::TopRight, false},
    {&AdsScript::TopCenterBanner, "RequestTopCenterBanner", "ShowTopCentertBanner", "HideTopCenterBanner",
     AdSizeKind::Standard, AdPosition::Top, false},
    {&AdsScript::BottomLeftBanner, "RequestBottomLeftBanner", "ShowBottomLeftBanner", "HideBottomLeftBanner",
     AdSizeKind::Standard, AdPosition::BottomLeft, false},
    {&AdsScript::BottomRightBanner, "RequestBottomRightBanner", "ShowBottomRighttBanner", "HideBottomRightBanner",
     AdSizeKind::Standard, AdPosition::BottomRight, false},
    {&AdsScript::BottomCenterBanner, "RequestBottomCenterBanner", "ShowBottomCentertBanner", "HideBottomCenterBanner",
     AdSizeKind::Standard, AdPosition::Bottom, false},
    {&AdsScript::TopLeftLargeBanner, "RequestTopLeftLargeBanner", "ShowTopLeftLargeBanner", "HideTopLeftLargeBanner",
     AdSizeKind::MediumRectangle, AdPosition::TopLeft, false},
    {&AdsScript::TopRightLargeBanner, "RequestTopRightLargeBanner", "ShowTopRightLargeBanner",
     "HideTopRightLargeBanner", AdSizeKind::MediumRectangle, AdPosition::TopRight, false},
    {&AdsScript::BottomLeftLargeBanner, "RequestBottomLeftLargeBanner", "ShowBottomLeftLargeBanner",
     "HideBottomLeftLargeBanner", AdSizeKind::MediumRectangle, AdPosition::BottomLeft, false},
    {&AdsScript::BottomRightLargeBanner, "RequestBottomRightLargeBanner", "ShowBottomRightLargeBanner",
     "HideBottomRightLargeBanner", AdSizeKind::MediumRectangle, AdPosition::BottomRight, false},
    {&AdsScript::BottomAdaptiveBanner, "requestBottomAdaptiveBanner", "showBottomAdaptiveBanner",
     "hideBottomAdaptiveBanner", AdSizeKind::AnchoredAdaptive, AdPosition::Bottom, true},
    {&AdsScript::topAdaptiveBanner, "requestTopAdaptiveBanner", "showTopAdaptiveBanner", "hideTopAdaptiveBanner",
     AdSizeKind::AnchoredAdaptive, AdPosition::Top, true},
};

TEST_F(AdsTest, EachPlacementRequestsShowsAndHidesItsOwnView) {
    AdsScript& ads = startedManager();
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(std::string(p.request));
        const BannerView before = ads.*p.field;
        // True for the top-left row alone, whose view came from set-up. Showing it proves the
        // field reached that view before the request replaces it.
        if (before) {
            ads.invoke(p.show);
            ASSERT_EQ(bannerOf(before).state, BannerState::Visible);
        }
        call(ads, p.request);
        const BannerView view = ads.*p.field;
        ASSERT_TRUE(view);
        ASSERT_NE(view, before);
        // bannerOf returns a copy, so b stays as the view was straight after the request. Later
        // checks must call bannerOf again to see new state.
        const BannerInfo& b = bannerOf(view);
        EXPECT_EQ(b.unitId, p.adaptive ? "prod-adaptive" : "prod-banner");
        EXPECT_EQ(b.size.kind, p.size);
        if (p.adaptive) {
            EXPECT_EQ(b.size.width, kAdFullWidth);
        }
        EXPECT_EQ(b.position, p.position);
        // Matching the kind would let wrong dimensions pass, so the whole size is compared. The
        // adaptive size is the network's answer for a full-width request and is therefore asked
        // for, not written out.
        const AdSize expected = p.adaptive                              ? net.anchoredAdaptiveSize(kAdFullWidth)
                                : p.size == AdSizeKind::Smart           ? AdSize::smart()
                                : p.size == AdSizeKind::MediumRectangle ? AdSize::mediumRectangle()
                                                                        : AdSize::standard();
        EXPECT_EQ(b.size, expected);
        // Loads hidden and stays hidden until shown.
        EXPECT_EQ(b.state, BannerState::Hidden);
        // Long enough for the simulated load to be answered. Filling the view must not make it
        // visible.
        t.seconds(0.5);
        EXPECT_TRUE(bannerOf(view).filled);
        EXPECT_EQ(bannerOf(view).state, BannerState::Hidden);

        call(ads, p.show);
        EXPECT_EQ(bannerOf(view).state, BannerState::Visible);
        call(ads, p.hide);
        EXPECT_EQ(bannerOf(view).state, BannerState::Hidden);
        // Left visible on purpose: after the next request, an untouched old view reads Visible and
        // a destroyed one Destroyed, while a merely hidden one would fail both.
        call(ads, p.show);

        // A second request: the standard placements leave the old view as it was, the adaptive
        // ones destroy it first.
        call(ads, p.request);
        EXPECT_NE(ads.*p.field, view);
        EXPECT_EQ(bannerOf(view).state, p.adaptive ? BannerState::Destroyed : BannerState::Visible);
        EXPECT_EQ(bannerOf(ads.*p.field).state, BannerState::Hidden);
        // Hiding now reaches only the new view.
        call(ads, p.hide);
        EXPECT_EQ(bannerOf(view).state, p.adaptive ? BannerState::Destroyed : BannerState::Visible);
    }
    // One for each adaptive row, from its second request; the first found no earlier view to
    // destroy.
    EXPECT_EQ(count(adevent::BannerDestroy), 2);
}

TEST_F(AdsTest, AdaptivePlacementRequestedTwiceLeavesOneLiveView) {
    AdsScript& ads = startedManager();
    // Three requests make three views; the second and third each destroy the one before, which
    // leaves one live.
    for (int i = 0; i < 3; ++i) ads.requestBottomAdaptiveBanner();
    int live = 0;
    // Destroyed views stay in the network's list, so the state has to be tested as well as the
    // kind.
    for (const BannerInfo& b : net.banners())
        if (b.size.kind == AdSizeKind::AnchoredAdaptive && b.state != BannerState::Destroyed) ++live;
    EXPECT_EQ(live, 1);
}

TEST_F(AdsTest, PlacementsNeverRequestedIgnoreShowAndHide) {
    AdsScript& ads = startedManager();
    // Taken after set-up, so whatever is added from here on comes from the calls below.
    const auto events = net.events().size();
    for (const Placement& p : kPlacements) {
        // Set-up gave this placement a view, so its show and hide would add events of their own.
        if (p.field == &AdsScript::TopLeftBanner) continue;
        call(ads, p.show);
        call(ads, p.hide);
    }
    call(ads, "RemoveAllAds");
    // Only the top-left banner, the one set-up requested, was reached.
    EXPECT_EQ(net.events().size(), events + 1);
    EXPECT_EQ(net.events().back(), adevent::BannerHide);
}

TEST_F(AdsTest, RemoveAdsOneSuppressesEveryShowButNotHidesOrRequests) {
    struct Case {
        int removeAds;
        bool written;
        BannerState afterShow;
    };
    // Only the value 1 suppresses shows; 2, 0 and a missing key all let them through.
    const Case cases[] = {
        {1, true, BannerState::Hidden},
        {2, true, BannerState::Visible},
        {0, true, BannerState::Visible},
        {0, false, BannerState::Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("RemoveAds " + std::to_string(c.removeAds) + (c.written ? "" : " missing"));
        // A fresh rig per case keeps the preference and the event counts from carrying over.
        test::AdsRig rig;
        if (c.written) rig.t.prefs.setInt(keys::RemoveAds, c.removeAds);
        AdsScript& ads = rig.addManager();
        rig.t.startScene();
        for (const Placement& p : kPlacements) {
            rig.call(ads, p.request);
            rig.call(ads, p.show);
            EXPECT_EQ(rig.bannerOf(ads.*p.field).state, c.afterShow) << p.show;
        }
        EXPECT_EQ(rig.count(adevent::BannerShow), c.afterShow == BannerState::Visible ? 13 : 0);
        // Hides still reach the views.
        for (const Placement& p : kPlacements) rig.call(ads, p.hide);
        // Requests hide their new view too: 1 from set-up's top-left banner, 13 from the requests
        // and 13 from these hides make 27, whatever RemoveAds holds.
        EXPECT_EQ(rig.count(adevent::BannerHide), 1 + 13 + 13);
    }
}

TEST_F(AdsTest, RemoveAllAdsHidesElevenAndLeavesAdaptiveBanners) {
    AdsScript& ads = startedManager();
    const InterstitialAd interstitial = ads.Interstitial;
    for (const Placement& p : kPlacements) {
        call(ads, p.request);
        call(ads, p.show);
    }
    const int destroyedBefore = count(adevent::BannerDestroy);
    call(ads, "RemoveAllAds");
    for (const Placement& p : kPlacements)
        EXPECT_EQ(bannerOf(ads.*p.field).state, p.adaptive ? BannerState::Visible : BannerState::Hidden) << p.hide;
    // The views are hidden, not released, so the manager could show them again.
    EXPECT_EQ(count(adevent::BannerDestroy), destroyedBefore);
    EXPECT_EQ(ads.Interstitial, interstitial);
    EXPECT_TRUE(net.isInterstitialLoaded(interstitial));
    // RemoveAllAds acts on the current views and does not record the choice in the preference.
    EXPECT_EQ(t.prefs.getInt(keys::RemoveAds), 0);
}

}  // namespace
}  // namespace furrow
