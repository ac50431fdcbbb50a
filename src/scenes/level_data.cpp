#include "scenes/level_data.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_read.hpp"
#include "platform/std_compat.hpp"

namespace furrow {

namespace {

// A value of a level file. The files are read by a small reader of their own, which leaves
// anything out of the ordinary (escapes, bytes beyond ASCII, numbers out of range, deep nesting,
// anything malformed) to nlohmann's parser; both give the same values.
struct Json {
    enum class Kind : unsigned char { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    double number = 0;
    std::string_view text;  // a string's characters
    std::string_view key;   // its name, for a member of an object
    // An array's entries or an object's members, side by side in their document.
    const Json* children = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;

    [[nodiscard]] bool isNumber() const { return kind == Kind::Number; }
    [[nodiscard]] bool isString() const { return kind == Kind::String; }
    [[nodiscard]] bool isArray() const { return kind == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind == Kind::Object; }
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
    [[nodiscard]] const Json& operator[](std::size_t k) const { return children[k]; }
    // The member named `key`, the last of that name as nlohmann keeps it; null if none.
    [[nodiscard]] const Json* find(std::string_view name) const {
        for (std::size_t k = count; k-- > 0;)
            if (children[k].key == name) return &children[k];
        return nullptr;
    }
    [[nodiscard]] bool contains(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] const Json& operator[](std::string_view name) const {
        static const Json none;
        const Json* found = find(name);
        return found ? *found : none;
    }
};

// Every value of a file in one array, each container's children side by side, the whole last.
// Its texts point into the file's text or into `parsed`.
class JsonDocument {
public:
    [[nodiscard]] const Json& root() const { return m_nodes.back(); }

    // Room for every value of `text` at once: each but the first follows a comma or an opening
    // bracket. Growing the array instead would touch twice the pages.
    void reserve(std::string_view text) {
        const auto values =
            std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == '[' || c == '{'; });
        m_nodes.reserve(std::min<std::size_t>(static_cast<std::size_t>(values) + 1, kMostReserved));
    }

    // Where the children of a container opened now begin among the values pushed.
    [[nodiscard]] std::size_t open() const { return m_pending.size(); }
    void push(const Json& value) { m_pending.push_back(value); }
    Json& last() { return m_pending.back(); }
    // The values pushed since `mark` become the children of `container`, which is pushed.
    void close(Json container, std::size_t mark) {
        container.first = m_nodes.size();
        container.count = m_pending.size() - mark;
        m_nodes.insert(m_nodes.end(), m_pending.begin() + static_cast<std::ptrdiff_t>(mark), m_pending.end());
        m_pending.resize(mark);
        m_pending.push_back(container);
    }
    // Once the whole file is read.
    void finish() {
        m_nodes.push_back(m_pending.back());
        m_pending.clear();
        for (Json& j : m_nodes) j.children = m_nodes.data() + j.first;
    }

    nlohmann::json parsed;

private:
    // Far more values than a level file holds; a bigger file grows the array as it goes.
    static constexpr std::size_t kMostReserved = 1u << 16;

    std::vector<Json> m_nodes, m_pending;
};

// Nesting deeper than any level file needs; what lies below it is never looked at.
constexpr int kDeepest = 32;

void fromNlohmann(const nlohmann::json& j, int depth, JsonDocument& doc) {
    Json out;
    if (depth > kDeepest) {
        doc.push(out);
    } else if (j.is_array() || j.is_object()) {
        out.kind = j.is_array() ? Json::Kind::Array : Json::Kind::Object;
        const std::size_t mark = doc.open();
        for (const auto& item : j.items()) {
            fromNlohmann(item.value(), depth + 1, doc);
            if (j.is_object()) doc.last().key = item.key();
        }
        doc.close(out, mark);
    } else {
        if (j.is_number()) {
            out.kind = Json::Kind::Number;
            out.number = j.get<double>();
        } else if (j.is_string()) {
            out.kind = Json::Kind::String;
            out.text = j.get_ref<const std::string&>();
        } else if (j.is_boolean()) {
            out.kind = Json::Kind::Boolean;
        }
        doc.push(out);
    }
}

// Plain JSON: ASCII text without escapes, numbers that fit a double, nesting to kDeepest. False
// for anything else, valid or not.
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, JsonDocument& doc) : m_text(text), m_doc(doc) {}

    bool read() {
        if (!value(0)) return false;
        blanks();
        return m_at == m_text.size();
    }

private:
    void blanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }

    bool take(char c) {
        blanks();
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }

    bool word(std::string_view w) {
        if (m_text.substr(m_at, w.size()) != w) return false;
        m_at += w.size();
        return true;
    }

    bool value(int depth) {
        blanks();
        if (m_at >= m_text.size() || depth > kDeepest) return false;
        Json out;
        bool good = false;
        switch (m_text[m_at]) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                out.kind = Json::Kind::String;
                good = string(out.text);
                break;
            case 't':
                out.kind = Json::Kind::Boolean;
                good = word("true");
                break;
            case 'f':
                out.kind = Json::Kind::Boolean;
                good = word("false");
                break;
            case 'n':
                good = word("null");
                break;
            default:
                out.kind = Json::Kind::Number;
                good = number(out.number);
                break;
        }
        m_doc.push(out);
        return good;
    }

    bool string(std::string_view& out) {
        const std::size_t first = ++m_at;
        for (; m_at < m_text.size(); ++m_at) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                out = m_text.substr(first, m_at++ - first);
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    }

    bool digits() {
        const std::size_t first = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
        return m_at > first;
    }

    // nlohmann keeps a number without a fraction or an exponent as an integer, so "-0" is 0.
    bool number(double& out) {
        const std::size_t first = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '-') ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '0')
            ++m_at;
        else if (!digits())
            return false;
        bool integer = true;
        if (m_at < m_text.size() && m_text[m_at] == '.') {
            ++m_at;
            integer = false;
            if (!digits()) return false;
        }
        if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
            ++m_at;
            integer = false;
            if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            if (!digits()) return false;
        }
        const char* begin = m_text.data() + first;
        const char* end = m_text.data() + m_at;
        if (integer) {
            std::int64_t whole = 0;
            const auto [stop, ec] = std::from_chars(begin, end, whole);
            out = static_cast<double>(whole);
            return ec == std::errc() && stop == end;
        }
        const auto [stop, ec] = compat::fromChars(begin, end, out);
        return ec == std::errc() && stop == end && std::isfinite(out);
    }

    static Json container(Json::Kind kind) {
        Json j;
        j.kind = kind;
        return j;
    }

    bool array(int depth) {
        ++m_at;
        const std::size_t mark = m_doc.open();
        if (!take(']')) {
            do {
                if (!value(depth + 1)) return false;
            } while (take(','));
            if (!take(']')) return false;
        }
        m_doc.close(container(Json::Kind::Array), mark);
        return true;
    }

    bool object(int depth) {
        ++m_at;
        const std::size_t mark = m_doc.open();
        if (!take('}')) {
            do {
                std::string_view key;
                blanks();
                if (m_at >= m_text.size() || m_text[m_at] != '"' || !string(key) || !take(':') || !value(depth + 1))
                    return false;
                m_doc.last().key = key;
            } while (take(','));
            if (!take('}')) return false;
        }
        m_doc.close(container(Json::Kind::Object), mark);
        return true;
    }

    std::string_view m_text;
    JsonDocument& m_doc;
    std::size_t m_at = 0;
};

// The file's values into `doc`; false if it is not valid JSON.
bool parseJson(std::string_view text, JsonDocument& doc) {
    doc.reserve(text);
    if (PlainJsonReader(text, doc).read()) {
        doc.finish();
        return true;
    }
    doc = JsonDocument();
    doc.parsed = nlohmann::json::parse(text, nullptr, false);
    if (doc.parsed.is_discarded()) return false;
    fromNlohmann(doc.parsed, 0, doc);
    doc.finish();
    return true;
}

// Far beyond the levels the game ships.
constexpr std::size_t kMaxLevelFileBytes = 16u << 20;

// Each kind's name in the files, and what it measures when a level does not say.
struct ObstacleKindInfo {
    ObstacleKind kind;
    std::string_view name;
    Vec3 size;
};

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
    std::size_t index = std::string::npos;

    [[nodiscard]] Path operator[](std::size_t k) const { return {this, {}, k}; }
    [[nodiscard]] std::string str() const {
        std::string s = parent ? parent->str() : std::string();
        if (index != std::string::npos) return s + "[" + std::to_string(index) + "]";
        return (parent ? s + "." : s).append(key);
    }
};

// Errors carry the path of the field.
struct Reader {
    std::string file;
    std::string error;

    bool fail(const Path& field, const std::string& what) {
        if (error.empty()) error = file + ": " + field.str() + ": " + what;
        return false;
    }

    bool number(const Json& j, const Path& field, float& out, float lo = -1e4f, float hi = 1e4f) {
        return number(j, field, std::string::npos, out, lo, hi);
    }

    // Entry `index` of the list at `field`; its path is spelt out only for an error.
    bool number(const Json& j, const Path& field, std::size_t index, float& out, float lo = -1e4f, float hi = 1e4f) {
        const Path where = index == std::string::npos ? field : field[index];
        if (!j.isNumber()) return fail(where, "expected a number");
        const double v = j.number;
        if (!std::isfinite(v) || v < lo || v > hi)
            return fail(where, "expected a number from " + trim(lo) + " to " + trim(hi));
        out = static_cast<float>(v);
        return true;
    }

    static std::string trim(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    bool pose(const Json& j, const Path& field, GroundPose& out, bool needYaw) {
        if (!j.isArray() || (j.size() != 2 && j.size() != 3) || (needYaw && j.size() != 3))
            return fail(field, needYaw ? "expected [x, z, yaw]" : "expected [x, z] or [x, z, yaw]");
        if (!number(j[0], field, 0, out.x) || !number(j[1], field, 1, out.z)) return false;
        out.yaw = 0;
        return j.size() == 2 || number(j[2], field, 2, out.yaw, -360, 360);
    }

    bool optionalPose(const Json& level, const char* key, const Path& at, std::optional<GroundPose>& out,
                      bool required) {
        if (!level.contains(key)) return !required || fail(Path{&at, key}, "missing");
        GroundPose p;
        if (!pose(level[key], Path{&at, key}, p, true)) return false;
        out = p;
        return true;
    }

    // An optional list under `key`, each entry read by `read(value, field, entry)` into `out`.
    template <class T, class Read>
    bool list(const Json& level, const char* key, const Path& at, const char* what, std::vector<T>& out, Read read) {
        if (!level.contains(key)) return true;
        const Path field{&at, key};
        if (!level[key].isArray()) return fail(field, std::string("expected a list of ") + what);
        for (std::size_t k = 0; k < level[key].size(); ++k) {
            T entry{};
            const Path place = field[k];
            if (!read(level[key][k], place, entry)) return false;
            out.push_back(std::move(entry));
        }
        return true;
    }

    bool point(const Json& j, const Path& field, GroundPose& out) { return pose(j, field, out, false); }

    bool numbers(const Json& j, const Path& field, std::initializer_list<float*> out, const char* shape,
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

    bool obstacle(const Json& j, const Path& field, Obstacle& out) {
        if (!j.isObject()) return fail(field, "expected {\"kind\", \"at\", \"size\"}");
        constexpr const char* kinds = "expected fence, wall, haystack, rock, bush, shed, barn or silo";
        if (!j.contains("kind") || !j["kind"].isString()) return fail(Path{&field, "kind"}, kinds);
        const std::string_view name = j["kind"].text;
        const auto* kind = std::find_if(std::begin(kObstacleKinds), std::end(kObstacleKinds),
                                        [&name](const ObstacleKindInfo& k) { return k.name == name; });
        if (kind == std::end(kObstacleKinds)) return fail(Path{&field, "kind"}, kinds);
        out.kind = kind->kind;
        out.size = kind->size;
        if (!j.contains("at")) return fail(Path{&field, "at"}, "missing");
        if (!pose(j["at"], Path{&field, "at"}, out.at, false)) return false;
        if (!j.contains("size")) return true;
        return numbers(j["size"], Path{&field, "size"}, {&out.size.x, &out.size.y, &out.size.z},
                       "[width, height, depth]", {{0.1f, 100}, {0.1f, 100}, {0.1f, 100}});
    }

    bool mud(const Json& j, const Path& field, MudPatch& out) {
        if (!j.isObject()) return fail(field, "expected {\"at\", \"size\"}");
        if (!j.contains("at")) return fail(Path{&field, "at"}, "missing");
        if (!pose(j["at"], Path{&field, "at"}, out.at, false)) return false;
        if (!j.contains("size")) return fail(Path{&field, "size"}, "missing");
        if (!numbers(j["size"], Path{&field, "size"}, {&out.width, &out.depth}, "[width, depth]", {{1, 200}, {1, 200}}))
            return false;
        return !j.contains("drag") || number(j["drag"], Path{&field, "drag"}, out.drag, 0, 5);
    }

    bool stream(const Json& j, const Path& field, Stream& out) {
        if (!j.isObject()) return fail(field, "expected {\"path\", \"width\", \"bridges\"}");
        if (!j.contains("path") || !j["path"].isArray() || j["path"].size() < 2)
            return fail(Path{&field, "path"}, "expected a list of at least two [x, z]");
        if (!list(j, "path", field, "[x, z]", out.path, [this](auto&... a) { return point(a...); })) return false;
        if (j.contains("width") && !number(j["width"], Path{&field, "width"}, out.width, 1, 40)) return false;
        return list(j, "bridges", field, "[x, z]", out.bridges, [&](const Json& p, const Path& f, GroundPose& bridge) {
            if (!point(p, f, bridge)) return false;
            return distanceToPath(out.path, bridge.x, bridge.z) <= out.width / 2 ||
                   fail(f, "expected a point on the stream's path");
        });
    }

    bool level(const Json& j, const Path& at, int index, bool cargo, LevelLayout& out) {
        if (!j.isObject()) return fail(at, "expected an object");
        if (j.contains("name")) {
            if (!j["name"].isString() || j["name"].text.size() > 60)
                return fail(Path{&at, "name"}, "expected a text of at most 60 characters");
            out.name = j["name"].text;
        }
        float time = 0;
        if (!j.contains("time")) return fail(Path{&at, "time"}, "missing");
        if (!number(j["time"], Path{&at, "time"}, time, 1, 3600)) return false;
        out.time = static_cast<int>(time);
        if (!j.contains("start")) return fail(Path{&at, "start"}, "missing");
        if (!pose(j["start"], Path{&at, "start"}, out.start, true)) return false;
        if (!j.contains("checkpoints") || !j["checkpoints"].isArray())
            return fail(Path{&at, "checkpoints"}, "expected a list of [x, z]");
        const auto points = [this](auto&... a) { return point(a...); };
        if (!list(j, "checkpoints", at, "[x, z]", out.checkpoints, points)) return false;
        if (!j.contains("end")) return fail(Path{&at, "end"}, "missing");
        if (!pose(j["end"], Path{&at, "end"}, out.endAt, true)) return false;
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
        if (!j.contains("water") || !j["water"].isArray() || j["water"].empty())
            return fail(Path{&at, "water"}, "expected at least one [x, z, width, depth]");
        if (!list(j, "water", at, "[x, z, width, depth]", out.water,
                  [this](const Json& w, const Path& f, WaterPool& pool) {
                      return numbers(w, f, {&pool.x, &pool.z, &pool.width, &pool.depth}, "[x, z, width, depth]",
                                     {{-1e4f, 1e4f}, {-1e4f, 1e4f}, {1, 500}, {1, 500}});
                  }) ||
            !list(j, "trees", at, "[x, z]", out.trees, points))
            return false;
        if (j.contains("trackWidth") && !number(j["trackWidth"], Path{&at, "trackWidth"}, out.trackWidth, 3, 40))
            return false;
        if (j.contains("light")) {
            const Json& light = j["light"];
            if (!light.isString() || (light.text != "day" && light.text != "evening"))
                return fail(Path{&at, "light"}, "expected \"day\" or \"evening\"");
            out.evening = light.text == "evening";
        }
        return list(j, "obstacles", at, "obstacles", out.obstacles, [this](auto&... a) { return obstacle(a...); }) &&
               list(j, "hills", at, "[x, z, radius, height]", out.hills,
                    [this](const Json& h, const Path& f, Hill& hill) {
                        return numbers(h, f, {&hill.x, &hill.z, &hill.radius, &hill.height}, "[x, z, radius, height]",
                                       {{-1e4f, 1e4f}, {-1e4f, 1e4f}, {5, 300}, {-30, 30}});
                    }) &&
               list(j, "mud", at, "mud patches", out.mud, [this](auto&... a) { return mud(a...); }) &&
               list(j, "streams", at, "streams", out.streams, [this](auto&... a) { return stream(a...); });
    }
};

}  // namespace

std::string_view obstacleKindName(ObstacleKind kind) {
    for (const ObstacleKindInfo& k : kObstacleKinds)
        if (k.kind == kind) return k.name;
    return {};
}

float distanceToPath(const std::vector<GroundPose>& path, float x, float z) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < path.size(); ++k) {
        const float ax = path[k - 1].x, az = path[k - 1].z;
        const float dx = path[k].x - ax, dz = path[k].z - az;
        const float len2 = dx * dx + dz * dz;
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, std::hypot(x - ax - t * dx, z - az - t * dz));
    }
    return best;
}

LevelLoadResult parseCampaignLayout(std::string_view text, const std::string& file, bool cargo) {
    LevelLoadResult result;
    Reader r{file, {}};
    JsonDocument parsed;
    if (!parseJson(text, parsed)) {
        result.error = file + ": not valid JSON";
        return result;
    }
    const Json& doc = parsed.root();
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
        if (!r.level(doc["levels"][i], Path{nullptr, "levels"}[i], static_cast<int>(i), cargo, level)) {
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
