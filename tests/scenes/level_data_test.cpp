#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "odd_files.hpp"
#include "scenes/level_data.hpp"

namespace furrow {
namespace {

TEST(LevelData, BothCampaignsLoadWithEveryLevelAndItsEnding) {
    const auto tow = loadCampaignLayout(std::string(FURROW_ASSET_DIR) + "/levels/tow.json", false);
    ASSERT_TRUE(tow.campaign) << tow.error;
    ASSERT_EQ(tow.campaign->levels.size(), 14u);
    const auto cargo = loadCampaignLayout(std::string(FURROW_ASSET_DIR) + "/levels/cargo.json", true);
    ASSERT_TRUE(cargo.campaign) << cargo.error;
    ASSERT_EQ(cargo.campaign->levels.size(), 20u);
    for (std::size_t i = 0; i < 14; ++i) {
        const LevelLayout& l = tow.campaign->levels[i];
        EXPECT_EQ(l.end, i % 2 ? LevelEnd::Hitch : LevelEnd::EndPoint) << i;
        EXPECT_EQ(l.car.has_value(), i % 2 == 1) << i;
        EXPECT_FALSE(l.water.empty()) << i;
    }
    for (std::size_t i = 0; i < 20; ++i) {
        const LevelLayout& l = cargo.campaign->levels[i];
        EXPECT_EQ(l.end, i % 2 ? LevelEnd::Delivery : LevelEnd::Loading) << i;
        EXPECT_EQ(l.cargo.has_value(), i % 2 == 0) << i;
    }
    // Harder as the campaign goes on: longer chains and tighter tracks.
    EXPECT_GT(tow.campaign->levels.back().checkpoints.size(), tow.campaign->levels.front().checkpoints.size());
    EXPECT_LT(cargo.campaign->levels.back().trackWidth, cargo.campaign->levels.front().trackWidth);
}

// A level file with one level of the given body, repeated to the tow campaign's count.
std::string towFile(const std::string& level) {
    std::string s = "{\"levels\": [";
    for (int i = 0; i < 14; ++i) {
        if (i) s += ",";
        s += i == 0 ? level
                    : (i % 2 ? R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0],
                                "water": [[20,20,5,5]], "hitch": [0,20,0], "car": [0,15,0], "finish": [0,60,0]})"
                             : R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0],
                                "water": [[20,20,5,5]]})");
    }
    return s + "]}";
}

TEST(LevelData, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string good = R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})";
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"({"levels": []})", "levels: expected 14 levels, found 0"},
        {nullptr, "levels[0].time: missing"},
        {nullptr, "levels[0].start: expected [x, z, yaw]"},
        {nullptr, "levels[0].water: expected at least one [x, z, width, depth]"},
        {nullptr, "levels[0].time: expected a number from 1 to 3600"},
    };
    const std::string bodies[] = {
        "", "", R"({"start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
        R"({"time": 60, "start": [0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
        R"({"time": 60, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": []})",
        R"({"time": -5, "start": [0,0,0], "checkpoints": [], "end": [0,10,0], "water": [[20,20,5,5]]})",
    };
    const auto path = std::filesystem::temp_directory_path() / "furrow-level-data-test.json";
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].error);
        std::ofstream(path) << (cases[k].text ? std::string(cases[k].text) : towFile(bodies[k]));
        const LevelLoadResult r = loadCampaignLayout(path.string(), false);
        EXPECT_FALSE(r.campaign);
        EXPECT_EQ(r.error, path.string() + ": " + cases[k].error);
    }
    std::ofstream(path) << towFile(good);
    EXPECT_TRUE(loadCampaignLayout(path.string(), false).campaign);
    std::filesystem::remove(path);
}

TEST(LevelData, OnlyARegularFileOfAtMostSixteenMegabytesIsRead) {
    const test::OddFiles files(16u << 20);
    for (const auto& [path, error] : files.odd) {
        SCOPED_TRACE(path);
        const LevelLoadResult r = loadCampaignLayout(path, false);
        EXPECT_FALSE(r.campaign);
        EXPECT_EQ(r.error, error);
    }
}

}  // namespace
}  // namespace furrow
