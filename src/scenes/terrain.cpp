#include "scenes/terrain.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// The ground's height from its three waves at (x, z): sin(x / 47), cos(z / 61), sin((x + 2z) / 37).
float heightFrom(float x, float z, float waveX, float waveZ, float waveXz) {
    // Long low swells, flattened near the farmyard where every mission starts.
    const float swell = 2.2f * waveX * waveZ + 1.1f * waveXz;
    const float r = std::sqrt(x * x + z * z);
    const float yard = std::clamp((r - 30.0f) / 40.0f, 0.0f, 1.0f);
    // The land rises towards the edge, so the world ends in hills rather than a drop.
    const float edge = std::max(0.0f, std::max(std::abs(x), std::abs(z)) - 240.0f);
    return swell * yard + edge * edge * 0.02f;
}

}  // namespace

float TerrainShape::heightAt(float x, float z) {
    return heightFrom(x, z, std::sin(x / 47.0f), std::cos(z / 61.0f), std::sin((x + 2.0f * z) / 37.0f));
}

std::shared_ptr<const HeightField> TerrainShape::field() {
    static const std::shared_ptr<const HeightField> shared = [] {
        auto f = std::make_shared<HeightField>();
        f->columns = static_cast<int>(kSize / kCell) + 1;
        f->rows = f->columns;
        f->cellSize = kCell;
        const auto columns = static_cast<std::size_t>(f->columns);
        const auto rows = static_cast<std::size_t>(f->rows);
        f->heights.resize(columns * rows);
        // The waves repeat along the grid's rows, columns and diagonals (x + 2z moves by one cell
        // per column and two per row), so each is worked out once per line rather than per sample;
        // the coordinates are whole numbers, so every sample equals heightAt() exactly.
        const Vec3 o = origin();
        const auto x = [&](std::size_t c) { return o.x + static_cast<float>(c) * kCell; };
        const auto z = [&](std::size_t r) { return o.z + static_cast<float>(r) * kCell; };
        std::vector<float> waveX(columns), waveZ(rows), waveXz(columns + 2 * rows);
        for (std::size_t c = 0; c < columns; ++c) waveX[c] = std::sin(x(c) / 47.0f);
        for (std::size_t r = 0; r < rows; ++r) waveZ[r] = std::cos(z(r) / 61.0f);
        for (std::size_t k = 0; k < waveXz.size(); ++k) {
            const std::size_t r = k / 2, c = k % 2;
            waveXz[k] = std::sin((x(c) + 2.0f * z(r)) / 37.0f);
        }
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c)
                f->heights[r * columns + c] = heightFrom(x(c), z(r), waveX[c], waveZ[r], waveXz[c + 2 * r]);
        return f;
    }();
    return shared;
}

}  // namespace furrow
