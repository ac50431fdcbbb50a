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

    friend bool operator==(const GroundPose&, const GroundPose&) = default;
};

struct WaterPool {
    float x = 0;
    float z = 0;
    float width = 10;
    float depth = 10;

    friend bool operator==(const WaterPool&, const WaterPool&) = default;
};

enum class LevelEnd : unsigned char { EndPoint, Hitch, Loading, Delivery };

// A smooth rise of the ground (or a hollow, when `height` is below 0), `radius` metres round.
struct Hill {
    float x = 0;
    float z = 0;
    float radius = 30;
    float height = 5;

    friend bool operator==(const Hill&, const Hill&) = default;
};

// A stream in a bed below the fields, along `path`, crossed by a bridge at each of `bridges`.
struct Stream {
    std::vector<GroundPose> path;
    float width = 5;  // water from bank to bank
    std::vector<GroundPose> bridges;

    friend bool operator==(const Stream&, const Stream&) = default;
};

// Ground that holds the tractor back, `drag` per second of its speed at the deepest.
struct MudPatch {
    GroundPose at;
    float width = 10;
    float depth = 10;
    float drag = 0.6f;

    friend bool operator==(const MudPatch&, const MudPatch&) = default;
};

// What an obstacle is, which names the prop that shows it.
enum class ObstacleKind : unsigned char { Fence, Wall, Haystack, Rock, Bush, Shed, Barn, Silo };

[[nodiscard]] std::string_view obstacleKindName(ObstacleKind kind);

// Something solid in the way: `size` is its width along its own x (a fence's length), height,
// and depth along its heading.
struct Obstacle {
    ObstacleKind kind = ObstacleKind::Fence;
    GroundPose at;
    Vec3 size;

    friend bool operator==(const Obstacle&, const Obstacle&) = default;
};

// One mission's layout, as the level files give it.
struct LevelLayout {
    std::string name;  // what the place is called in the level table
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
    bool evening = false;  // played under a low sun
    std::vector<Obstacle> obstacles;
    std::vector<Hill> hills;
    std::vector<MudPatch> mud;
    std::vector<Stream> streams;

    friend bool operator==(const LevelLayout&, const LevelLayout&) = default;
};

// How far a point lies from the nearest leg of a path.
[[nodiscard]] float distanceToPath(const std::vector<GroundPose>& path, float x, float z);

struct CampaignLayout {
    std::string file;
    std::vector<LevelLayout> levels;

    friend bool operator==(const CampaignLayout&, const CampaignLayout&) = default;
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
