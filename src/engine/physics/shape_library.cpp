/*
 * Checks meshes and height fields before keeping them under a name, so the lookups hand out only
 * data that passed. Each add runs its tests first and stores last, so a refusal leaves the maps as
 * they were. Stored data is shared and const, so whoever looked it up keeps it alive even after
 * the name is given new data.
 */
#include "engine/physics/shape_library.hpp"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

std::string ShapeLibrary::addMesh(std::string name, TriangleMesh mesh) {
    // Zero is a multiple of 3, so an empty list needs its own test.
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return "mesh \"" + name + "\": the index count must be a non-zero multiple of 3";
    const auto count = mesh.vertices.size();
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [count](std::uint32_t i) { return i >= count; }))
        return "mesh \"" + name + "\": an index points past the last vertex";
    if (!std::all_of(mesh.vertices.begin(), mesh.vertices.end(), finite))
        return "mesh \"" + name + "\": a vertex is not a finite number";
    m_meshes[std::move(name)] = std::make_shared<const TriangleMesh>(std::move(mesh));
    return {};
}

std::string ShapeLibrary::addHeightField(std::string name, HeightField field) {
    return addHeightField(std::move(name), std::make_shared<const HeightField>(std::move(field)));
}

std::string ShapeLibrary::addHeightField(std::string name, std::shared_ptr<const HeightField> shared) {
    // Reads through `shared`, which must not be null.
    const HeightField& field = *shared;
    if (field.columns < 2 || field.rows < 2) return "height field \"" + name + "\": needs at least 2 by 2 samples";
    // Both factors are widened before the multiplication; 3 columns by 2 rows need 6 heights.
    if (field.heights.size() != static_cast<std::size_t>(field.columns) * static_cast<std::size_t>(field.rows))
        return "height field \"" + name + "\": the sample count is not columns times rows";
    // Negated so that NaN, which fails the comparison, is refused too; infinity passes it and
    // needs the second test.
    if (!(field.cellSize > 0.0f) || !std::isfinite(field.cellSize))
        return "height field \"" + name + "\": the cell size must be positive";
    if (!std::all_of(field.heights.begin(), field.heights.end(), [](float h) { return std::isfinite(h); }))
        return "height field \"" + name + "\": a height is not a finite number";
    m_fields[std::move(name)] = std::move(shared);
    return {};
}

std::shared_ptr<const TriangleMesh> ShapeLibrary::mesh(std::string_view name) const {
    const auto it = m_meshes.find(name);
    return it == m_meshes.end() ? nullptr : it->second;
}

std::shared_ptr<const HeightField> ShapeLibrary::heightField(std::string_view name) const {
    const auto it = m_fields.find(name);
    return it == m_fields.end() ? nullptr : it->second;
}

}  // namespace furrow
