#include "ads/ad_placements.hpp"
#include "ads_fixture.hpp"

namespace furrow::test {
namespace {

// A later scene arranges the end-of-mission banner that an earlier one left on screen.
TEST_F(AdsTest, PlacementsRunTheirOperationsInOrderWhenTheirSceneStarts) {
    AdsScript& ads = startedManager();
    call(ads, "RequestBottomRightLargeBanner");
    t.seconds(0.5);
    call(ads, "ShowBottomRightLargeBanner");
    const BannerView left = ads.BottomRightLargeBanner;

    auto& placements = t.add<AdPlacements>(t.create("AdPlacements"));
    placements.operations = {"HideBottomRightLargeBanner", "RequestBottomRightLargeBanner"};
    EXPECT_EQ(bannerOf(left).state, BannerState::Visible) << "nothing before its first frame";
    t.frame();
    // Hidden first: a request after it would have left the old view on screen.
    EXPECT_EQ(bannerOf(left).state, BannerState::Hidden);
    ASSERT_NE(ads.BottomRightLargeBanner, left);
    EXPECT_EQ(bannerOf(ads.BottomRightLargeBanner).state, BannerState::Hidden);
}

}  // namespace
}  // namespace furrow::test
