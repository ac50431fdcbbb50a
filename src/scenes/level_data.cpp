#include "scenes/level_data.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_read.hpp"

namespace furrow {

namespace {

using nlohmann::json;

// Far beyond the levels the game ships.
constexpr std::size_t kMaxLevelFileBytes = 16u << 20;

// Errors carry the path of the field, e.g. "levels[3].end.at".
struct Reader {
    std::string file;
    std::string error;

    bool fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = file + ": " + field + ": " + what;
        return false;
    }

    bool number(const json& j, const std::string& field, float& out, float lo = -1e4f, float hi = 1e4f) {
        if (!j.is_number()) return fail(field, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(field, "expected a number from " + trim(lo) + " to " + trim(hi));
        out = static_cast<float>(v);
        return true;
    }

    static std::string trim(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    bool pose(const json& j, const std::string& field, GroundPose& out, bool needYaw) {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3) || (needYaw && j.size() != 3))
            return fail(field, needYaw ? "expected [x, z, yaw]" : "expected [x, z] or [x, z, yaw]");
        if (!number(j[0], field + "[0]", out.x) || !number(j[1], field + "[1]", out.z)) return false;
        out.yaw = 0;
        return j.size() == 2 || number(j[2], field + "[2]", out.yaw, -360, 360);
    }

    bool optionalPose(const json& level, const char* key, const std::string& at, std::optional<GroundPose>& out,
                      bool required) {
        if (!level.contains(key)) return !required || fail(at + "." + key, "missing");
        GroundPose p;
        if (!pose(level[key], at + "." + key, p, true)) return false;
        out = p;
        return true;
    }

    bool level(const json& j, const std::string& at, int index, bool cargo, LevelLayout& out) {
        if (!j.is_object()) return fail(at, "expected an object");
        float time = 0;
        if (!j.contains("time")) return fail(at + ".time", "missing");
        if (!number(j["time"], at + ".time", time, 1, 3600)) return false;
        out.time = static_cast<int>(time);
        if (!j.contains("start")) return fail(at + ".start", "missing");
        if (!pose(j["start"], at + ".start", out.start, true)) return false;
        if (!j.contains("checkpoints") || !j["checkpoints"].is_array())
            return fail(at + ".checkpoints", "expected a list of [x, z]");
        for (std::size_t k = 0; k < j["checkpoints"].size(); ++k) {
            GroundPose p;
            if (!pose(j["checkpoints"][k], at + ".checkpoints[" + std::to_string(k) + "]", p, false)) return false;
            out.checkpoints.push_back(p);
        }
        if (!j.contains("end")) return fail(at + ".end", "missing");
        if (!pose(j["end"], at + ".end", out.endAt, true)) return false;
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
        if (!j.contains("water") || !j["water"].is_array() || j["water"].empty())
            return fail(at + ".water", "expected at least one [x, z, width, depth]");
        for (std::size_t k = 0; k < j["water"].size(); ++k) {
            const std::string f = at + ".water[" + std::to_string(k) + "]";
            const json& w = j["water"][k];
            WaterPool pool;
            if (!w.is_array() || w.size() != 4) return fail(f, "expected [x, z, width, depth]");
            if (!number(w[0], f + "[0]", pool.x) || !number(w[1], f + "[1]", pool.z) ||
                !number(w[2], f + "[2]", pool.width, 1, 500) || !number(w[3], f + "[3]", pool.depth, 1, 500))
                return false;
            out.water.push_back(pool);
        }
        if (j.contains("trees")) {
            if (!j["trees"].is_array()) return fail(at + ".trees", "expected a list of [x, z]");
            for (std::size_t k = 0; k < j["trees"].size(); ++k) {
                GroundPose p;
                if (!pose(j["trees"][k], at + ".trees[" + std::to_string(k) + "]", p, false)) return false;
                out.trees.push_back(p);
            }
        }
        if (j.contains("trackWidth") && !number(j["trackWidth"], at + ".trackWidth", out.trackWidth, 3, 40))
            return false;
        return true;
    }
};

}  // namespace

LevelLoadResult parseCampaignLayout(std::string_view text, const std::string& file, bool cargo) {
    LevelLoadResult result;
    Reader r{file, {}};
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = file + ": not valid JSON";
        return result;
    }
    const std::size_t expected = cargo ? 20 : 14;
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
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
        if (!r.level(doc["levels"][i], "levels[" + std::to_string(i) + "]", static_cast<int>(i), cargo, level)) {
            result.error = r.error;
            return result;
        }
        campaign.levels.push_back(std::move(level));
    }
    result.campaign = std::move(campaign);
    return result;
}

LevelLoadResult loadCampaignLayout(const std::string& path, bool cargo) {
    const FileRead read = readFileUpTo(path, kMaxLevelFileBytes);
    if (read.failure != ReadFailure::None) return {std::nullopt, read.error};
    return parseCampaignLayout(read.text, path, cargo);
}

}  // namespace furrow
