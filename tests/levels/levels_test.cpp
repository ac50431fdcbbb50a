#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "level_survey.hpp"

namespace furrow::levels {
namespace {

// Of the countdown, what the built-in driver must leave on every mission.
constexpr int kLeastLeft = 15;
constexpr int kMostLeft = 60;
// docs/levels.md may round and drift this far from a new measurement.
constexpr int kTableSlack = 3;
// A mission may leave this much more than the one before it, and the campaign still grows harder.
constexpr int kStepUp = 3;

std::string levelTable() {
    std::ifstream in(std::string(FURROW_DOCS_DIR) + "/levels.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct MissionCase {
    const char* campaign;
    int level;
};

class MissionMeasured : public ::testing::TestWithParam<MissionCase> {};

// The mission is won with a share of the countdown left that is neither tight nor idle, the
// table says what it leaves, and in the first half of a campaign a slower player wins too.
TEST_P(MissionMeasured, LeavesWhatTheTableSays) {
    const MissionCase c = GetParam();
    const MissionRun run = playMission(c.campaign, c.level);
    ASSERT_TRUE(run.seconds) << "lost: " << run.failure;
    const int left = static_cast<int>(std::lround(run.shareLeft() * 100));
    EXPECT_GE(left, kLeastLeft) << *run.seconds << " s of " << run.limit;
    EXPECT_LE(left, kMostLeft) << *run.seconds << " s of " << run.limit;

    const std::vector<TableRow> rows = readTable(levelTable(), c.campaign);
    const std::size_t count = campaignLayout(c.campaign).levels.size();
    ASSERT_EQ(rows.size(), count) << "docs/levels.md lacks the table; run scripts/levels --write";
    const TableRow& row = rows[static_cast<std::size_t>(c.level)];
    EXPECT_EQ(row.limit, run.limit) << "docs/levels.md is out of date; run scripts/levels --write";
    EXPECT_NEAR(row.shareLeft, left, kTableSlack) << "docs/levels.md is out of date; run scripts/levels --write";
    if (static_cast<std::size_t>(c.level) < count / 2) {
        EXPECT_GE(run.shareLeftAt(1.5), 0.0) << "a player half as slow again runs out of time";
    }
}

std::vector<MissionCase> everyMission() {
    std::vector<MissionCase> cases;
    for (const char* campaign : {"tow", "cargo"})
        for (std::size_t i = 0; i < campaignLayout(campaign).levels.size(); ++i)
            cases.push_back({campaign, static_cast<int>(i)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Campaigns, MissionMeasured, ::testing::ValuesIn(everyMission()),
                         [](const ::testing::TestParamInfo<MissionCase>& info) {
                             return std::string(info.param.campaign) + "_" + std::to_string(info.param.level);
                         });

// Each campaign starts with about half of the countdown to spare and ends with a quarter of it,
// falling all the way, as the table measured it.
TEST(LevelTable, EachCampaignGrowsHarderToTheEnd) {
    const std::string table = levelTable();
    for (const char* campaign : {"tow", "cargo"}) {
        SCOPED_TRACE(campaign);
        const std::vector<TableRow> rows = readTable(table, campaign);
        ASSERT_EQ(rows.size(), campaignLayout(campaign).levels.size());
        EXPECT_GE(rows.front().shareLeft, 40);
        EXPECT_LE(rows.front().shareLeft, 55);
        EXPECT_GE(rows.back().shareLeft, 20);
        EXPECT_LE(rows.back().shareLeft, 30);
        EXPECT_LT(rows.back().shareLeft, rows.front().shareLeft);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_GE(rows[k].shareLeft, kLeastLeft) << "mission " << rows[k].mission;
            EXPECT_LE(rows[k].shareLeft, kMostLeft) << "mission " << rows[k].mission;
            if (k > 0) {
                EXPECT_LE(rows[k].shareLeft, rows[k - 1].shareLeft + kStepUp) << "mission " << rows[k].mission;
            }
        }
    }
}

// The table is read from its text: a mistyped row is not silently taken for another.
TEST(LevelTable, RowsAreReadUnderTheirCampaignOnly) {
    const std::string text =
        "## Tow\n\n| mission | countdown |\n|---:|---:|\n| 1 | 55 | 27.5 | 50% | 25% | 180 | 3 | 1 | x |\n"
        "| 2 | 90 | lost: fell into the water | 0% | lost | 200 | 3 | 1 | y |\n\n"
        "## Cargo\n\n| 1 | 60 | 40.0 | 33% | 0% | 150 | 3 | 0 | z |\n";
    const std::vector<TableRow> tow = readTable(text, "tow");
    ASSERT_EQ(tow.size(), 1u);
    EXPECT_EQ(tow[0].mission, 1);
    EXPECT_EQ(tow[0].limit, 55);
    EXPECT_DOUBLE_EQ(tow[0].seconds, 27.5);
    EXPECT_EQ(tow[0].shareLeft, 50);
    const std::vector<TableRow> cargo = readTable(text, "cargo");
    ASSERT_EQ(cargo.size(), 1u);
    EXPECT_EQ(cargo[0].limit, 60);
    EXPECT_EQ(cargo[0].shareLeft, 33);
}

}  // namespace
}  // namespace furrow::levels
