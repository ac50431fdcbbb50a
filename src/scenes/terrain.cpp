#include "scenes/terrain.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

float TerrainShape::heightAt(float x, float z) {
    // Long low swells, flattened near the farmyard where every mission starts.
    const float swell = 2.2f * std::sin(x / 47.0f) * std::cos(z / 61.0f) + 1.1f * std::sin((x + 2.0f * z) / 37.0f);
    const float r = std::sqrt(x * x + z * z);
    const float yard = std::clamp((r - 30.0f) / 40.0f, 0.0f, 1.0f);
    // The land rises towards the edge, so the world ends in hills rather than a drop.
    const float edge = std::max(0.0f, std::max(std::abs(x), std::abs(z)) - 240.0f);
    return swell * yard + edge * edge * 0.02f;
}

std::shared_ptr<const HeightField> TerrainShape::field() {
    static const std::shared_ptr<const HeightField> shared = [] {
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
        return f;
    }();
    return shared;
}

}  // namespace furrow
