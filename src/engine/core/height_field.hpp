#pragma once

#include <vector>

namespace furrow {

// Heights sampled on a grid, `columns` along x by `rows` along z, stored row by row. The
// object's origin sits under the first sample; heights are in the object's units.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;
};

}  // namespace furrow
