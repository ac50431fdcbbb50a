#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenes/level_data.hpp"

namespace furrow::levels {

// What a level's data says about its route, before anyone drives it.
struct RouteFacts {
    float length = 0;   // metres from the start through every gate to the end (and on to the finish)
    int gates = 0;      // chain elements the counter counts
    int waterNear = 0;  // ponds and stream stretches within kWaterNear of the route
};

inline constexpr float kWaterNear = 8.0f;

[[nodiscard]] RouteFacts routeFacts(const LevelLayout& level);

// One mission played by the built-in driver from the menu of a fresh store.
struct MissionRun {
    int level = 0;
    int limit = 0;                  // the countdown, seconds
    std::optional<double> seconds;  // from START to the countdown's stop, when won
    std::string failure;            // why it was not won
    RouteFacts route;
    std::string name;

    // Of the countdown, what the driver left; 0 when lost.
    [[nodiscard]] double shareLeft() const { return seconds ? 1.0 - *seconds / limit : 0.0; }
    // What a player a half slower than the driver would leave; below 0 the player loses.
    [[nodiscard]] double shareLeftAt(double slower) const { return seconds ? 1.0 - slower * *seconds / limit : 0.0; }
};

// Plays mission `level` of `campaign` ("tow" or "cargo"): the demo driver opens the level map,
// presses the mission's button and drives it.
[[nodiscard]] MissionRun playMission(const std::string& campaign, int level);
[[nodiscard]] std::vector<MissionRun> playCampaign(const std::string& campaign);

// The campaign's table as docs/levels.md shows it, under a heading naming the campaign.
[[nodiscard]] std::string markdownTable(const std::string& campaign, const std::vector<MissionRun>& runs);

// A row of a table read back from docs/levels.md.
struct TableRow {
    int mission = 0;  // from 1, as the level map numbers them
    int limit = 0;
    double seconds = 0;
    int shareLeft = 0;  // percent
};

// The rows under the campaign's heading in `markdown`; empty when there is no such table.
[[nodiscard]] std::vector<TableRow> readTable(const std::string& markdown, const std::string& campaign);

// The campaign's layout, as the game loads it.
[[nodiscard]] CampaignLayout campaignLayout(const std::string& campaign);

}  // namespace furrow::levels
