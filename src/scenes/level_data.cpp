/*
 * Turns a campaign's level file into layouts, or into one message that names the file and the
 * field at fault. loadCampaignLayout reads the file and hands its text to parseCampaignLayout,
 * which parses the JSON, checks the number of levels and lets one Reader fill them in file order.
 * Reader's methods return false at the first bad value and that false goes straight up, so a
 * campaign comes back whole or not at all. An optional field that is absent leaves what the layout
 * already holds. distanceToPath also serves the check on a stream's bridges.
 */
#include "scenes/level_data.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/core/bounded_read.hpp"
#include "scenes/level_json.hpp"

namespace furrow {

namespace {

// Far beyond the levels the game ships.
constexpr std::size_t kMaxLevelFileBytes = 16u << 20;

// Each kind's name in the files, and what it measures when a level does not say.
struct ObstacleKindInfo {
    ObstacleKind kind;
    std::string_view name;
    Vec3 size;
};

// Rows are found by `kind` or `name`, never by position, so their order is free. A new kind needs
// a row here, or the parser refuses it and obstacleKindName returns an empty name; the message in
// Reader::obstacle lists the names by hand and must gain it too.
constexpr ObstacleKindInfo kObstacleKinds[] = {
    {ObstacleKind::Fence, "fence", {10, 1.3f, 0.3f}},   {ObstacleKind::Wall, "wall", {10, 1.4f, 0.8f}},
    {ObstacleKind::Haystack, "haystack", {4, 2.6f, 3}}, {ObstacleKind::Rock, "rock", {2.4f, 1.4f, 2}},
    {ObstacleKind::Bush, "bush", {2.2f, 1.6f, 2.2f}},   {ObstacleKind::Shed, "shed", {8, 4, 6}},
    {ObstacleKind::Barn, "barn", {14, 8, 10}},          {ObstacleKind::Silo, "silo", {5, 14, 5}},
};

// Where a value sits in the file, e.g. "levels[3].end.at": a key or an index below the place
// `parent` names, which outlives it. Spelt out only for an error.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    // npos marks a step by key; with any other value the step is an index and `key` is ignored.
    std::size_t index = std::string::npos;

    [[nodiscard]] Path operator[](std::size_t k) const { return {this, {}, k}; }
    [[nodiscard]] std::string str() const {
        // The parent's text comes first, so the path is written from the root down. For
        // levels[3].start the root gives "levels" with no dot, the index adds "[3]" and the key
        // adds ".start".
        std::string s = parent ? parent->str() : std::string();
        if (index != std::string::npos) return s + "[" + std::to_string(index) + "]";
        return (parent ? s + "." : s).append(key);
    }
};

// Errors carry the path of the field.
struct Reader {
    std::string file;
    std::string error;

    // The first message is kept and later ones are dropped. It returns false in every case, so a
    // caller can report and give up in one statement.
    bool fail(const Path& field, const std::string& what) {
        if (error.empty()) error = file + ": " + field.str() + ": " + what;
        return false;
    }

    bool number(const JsonValue& j, const Path& field, float& out, float lo = -1e4f, float hi = 1e4f) {
        return number(j, field, std::string::npos, out, lo, hi);
    }

    // Entry `index` of the list at `field`; its path is spelt out only for an error.
    bool number(const JsonValue& j, const Path& field, std::size_t index, float& out, float lo = -1e4f,
                float hi = 1e4f) {
        const Path where = index == std::string::npos ? field : field[index];
        if (!j.isNumber()) return fail(where, "expected a number");
        const double v = j.number;
        // Checked as a double, before the narrowing, since a value such as 1e300 does not fit a
        // float. On failure `out` keeps its old value.
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(where, "expected a number from " + trim(lo) + " to " + trim(hi));
        out = static_cast<float>(v);
        return true;
    }

    // std::to_string would write 1e4 as 10000.000000; a stream writes 10000.
    static std::string trim(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Settles the length first, so the entries read after it exist. With two numbers the heading
    // becomes 0, whatever `out` held. A failure can leave `out` half written, which is harmless
    // because the whole campaign is then dropped.
    bool pose(const JsonValue& j, const Path& field, GroundPose& out, bool needYaw) {
        if (!j.isArray() || (j.size() != 2 && j.size() != 3) || (needYaw && j.size() != 3))
            return fail(field, needYaw ? "expected [x, z, yaw]" : "expected [x, z] or [x, z, yaw]");
        if (!number(j[0], field, 0, out.x) || !number(j[1], field, 1, out.z)) return false;
        out.yaw = 0;
        return j.size() == 2 || number(j[2], field, 2, out.yaw, -360, 360);
    }

    // Reads into a local first, so `out` gets a value only from a pose that passed in full. If the
    // key is absent and not `required`, `out` stays as it was.
    bool optionalPose(const JsonValue& level, const char* key, const Path& at, std::optional<GroundPose>& out,
                      bool required) {
        if (!level.contains(key)) return !required || fail(Path{&at, key}, "missing");
        GroundPose p;
        if (!pose(level[key], Path{&at, key}, p, true)) return false;
        out = p;
        return true;
    }

    // An optional list under `key`, each entry read by `read(value, field, entry)` into `out`.
    template <class T, class Read>
    bool list(const JsonValue& level, const char* key, const Path& at, const char* what, std::vector<T>& out,
              Read read) {
        if (!level.contains(key)) return true;
        const Path field{&at, key};
        if (!level[key].isArray()) return fail(field, std::string("expected a list of ") + what);
        for (std::size_t k = 0; k < level[key].size(); ++k) {
            // Starts from the struct's own defaults, so a mud patch that gives no "drag" keeps
            // 0.6. Entries are added to `out`, which is not emptied first.
            T entry{};
            const Path place = field[k];
            if (!read(level[key][k], place, entry)) return false;
            out.push_back(std::move(entry));
        }
        return true;
    }

    bool point(const JsonValue& j, const Path& field, GroundPose& out) { return pose(j, field, out, false); }

    // Entry k goes to the k-th pointer of `out` and must lie in the k-th pair of `ranges`. Only
    // the file's list is checked for length, so a caller must pass as many ranges as pointers, or
    // `range` runs past its end.
    bool numbers(const JsonValue& j, const Path& field, std::initializer_list<float*> out, const char* shape,
                 std::initializer_list<std::pair<float, float>> ranges) {
        if (!j.isArray() || j.size() != out.size()) return fail(field, std::string("expected ") + shape);
        std::size_t k = 0;
        auto range = ranges.begin();
        for (float* v : out) {
            if (!number(j[k], field, k, *v, range->first, range->second)) return false;
            ++k;
            ++range;
        }
        return true;
    }

    bool obstacle(const JsonValue& j, const Path& field, Obstacle& out) {
        if (!j.isObject()) return fail(field, "expected {\"kind\", \"at\", \"size\"}");
        constexpr const char* kinds = "expected fence, wall, haystack, rock, bush, shed, barn or silo";
        if (!j.contains("kind") || !j["kind"].isString()) return fail(Path{&field, "kind"}, kinds);
        const std::string_view name = j["kind"].text;
        const auto* kind = std::find_if(std::begin(kObstacleKinds), std::end(kObstacleKinds),
                                        [&name](const ObstacleKindInfo& k) { return k.name == name; });
        if (kind == std::end(kObstacleKinds)) return fail(Path{&field, "kind"}, kinds);
        out.kind = kind->kind;
        // The kind's usual size goes in first and "size" then replaces all three numbers. A rock
        // without one stays 2.4 by 1.4 by 2.
        out.size = kind->size;
        if (!j.contains("at")) return fail(Path{&field, "at"}, "missing");
        if (!pose(j["at"], Path{&field, "at"}, out.at, false)) return false;
        if (!j.contains("size")) return true;
        return numbers(j["size"], Path{&field, "size"}, {&out.size.x, &out.size.y, &out.size.z},
                       "[width, height, depth]", {{0.1f, 100}, {0.1f, 100}, {0.1f, 100}});
    }

    bool mud(const JsonValue& j, const Path& field, MudPatch& out) {
        if (!j.isObject()) return fail(field, "expected {\"at\", \"size\"}");
        if (!j.contains("at")) return fail(Path{&field, "at"}, "missing");
        if (!pose(j["at"], Path{&field, "at"}, out.at, false)) return false;
        if (!j.contains("size")) return fail(Path{&field, "size"}, "missing");
        if (!numbers(j["size"], Path{&field, "size"}, {&out.width, &out.depth}, "[width, depth]", {{1, 200}, {1, 200}}))
            return false;
        return !j.contains("drag") || number(j["drag"], Path{&field, "drag"}, out.drag, 0, 5);
    }

    bool stream(const JsonValue& j, const Path& field, Stream& out) {
        if (!j.isObject()) return fail(field, "expected {\"path\", \"width\", \"bridges\"}");
        // list() takes an absent key as an empty list, so presence and length are tested here. Two
        // points make the one leg distanceToPath needs; with none it returns the largest float and
        // no bridge could pass.
        if (!j.contains("path") || !j["path"].isArray() || j["path"].size() < 2)
            return fail(Path{&field, "path"}, "expected a list of at least two [x, z]");
        if (!list(j, "path", field, "[x, z]", out.path, [this](auto&... a) { return point(a...); })) return false;
        // Must come before the bridges, whose check uses the width: at the default of 5 a bridge
        // may lie up to 2.5 from the path.
        if (j.contains("width") && !number(j["width"], Path{&field, "width"}, out.width, 1, 40)) return false;
        return list(j, "bridges", field, "[x, z]", out.bridges,
                    [&](const JsonValue& p, const Path& f, GroundPose& bridge) {
                        if (!point(p, f, bridge)) return false;
                        return distanceToPath(out.path, bridge.x, bridge.z) <= out.width / 2 ||
                               fail(f, "expected a point on the stream's path");
                    });
    }

    // `index` counts from 0 and, with `cargo`, decides how the level ends and which fields it
    // needs. Keys that are not asked for are passed over without an error, such as a "hitch" in a
    // level with an even index.
    bool level(const JsonValue& j, const Path& at, int index, bool cargo, LevelLayout& out) {
        if (!j.isObject()) return fail(at, "expected an object");
        if (j.contains("name")) {
            if (!j["name"].isString() || j["name"].text.size() > 60)
                return fail(Path{&at, "name"}, "expected a text of at most 60 characters");
            out.name = j["name"].text;
        }
        float time = 0;
        if (!j.contains("time")) return fail(Path{&at, "time"}, "missing");
        if (!number(j["time"], Path{&at, "time"}, time, 1, 3600)) return false;
        // Cut to a whole number, not rounded: 59.9 becomes 59. The lower bound of 1 keeps it above
        // 0.
        out.time = static_cast<int>(time);
        if (!j.contains("start")) return fail(Path{&at, "start"}, "missing");
        if (!pose(j["start"], Path{&at, "start"}, out.start, true)) return false;
        if (!j.contains("checkpoints") || !j["checkpoints"].isArray())
            return fail(Path{&at, "checkpoints"}, "expected a list of [x, z]");
        const auto points = [this](auto&... a) { return point(a...); };
        if (!list(j, "checkpoints", at, "[x, z]", out.checkpoints, points)) return false;
        if (!j.contains("end")) return fail(Path{&at, "end"}, "missing");
        if (!pose(j["end"], Path{&at, "end"}, out.endAt, true)) return false;
        // Levels alternate. In a cargo campaign indices 0, 2, 4 end in loading and must place the
        // cargo, and 1, 3, 5 end in delivery. In a tow campaign the even ones keep the default
        // EndPoint, and the odd ones end in a hitch and need three more poses.
        const bool odd = index % 2 == 1;
        if (cargo) {
            out.end = odd ? LevelEnd::Delivery : LevelEnd::Loading;
            if (!odd && !optionalPose(j, "cargo", at, out.cargo, true)) return false;
        } else if (odd) {
            out.end = LevelEnd::Hitch;
            if (!optionalPose(j, "hitch", at, out.hitch, true) || !optionalPose(j, "car", at, out.car, true) ||
                !optionalPose(j, "finish", at, out.finish, true))
                return false;
        }
        // Water is compulsory, unlike trees or hills; list() alone would accept a missing or empty
        // one.
        if (!j.contains("water") || !j["water"].isArray() || j["water"].empty())
            return fail(Path{&at, "water"}, "expected at least one [x, z, width, depth]");
        if (!list(j, "water", at, "[x, z, width, depth]", out.water,
                  [this](const JsonValue& w, const Path& f, WaterPool& pool) {
                      return numbers(w, f, {&pool.x, &pool.z, &pool.width, &pool.depth}, "[x, z, width, depth]",
                                     {{-1e4f, 1e4f}, {-1e4f, 1e4f}, {1, 500}, {1, 500}});
                  }) ||
            !list(j, "trees", at, "[x, z]", out.trees, points))
            return false;
        if (j.contains("trackWidth") && !number(j["trackWidth"], Path{&at, "trackWidth"}, out.trackWidth, 3, 40))
            return false;
        if (j.contains("light")) {
            const JsonValue& light = j["light"];
            if (!light.isString() || (light.text != "day" && light.text != "evening"))
                return fail(Path{&at, "light"}, "expected \"day\" or \"evening\"");
            out.evening = light.text == "evening";
        }
        return list(j, "obstacles", at, "obstacles", out.obstacles, [this](auto&... a) { return obstacle(a...); }) &&
               list(j, "hills", at, "[x, z, radius, height]", out.hills,
                    [this](const JsonValue& h, const Path& f, Hill& hill) {
                        return numbers(h, f, {&hill.x, &hill.z, &hill.radius, &hill.height}, "[x, z, radius, height]",
                                       {{-1e4f, 1e4f}, {-1e4f, 1e4f}, {5, 300}, {-30, 30}});
                    }) &&
               list(j, "mud", at, "mud patches", out.mud, [this](auto&... a) { return mud(a...); }) &&
               list(j, "streams", at, "streams", out.streams, [this](auto&... a) { return stream(a...); });
    }
};

}  // namespace

// Reads the parser's own table, so the name is the one the files use. A kind without a row gives
// an empty view.
std::string_view obstacleKindName(ObstacleKind kind) {
    for (const ObstacleKindInfo& k : kObstacleKinds)
        if (k.kind == kind) return k.name;
    return {};
}

// Takes the smallest distance over the legs between neighbouring points. Fewer than two points
// make no leg, and the result is then the largest float.
float distanceToPath(const std::vector<GroundPose>& path, float x, float z) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < path.size(); ++k) {
        const float ax = path[k - 1].x, az = path[k - 1].z;
        const float dx = path[k].x - ax, dz = path[k].z - az;
        const float len2 = dx * dx + dz * dz;
        // t is where the nearest point lies on the leg, from 0 at its start to 1 at its end. For a
        // leg from (0, 0) to (10, 0) and the point (13, 4), 130 / 100 is cut to 1 and the distance
        // is hypot(3, 4) = 5. Two equal points make len2 0; t is then 0, which avoids a division
        // by zero.
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - ax - t * dx, z - az - t * dz));
    }
    return best;
}

LevelLoadResult parseCampaignLayout(std::string_view text, const std::string& file, bool cargo) {
    LevelLoadResult result;
    Reader r{file, {}};
    // Owns the nodes and strings that the values below point into, so it must outlive their use.
    // Names are copied into the layouts, which can then outlive it.
    JsonDocument parsed;
    if (!parseJson(text, parsed)) {
        result.error = file + ": not valid JSON";
        return result;
    }
    const JsonValue& doc = parsed.root();
    // The menu's pageSizes adds up to the same numbers, 7 + 7 + 6 and 5 + 5 + 4, and must change
    // with them.
    const std::size_t expected = cargo ? 20 : 14;
    if (!doc.isObject() || !doc.contains("levels") || !doc["levels"].isArray()) {
        result.error = file + ": levels: expected a list of levels";
        return result;
    }
    if (doc["levels"].size() != expected) {
        result.error = file + ": levels: expected " + std::to_string(expected) + " levels, found " +
                       std::to_string(doc["levels"].size());
        return result;
    }
    CampaignLayout campaign{file, {}};
    for (std::size_t i = 0; i < expected; ++i) {
        LevelLayout level;
        // The temporary "levels" path lives until this condition ends, long enough for an error
        // inside to spell it out. `level` is new each time round, so nothing carries over from the
        // one before.
        if (!r.level(doc["levels"][i], Path{nullptr, "levels"}[i], static_cast<int>(i), cargo, level)) {
            result.error = r.error;
            return result;
        }
        campaign.levels.push_back(std::move(level));
    }
    result.campaign = std::move(campaign);
    return result;
}

// `path` doubles as the file's name in messages and in the layout. A read error is passed on as it
// came.
LevelLoadResult loadCampaignLayout(const std::string& path, bool cargo) {
    const FileRead read = readFileUpTo(path, kMaxLevelFileBytes);
    if (read.failure != ReadFailure::None) return {std::nullopt, read.error};
    return parseCampaignLayout(read.text, path, cargo);
}

}  // namespace furrow
