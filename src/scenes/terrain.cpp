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

// Long low swells, flattened near the farmyard where every mission starts; the land rises
// towards the edge, so the world ends in hills rather than a drop.
float farmland(float x, float z) {
    const float swell = 2.2f * std::sin(x / 47.0f) * std::cos(z / 61.0f) + 1.1f * std::sin((x + 2.0f * z) / 37.0f);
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
    float h = farmland(x, z);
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
    f->heights.resize(static_cast<std::size_t>(f->columns) * static_cast<std::size_t>(f->rows));
    const Vec3 o = origin();
    for (int r = 0; r < f->rows; ++r)
        for (int c = 0; c < f->columns; ++c)
            f->heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(f->columns) +
                       static_cast<std::size_t>(c)] =
                heightAt(o.x + static_cast<float>(c) * kCell, o.z + static_cast<float>(r) * kCell);
    if (cache.size() == kCachedFields) cache.erase(cache.begin());
    cache.emplace_back(k, std::move(f));
    return cache.back().second;
}

}  // namespace furrow
