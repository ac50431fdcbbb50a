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
// the world ends in hills rather than a drop.
float farmland(float x, float z, float waveX, float waveZ, float waveXz) {
    const float swell = 2.2f * waveX * waveZ + 1.1f * waveXz;
    const float r = std::sqrt(x * x + z * z);
    const float yard = std::clamp((r - 30.0f) / 40.0f, 0.0f, 1.0f);
    const float edge = std::max(0.0f, std::max(std::abs(x), std::abs(z)) - 240.0f);
    return swell * yard + edge * edge * 0.02f;
}

// A few of the levels' grounds, most recent last: a mission played again finds its field.
constexpr std::size_t kCachedFields = 4;

}  // namespace

TerrainShape::TerrainShape(const LevelLayout& level) : m_hills(level.hills) {
    for (const Stream& s : level.streams) m_beds.push_back({s.path, s.width / 2});
}

float TerrainShape::heightAt(float x, float z) const {
    return shaped(x, z, farmland(x, z, std::sin(x / 47.0f), std::cos(z / 61.0f), std::sin((x + 2.0f * z) / 37.0f)));
}

float TerrainShape::shaped(float x, float z, float h) const {
    for (const Hill& hill : m_hills) {
        const float d = std::hypot(x - hill.x, z - hill.z);
        if (d < hill.radius) h += hill.height * 0.5f * (1.0f + std::cos(kPi * d / hill.radius));
    }
    float carve = 0.0f;
    for (const Bed& bed : m_beds) {
        const float d = distanceToPath(bed.path, x, z);
        carve = std::max(carve, kStreamDepth * (1.0f - smoothstep((d - bed.halfWidth) / kStreamBank)));
    }
    return h - carve;
}

std::vector<float> TerrainShape::key() const {
    std::vector<float> k;
    for (const Hill& h : m_hills) k.insert(k.end(), {h.x, h.z, h.radius, h.height});
    for (const Bed& b : m_beds) {
        // The length first, so that two paths never read as one.
        k.insert(k.end(), {b.halfWidth, static_cast<float>(b.path.size())});
        for (const GroundPose& p : b.path) k.insert(k.end(), {p.x, p.z});
    }
    return k;
}

std::shared_ptr<const HeightField> TerrainShape::field() const {
    static std::mutex guard;
    static std::vector<std::pair<std::vector<float>, std::shared_ptr<const HeightField>>> cache;
    const std::vector<float> k = key();
    const std::lock_guard lock(guard);
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->first == k) {
            std::rotate(it, it + 1, cache.end());
            return cache.back().second;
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
    std::vector<float> waveX(columns), waveZ(rows), waveXz(columns + 2 * rows);
    for (std::size_t c = 0; c < columns; ++c) waveX[c] = std::sin(x(c) / 47.0f);
    for (std::size_t r = 0; r < rows; ++r) waveZ[r] = std::cos(z(r) / 61.0f);
    for (std::size_t k = 0; k < waveXz.size(); ++k) waveXz[k] = std::sin((x(k % 2) + 2.0f * z(k / 2)) / 37.0f);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            f->heights[r * columns + c] =
                shaped(x(c), z(r), farmland(x(c), z(r), waveX[c], waveZ[r], waveXz[c + 2 * r]));
    if (cache.size() == kCachedFields) cache.erase(cache.begin());
    cache.emplace_back(k, std::move(f));
    return cache.back().second;
}

}  // namespace furrow
