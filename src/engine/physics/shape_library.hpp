#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/height_field.hpp"
#include "platform/math.hpp"

namespace furrow {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

// The named meshes and height fields that mesh and height-field colliders refer to.
class ShapeLibrary {
public:
    // Both return an empty string when the data is accepted, else why it was refused.
    [[nodiscard]] std::string addMesh(std::string name, TriangleMesh mesh);
    [[nodiscard]] std::string addHeightField(std::string name, HeightField field);
    // The same for a field shared with others, which is kept without a copy.
    [[nodiscard]] std::string addHeightField(std::string name, std::shared_ptr<const HeightField> field);

    [[nodiscard]] std::shared_ptr<const TriangleMesh> mesh(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<const HeightField> heightField(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<const TriangleMesh>, std::less<>> m_meshes;
    std::map<std::string, std::shared_ptr<const HeightField>, std::less<>> m_fields;
};

}  // namespace furrow
