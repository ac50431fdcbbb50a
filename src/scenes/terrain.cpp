#include "scenes/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace furrow {

namespace {

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Long low swells from three waves at (x, z): sin(x / 47), cos(z / 61) and sin((x + 2z) / 37),
// flattened near the farmyard where every mission starts; the land rises towards the edge, so
// the world ends in hills rather than a drop. `edgeWaves()` gives sin(x / 29 + 1.3) and
// sin(z / 23 + 0.4), asked for only at the edge.
template <class EdgeWaves>
float farmland(float x, float z, float waveX, float waveZ, float waveXz, EdgeWaves edgeWaves) {
    const float swell = 2.2f * waveX * waveZ + 1.1f * waveXz;
    const float r = std::sqrt(x * x + z * z);
    const float yard = std::clamp((r - 30.0f) / 40.0f, 0.0f, 1.0f);
    const float edge = std::max(0.0f, std::max(std::abs(x), std::abs(z)) - 240.0f);
    if (edge == 0.0f) return swell * yard;
    // Hills of uneven height, so that the land's end reads as a horizon rather than a wall.
    const auto [hillX, hillZ] = edgeWaves();
    const float hills = 0.8f + 0.4f * hillX * hillZ;
    return swell * yard + edge * edge * 0.02f * hills;
}

float edgeWaveX(float x) { return std::sin(x / 29.0f + 1.3f); }
float edgeWaveZ(float z) { return std::sin(z / 23.0f + 0.4f); }

// A few of the levels' grounds, most recent last: a mission played again finds its field.
constexpr std::size_t kCachedFields = 4;

// A small wobble that keeps the edges of tracks and fields from running straight: a product of
// a wave along x and one along z, so that a grid works each out once per row and column.
float wobbleX(float x) { return std::sin(x * 0.31f); }
float wobbleZ(float z) { return std::cos(z * 0.23f); }

// Legs of a path further off than this are not measured exactly: what covers the ground no longer
// changes there.
constexpr float kFar = 24.0f;

// Squared distance from (x, z) to the nearest leg of a path, or kFar squared beyond that.
float distanceSquared(const std::vector<GroundPose>& path, float x, float z) {
    float best = kFar * kFar;
    if (path.size() == 1) best = std::min(best, (x - path[0].x) * (x - path[0].x) + (z - path[0].z) * (z - path[0].z));
    for (std::size_t k = 1; k < path.size(); ++k) {
        const float ax = path[k - 1].x, az = path[k - 1].z;
        if (x < std::min(ax, path[k].x) - kFar || x > std::max(ax, path[k].x) + kFar ||
            z < std::min(az, path[k].z) - kFar || z > std::max(az, path[k].z) + kFar)
            continue;
        const float dx = path[k].x - ax, dz = path[k].z - az;
        const float len2 = dx * dx + dz * dz;
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (z - az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        const float ex = x - ax - t * dx, ez = z - az - t * dz;
        best = std::min(best, ex * ex + ez * ez);
    }
    return best;
}

// Which plots are sown: two in three, by a hash of the plot. (The shader picks each one's crop.)
bool sown(int i, int j) { return (static_cast<unsigned>(i * 7 + j * 13 + 3) % 3u) != 0u; }

}  // namespace

float TerrainShape::Patch::outside(float px, float pz) const {
    const float dx = px - x, dz = pz - z;
    return std::max(std::abs(cos * dx - sin * dz) - halfWidth, std::abs(sin * dx + cos * dz) - halfDepth);
}

TerrainShape::TerrainShape(const LevelLayout& level) : m_hills(level.hills), m_trackWidth(level.trackWidth) {
    for (const MudPatch& m : level.mud) {
        const float a = m.at.yaw * kDegToRad;
        m_mud.push_back({m.at.x, m.at.z, std::cos(a), std::sin(a), m.width / 2, m.depth / 2});
    }
    for (const WaterPool& p : level.water) m_ponds.push_back({p.x, p.z, 1, 0, p.width / 2, p.depth / 2});
    for (const Stream& s : level.streams) m_beds.push_back({s.path, s.width / 2});
    m_route.push_back(level.start);
    m_route.insert(m_route.end(), level.checkpoints.begin(), level.checkpoints.end());
    m_route.push_back(level.endAt);
    if (level.finish) m_route.push_back(*level.finish);
    for (const GroundPose& t : level.trees) m_props.push_back({t.x, t.z});
    for (const Obstacle& o : level.obstacles) m_props.push_back({o.at.x, o.at.z});
}

float TerrainShape::coverAt(float x, float z) const {
    const float dx = heightAt(x + kCell, z) - heightAt(x - kCell, z);
    const float dz = heightAt(x, z + kCell) - heightAt(x, z - kCell);
    const float slope = std::sqrt(dx * dx + dz * dz) / (2.0f * kCell);
    return cover(x, z, slope, wobbleX(x) * wobbleZ(z));
}

float TerrainShape::cover(float x, float z, float slope, float edge) const {
    const float r = std::sqrt(x * x + z * z);
    float earth = std::clamp(1.0f - (r - 26.0f) / 14.0f, 0.0f, 1.0f) * 0.85f;
    // The hills round the land stay green but for bare patches on their steepest faces.
    if (slope > 0.7f) earth = std::max(earth, std::min((slope - 0.7f) / 0.5f, 0.45f) * (0.8f + 0.2f * edge));
    const float track = std::sqrt(m_route.empty() ? kFar * kFar : distanceSquared(m_route, x, z));
    if (m_route.size() > 1) {
        // Worn bare, inside a fringe of thin grass.
        const float half = 0.32f * m_trackWidth + 0.5f * edge;
        earth = std::max(earth, 1.0f - smoothstep((track - half) / (0.22f * m_trackWidth)));
    }
    for (const Patch& m : m_mud) earth = std::max(earth, 1.0f - smoothstep(m.outside(x, z) / 1.5f));
    // Trodden banks round the water.
    float water = 1e9f;
    for (const Patch& p : m_ponds) water = std::min(water, p.outside(x, z));
    for (const Bed& b : m_beds) water = std::min(water, std::sqrt(distanceSquared(b.path, x, z)) - b.halfWidth);
    earth = std::max(earth, 0.75f * (1.0f - smoothstep((water - 0.8f + 0.6f * edge) / 2.0f)));
    if (earth > 0.98f) return earth;

    // Crops in the sown plots, with a verge of grass round each and well clear of the route, the
    // water, the farmyard and what stands on grass.
    const Vec3 o = origin();
    const float px = (x - o.x) / kPlotX, pz = (z - o.z) / kPlotZ;
    const auto i = static_cast<int>(std::floor(px)), j = static_cast<int>(std::floor(pz));
    if (!sown(i, j)) return earth;
    const float inX = std::min(px - static_cast<float>(i), static_cast<float>(i + 1) - px) * kPlotX;
    const float inZ = std::min(pz - static_cast<float>(j), static_cast<float>(j + 1) - pz) * kPlotZ;
    float crop = smoothstep((std::min(inX, inZ) - 1.5f) / 2.0f);
    crop *= smoothstep((track - 0.5f * m_trackWidth - 6.0f) / 3.0f);
    crop *= smoothstep((water - 5.0f) / 3.0f);
    crop *= smoothstep((r - 70.0f) / 10.0f);
    crop *= smoothstep((236.0f - std::max(std::abs(x), std::abs(z))) / 8.0f);
    crop *= 1.0f - smoothstep((slope - 0.18f) / 0.12f);
    for (const Vec2& p : m_props) {
        if (crop <= 0.0f) break;
        const float d2 = (x - p.x) * (x - p.x) + (z - p.y) * (z - p.y);
        if (d2 < 49.0f) crop *= smoothstep((std::sqrt(d2) - 4.0f) / 3.0f);
    }
    return crop > earth ? -crop : earth;
}

float TerrainShape::heightAt(float x, float z) const {
    return shaped(x, z,
                  farmland(x, z, std::sin(x / 47.0f), std::cos(z / 61.0f), std::sin((x + 2.0f * z) / 37.0f), [x, z] {
                      return std::pair{edgeWaveX(x), edgeWaveZ(z)};
                  }));
}

void TerrainShape::raise(const Hill& hill, float x, float z, float& h) {
    const float d = std::hypot(x - hill.x, z - hill.z);
    if (d < hill.radius) h += hill.height * 0.5f * (1.0f + std::cos(kPi * d / hill.radius));
}

float TerrainShape::carve(const Bed& bed, float x, float z) {
    const float d = distanceToPath(bed.path, x, z);
    return kStreamDepth * (1.0f - smoothstep((d - bed.halfWidth) / kStreamBank));
}

float TerrainShape::shaped(float x, float z, float h) const {
    for (const Hill& hill : m_hills) raise(hill, x, z, h);
    float carved = 0.0f;
    for (const Bed& bed : m_beds) carved = std::max(carved, carve(bed, x, z));
    return h - carved;
}

std::vector<float> TerrainShape::key() const {
    std::vector<float> k;
    for (const Hill& h : m_hills) k.insert(k.end(), {h.x, h.z, h.radius, h.height});
    // Each list's length first, so that two lists never read as one.
    const auto path = [&k](const std::vector<GroundPose>& p) {
        k.push_back(static_cast<float>(p.size()));
        for (const GroundPose& g : p) k.insert(k.end(), {g.x, g.z});
    };
    for (const Bed& b : m_beds) {
        k.push_back(b.halfWidth);
        path(b.path);
    }
    k.push_back(m_trackWidth);
    path(m_route);
    for (const std::vector<Patch>* patches : {&m_mud, &m_ponds}) {
        k.push_back(static_cast<float>(patches->size()));
        for (const Patch& p : *patches) k.insert(k.end(), {p.x, p.z, p.cos, p.sin, p.halfWidth, p.halfDepth});
    }
    k.push_back(static_cast<float>(m_props.size()));
    for (const Vec2& p : m_props) k.insert(k.end(), {p.x, p.y});
    return k;
}

namespace {

// A level's ground as made, with the shape it was made from and, once asked for, its cover.
struct MadeGround {
    std::vector<float> key;
    std::shared_ptr<const HeightField> field;
    TerrainShape shape;
    std::shared_ptr<const std::vector<std::int8_t>> cover;
};

std::mutex& madeGuard() {
    static std::mutex guard;
    return guard;
}

// Most recent last.
std::vector<MadeGround>& made() {
    static std::vector<MadeGround> grounds;
    return grounds;
}

}  // namespace

std::shared_ptr<const HeightField> TerrainShape::field() const {
    const std::vector<float> k = key();
    const std::lock_guard lock(madeGuard());
    std::vector<MadeGround>& cache = made();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->key == k) {
            std::rotate(it, it + 1, cache.end());
            return cache.back().field;
        }
    auto f = std::make_shared<HeightField>();
    f->columns = static_cast<int>(kSize / kCell) + 1;
    f->rows = f->columns;
    f->cellSize = kCell;
    const auto columns = static_cast<std::size_t>(f->columns);
    const auto rows = static_cast<std::size_t>(f->rows);
    f->heights.resize(columns * rows);
    // The waves repeat along the grid's rows, columns and diagonals (x + 2z moves by one cell per
    // column and two per row), so each is worked out once per line rather than per sample; the
    // coordinates are whole numbers, so every sample equals heightAt() exactly.
    const Vec3 o = origin();
    const auto x = [&](std::size_t c) { return o.x + static_cast<float>(c) * kCell; };
    const auto z = [&](std::size_t r) { return o.z + static_cast<float>(r) * kCell; };
    std::vector<float> xs(columns), waveX(columns), waveZ(rows), waveXz(columns + 2 * rows), edgeX(columns),
        edgeZ(rows);
    for (std::size_t c = 0; c < columns; ++c) {
        xs[c] = x(c);
        waveX[c] = std::sin(xs[c] / 47.0f);
        edgeX[c] = edgeWaveX(xs[c]);
    }
    for (std::size_t r = 0; r < rows; ++r) {
        waveZ[r] = std::cos(z(r) / 61.0f);
        edgeZ[r] = edgeWaveZ(z(r));
    }
    for (std::size_t k = 0; k < waveXz.size(); ++k) waveXz[k] = std::sin((x(k % 2) + 2.0f * z(k / 2)) / 37.0f);
    // A hill or a bed leaves the ground alone beyond its reach (a metre more, against rounding),
    // so a sample skips those whose reach misses it, and gets the same sum and the same deepest
    // carve as shaped() would.
    struct Reach {
        float minX, maxX, minZ, maxZ;
        [[nodiscard]] bool holdsX(float px) const { return px >= minX && px <= maxX; }
        [[nodiscard]] bool holdsZ(float pz) const { return pz >= minZ && pz <= maxZ; }
    };
    std::vector<Reach> hillReach, bedReach;
    for (const Hill& h : m_hills) {
        const float reach = h.radius + 1.0f;
        hillReach.push_back({h.x - reach, h.x + reach, h.z - reach, h.z + reach});
    }
    for (const Bed& b : m_beds) {
        const float reach = b.halfWidth + kStreamBank + 1.0f;
        Reach r{b.path[0].x, b.path[0].x, b.path[0].z, b.path[0].z};
        for (const GroundPose& p : b.path)
            r = {std::min(r.minX, p.x), std::max(r.maxX, p.x), std::min(r.minZ, p.z), std::max(r.maxZ, p.z)};
        bedReach.push_back({r.minX - reach, r.maxX + reach, r.minZ - reach, r.maxZ + reach});
    }
    // Each row's farmland first, then the hills and beds that reach the row, in shaped()'s order.
    std::vector<std::size_t> beds;
    for (std::size_t r = 0; r < rows; ++r) {
        const float rowZ = z(r), rowWave = waveZ[r], rowEdge = edgeZ[r];
        const float* diagonal = waveXz.data() + 2 * r;
        float* out = f->heights.data() + r * columns;
        for (std::size_t c = 0; c < columns; ++c)
            out[c] = farmland(xs[c], rowZ, waveX[c], rowWave, diagonal[c], [&] {
                return std::pair{edgeX[c], rowEdge};
            });
        for (std::size_t k = 0; k < m_hills.size(); ++k) {
            if (!hillReach[k].holdsZ(rowZ)) continue;
            for (std::size_t c = 0; c < columns; ++c)
                if (hillReach[k].holdsX(xs[c])) raise(m_hills[k], xs[c], rowZ, out[c]);
        }
        beds.clear();
        for (std::size_t k = 0; k < m_beds.size(); ++k)
            if (bedReach[k].holdsZ(rowZ)) beds.push_back(k);
        // Lowering a height by no carve at all leaves it as it is.
        if (beds.empty()) continue;
        for (std::size_t c = 0; c < columns; ++c) {
            float carved = 0.0f;
            for (const std::size_t k : beds)
                if (bedReach[k].holdsX(xs[c])) carved = std::max(carved, carve(m_beds[k], xs[c], rowZ));
            out[c] -= carved;
        }
    }
    if (cache.size() == kCachedFields) cache.erase(cache.begin());
    cache.push_back({k, std::move(f), *this, nullptr});
    return cache.back().field;
}

std::vector<std::int8_t> TerrainShape::coverSamples(const HeightField& f) const {
    const auto columns = static_cast<std::size_t>(f.columns), rows = static_cast<std::size_t>(f.rows);
    const Vec3 o = origin();
    const auto x = [&](std::size_t c) { return o.x + static_cast<float>(c) * f.cellSize; };
    const auto z = [&](std::size_t r) { return o.z + static_cast<float>(r) * f.cellSize; };
    const auto at = [&](std::size_t c, std::size_t r) {
        return f.heights[std::min(r, rows - 1) * columns + std::min(c, columns - 1)];
    };
    std::vector<float> edgeX(columns), edgeZ(rows);
    for (std::size_t c = 0; c < columns; ++c) edgeX[c] = wobbleX(x(c));
    for (std::size_t r = 0; r < rows; ++r) edgeZ[r] = wobbleZ(z(r));
    std::vector<std::int8_t> out(f.heights.size());
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const float dx = at(c + 1, r) - at(c == 0 ? 0 : c - 1, r);
            const float dz = at(c, r + 1) - at(c, r == 0 ? 0 : r - 1);
            const float slope = std::sqrt(dx * dx + dz * dz) / (2.0f * f.cellSize);
            out[r * columns + c] =
                static_cast<std::int8_t>(std::lround(cover(x(c), z(r), slope, edgeX[c] * edgeZ[r]) * 127.0f));
        }
    return out;
}

std::shared_ptr<const std::vector<std::int8_t>> TerrainShape::coverOf(const HeightField& field) {
    const std::lock_guard lock(madeGuard());
    std::vector<MadeGround>& cache = made();
    for (auto it = cache.rbegin(); it != cache.rend(); ++it) {
        if (it->field->heights != field.heights) continue;
        if (!it->cover)
            it->cover = std::make_shared<const std::vector<std::int8_t>>(it->shape.coverSamples(*it->field));
        return it->cover;
    }
    return nullptr;
}

}  // namespace furrow
