#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

// A point on the ground: x and z in metres, and a heading in degrees (0 looks along +z).
struct GroundPose {
    float x = 0;
    float z = 0;
    float yaw = 0;
};

struct WaterPool {
    float x = 0;
    float z = 0;
    float width = 10;
    float depth = 10;
};

enum class LevelEnd : unsigned char { EndPoint, Hitch, Loading, Delivery };

// One mission's layout, as the level files give it.
struct LevelLayout {
    int time = 60;
    GroundPose start;
    std::vector<GroundPose> checkpoints;  // the chain before its last element
    LevelEnd end = LevelEnd::EndPoint;
    GroundPose endAt;                  // the final point, hitch zone, loading or delivery zone
    std::optional<GroundPose> hitch;   // where the tractor is held when it hitches
    std::optional<GroundPose> car;     // the car to pull
    std::optional<GroundPose> finish;  // where the hitched rig finishes
    std::optional<GroundPose> cargo;   // the cargo standing in the level
    std::vector<WaterPool> water;
    std::vector<GroundPose> trees;
    float trackWidth = 8;
};

struct CampaignLayout {
    std::string file;
    std::vector<LevelLayout> levels;
};

struct LevelLoadResult {
    std::optional<CampaignLayout> campaign;
    std::string error;  // names the file and the field
};

// Checks a campaign's level file: every field present and in range. `file` names it in errors.
[[nodiscard]] LevelLoadResult parseCampaignLayout(std::string_view text, const std::string& file, bool cargo);
// Reads the file at `path` (a regular file of at most 16 MB), then parses it.
[[nodiscard]] LevelLoadResult loadCampaignLayout(const std::string& path, bool cargo);

}  // namespace furrow
