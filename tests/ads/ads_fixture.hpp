#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow::test {

// A headless engine wired to the simulated network. The production identifiers differ from the
// network's test ones, so every test can tell which were used.
class AdsRig {
public:
    AdsRig() {
        AdsScript::resetClassWide();
        t.engine.setAdSdks(net, net);
        t.engine.addSystem(system);
    }
    ~AdsRig() { AdsScript::resetClassWide(); }
    AdsRig(const AdsRig&) = delete;
    AdsRig& operator=(const AdsRig&) = delete;

    static void configure(AdsScript& ads, bool isTest) {
        ads.isTest = isTest;
        ads.MainAppId = "prod-app";
        ads.MainBannerId = "prod-banner";
        ads.MainAdaptiveBannerId = "prod-adaptive";
        ads.MainInterstitialID = "prod-interstitial";
        ads.VideoAdsId = "video-game";
    }

    AdsScript& addManager(bool isTest = false) {
        AdsScript& ads = t.add<AdsScript>(t.create("AdsManager"));
        configure(ads, isTest);
        return ads;
    }

    // One manager, its scene started and the network's first loads answered.
    AdsScript& startedManager(bool isTest = false) {
        AdsScript& ads = addManager(isTest);
        t.startScene();
        t.seconds(1.0);
        return ads;
    }

    static void call(AdsScript& ads, std::string_view handler) {
        EXPECT_TRUE(ads.invoke(handler)) << "no handler bound as " << handler;
    }

    [[nodiscard]] int count(std::string_view event) const { return net.count(event); }
    [[nodiscard]] BannerInfo bannerOf(BannerView view) const {
        const BannerInfo* b = net.banner(view);
        EXPECT_NE(b, nullptr) << "no banner view " << view.id;
        return b ? *b : BannerInfo{};
    }

    SimulatedAdNetwork net;
    TestWorld t;
    AdNetworkSystem system{net};
};

class AdsTest : public ::testing::Test, public AdsRig {};

}  // namespace furrow::test
