#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// Heights sampled on a grid, `columns` along x by `rows` along z, stored row by row. The
// object's origin sits under the first sample; heights are in the object's units.
struct HeightField {
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    std::vector<float> heights;
};

// The named meshes and height fields that mesh and height-field colliders refer to.
class ShapeLibrary {
public:
    // Both return an empty string when the data is accepted, else why it was refused.
    [[nodiscard]] std::string addMesh(std::string name, TriangleMesh mesh);
    [[nodiscard]] std::string addHeightField(std::string name, HeightField field);

    [[nodiscard]] std::shared_ptr<const TriangleMesh> mesh(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<const HeightField> heightField(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> m_meshes;
    std::map<std::string, std::shared_ptr<const HeightField>, std::less<>> m_fields;
};

}  // namespace furrow
