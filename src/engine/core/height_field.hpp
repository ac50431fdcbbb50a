#pragma once

#include <cstdint>
#include <vector>

namespace furrow {

// Heights sampled on a grid, `columns` along x by `rows` along z, stored row by row. The
// object's origin sits under the first sample; heights are in the object's units.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;
    // What covers the ground at each sample, for drawing it: above 0 bare earth (127 all of it),
    // below 0 a crop field, 0 grass. Empty: grass everywhere.
    std::vector<std::int8_t> cover;
};

}  // namespace furrow
