/*
 * Checks how advert settings in JSON become either a config or an error text. loadAdConfig starts
 * from a path, parseAdConfig from text in memory plus the file name to quote in messages, and both
 * answer with the same kind of result. The shipped asset is checked first, then edited copies of
 * one minimal text probe defaults, overrides and error wording. The last tests give paths that
 * must be refused before any setting is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/ad_config.hpp"
#include "odd_files.hpp"

namespace furrow {
namespace {

// The tests below cut and paste in this text by its exact wording and spacing, and one of them
// relies on the closing brace of the object being the last brace, so a change here has to be
// matched there.
constexpr std::string_view kMinimal = R"({
  "isTest": false,
  "MainAppId": "app", "MainBannerId": "banner", "MainAdaptiveBannerId": "adaptive",
  "MainInterstitialID": "inter", "VideoAdsId": "game"
})";

TEST(AdConfig, ShippedFileIsValidAndInTestMode) {
    const AdConfigLoad load = loadAdConfig(std::string(FURROW_ASSET_DIR) + "/ads.json");
    // An assertion, not an expectation: the next line dereferences the config, so the test has to
    // stop here when there is none.
    ASSERT_TRUE(load.config) << load.error;
    const AdConfig& c = *load.config;
    EXPECT_TRUE(c.isTest);
    // Production and test identifiers must never be the same units.
    EXPECT_NE(c.mainAppId, c.network.testIds.appId);
    EXPECT_NE(c.mainBannerId, c.network.testIds.bannerUnitId);
    // The test set has a single banner unit, so both production banner ids are held against it.
    EXPECT_NE(c.mainAdaptiveBannerId, c.network.testIds.bannerUnitId);
    EXPECT_NE(c.mainInterstitialId, c.network.testIds.interstitialUnitId);
    EXPECT_FALSE(c.videoAdsId.empty());
    EXPECT_DOUBLE_EQ(c.network.latency, 0.5);
    EXPECT_DOUBLE_EQ(c.network.frequencyCap, 60.0);
}

TEST(AdConfig, NetworkSectionIsOptional) {
    const AdConfigLoad load = parseAdConfig(kMinimal, "ads.json");
    ASSERT_TRUE(load.config) << load.error;
    EXPECT_FALSE(load.config->isTest);
    EXPECT_EQ(load.config->mainInterstitialId, "inter");
    // Compared with default-built settings, so a new default id needs no edit here. The 60 s cap
    // below is written out and would need one.
    EXPECT_EQ(load.config->network.testIds.appId, AdNetworkSettings{}.testIds.appId);
    EXPECT_TRUE(load.config->network.fillVideo);
    EXPECT_DOUBLE_EQ(load.config->network.frequencyCap, 60.0);
}

TEST(AdConfig, NetworkSettingsAreRead) {
    std::string text(kMinimal);
    // The last brace closes the whole object, so the section lands after the final field and its
    // leading comma keeps the JSON valid.
    text.insert(text.rfind('}'), R"(, "network": {"latency": 0, "frequencyCapSeconds": 0, "fill": {"video": false},
        "testIds": {"appId": "t-app", "bannerUnitId": "t-b", "interstitialUnitId": "t-i"}})");
    const AdConfigLoad load = parseAdConfig(text, "ads.json");
    ASSERT_TRUE(load.config) << load.error;
    // Zero is a setting in its own right and must not be taken for an absent value; the cap, for
    // one, would then be 60.
    EXPECT_DOUBLE_EQ(load.config->network.latency, 0.0);
    EXPECT_DOUBLE_EQ(load.config->network.frequencyCap, 0.0);
    EXPECT_FALSE(load.config->network.fillVideo);
    // The fill section names video alone, so banners keep their default.
    EXPECT_TRUE(load.config->network.fillBanner);
    EXPECT_EQ(load.config->network.testIds.interstitialUnitId, "t-i");
}

TEST(AdConfig, ErrorsNameTheFileAndTheField) {
    struct Case {
        std::string from;
        std::string to;
        std::string error;
    };
    // Each row swaps one piece of the minimal text for another and gives the whole message. Nested
    // fields are named by their dotted path: a latency of -1 inside network is reported as
    // network.latency. The last row leaves a comma before the closing brace, which is a syntax
    // error and so names no field.
    const Case cases[] = {
        {R"("MainAppId": "app", )", "", "ads.json: field \"MainAppId\": missing"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": 7)", "ads.json: field \"VideoAdsId\": expected a text"},
        {R"("MainBannerId": "banner")", R"("MainBannerId": "")", "ads.json: field \"MainBannerId\": must not be empty"},
        {R"("isTest": false)", R"("isTest": 1)", "ads.json: field \"isTest\": expected true or false"},
        {R"("isTest": false)", R"("isTest": false, "IsTest": true)", "ads.json: field \"IsTest\": unknown field"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": "game", "network": {"latency": -1})",
         "ads.json: field \"network.latency\": expected 0 to 3600 seconds"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": "game", "network": {"frequencyCapSeconds": "60"})",
         "ads.json: field \"network.frequencyCapSeconds\": expected a number of seconds"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": "game", "network": {"fill": {"banners": true}})",
         "ads.json: field \"network.fill.banners\": unknown field"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": "game", "network": [])",
         "ads.json: field \"network\": expected an object"},
        {R"("VideoAdsId": "game")", R"("VideoAdsId": "game",)", "ads.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string text(kMinimal);
        const auto at = text.find(c.from);
        // Catches a row whose piece is no longer in the minimal text; replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const AdConfigLoad load = parseAdConfig(text, "ads.json");
        EXPECT_FALSE(load.config) << c.error;
        EXPECT_EQ(load.error, c.error);
    }
}

TEST(AdConfig, MissingFileIsReported) {
    const AdConfigLoad load = loadAdConfig("no-such-dir/ads.json");
    EXPECT_FALSE(load.config);
    EXPECT_EQ(load.error, "cannot read \"no-such-dir/ads.json\" (No such file or directory)");
}

TEST(AdConfig, OnlyARegularFileOfAtMostSixteenMegabytesIsRead) {
    // 16u << 20 is 16 * 1,048,576 = 16,777,216 bytes, the size limit handed to the helper, which
    // pairs each path with the error expected for it.
    const test::OddFiles files(16u << 20);
    for (const auto& [path, error] : files.odd) {
        SCOPED_TRACE(path);
        const AdConfigLoad load = loadAdConfig(path);
        EXPECT_FALSE(load.config);
        EXPECT_EQ(load.error, error);
    }
}

}  // namespace
}  // namespace furrow
