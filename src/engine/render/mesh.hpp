#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/height_field.hpp"
#include "platform/math.hpp"

namespace furrow {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    float splat = 0.0f;  // weight of a terrain's second layer; below 0, of its crop fields
};

// A range of indices drawn with one material (the renderer's materials[i] for range i), and
// the box around its vertices.
struct SubMesh {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Vec3 boundsMin;
    Vec3 boundsMax;
    // Height fields: whether some sample under it has second-layer weight; its lowest sample,
    // above the skirts.
    bool splat = false;
    float groundLow = 0.0f;
};

// Triangles wind so that cross(b - a, c - a) points along the outward normal.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    Vec3 boundsMin;
    Vec3 boundsMax;
    Vec2 uvWorldSize;  // world extent of the 0..1 uv range for height fields, else zero
    // Height fields: sub-mesh `chunk * lodLevels + level` is a chunk at detail level `level`
    // (0 the finest), each coarser level with half the cells a side.
    int lodLevels = 1;
    float cellSize = 0.0f;  // height fields: distance between samples
    float skirt = 0.0f;     // height fields: how far the skirts hang below the chunks' edges
    bool water = false;     // drawn as a water surface
    // Every sub-mesh a closed solid wound outward: from any side its nearest surface faces the
    // viewer, so its back faces can be culled even where nothing else is.
    bool closed = false;

    // The whole mesh's box, and each sub-mesh's.
    void computeBounds();
    [[nodiscard]] bool heightField() const { return uvWorldSize.x > 0.0f; }
};

// Built-in shapes, all centred on the origin with unit size:
//   "box"      1 x 1 x 1
//   "sphere"   diameter 1
//   "cylinder" diameter 1, height 1 along y
//   "wheel"    diameter 1, width 1 along x (rolls about x)
//   "cone"     base diameter 1 at y = -0.5, apex at y = 0.5
//   "plane"    1 x 1 in x and z, facing +y
//   "arrow"    1 long along +z, pointing forward, 0.5 wide, 0.2 high
//   "pond"     a plane of water with a shore all round
//   "stream"   a plane of water with banks along x only: stretches of a stream meet end to end
namespace meshes {
MeshData box();
MeshData sphere(int segments = 24, int rings = 16);
MeshData cylinder(int segments = 24);
MeshData wheel(int segments = 24);
MeshData cone(int segments = 24);
MeshData plane();
// A plane drawn as water; each vertex's splat says whether its ends are shores too.
MeshData waterSurface(bool shoreAllRound);
MeshData arrow();
// The ground of a height field (the one its collider uses): the origin under the first sample,
// uv 0..1 over the whole field. `splat`, when given, holds one second-layer weight per sample.
// Its sub-meshes are square chunks of ground at four levels of detail, culled one by one and
// all drawn alike; a skirt round each chunk hides the cracks where detail levels meet.
MeshData heightField(const HeightField& field, std::span<const float> splat = {});
[[nodiscard]] bool validHeightField(const HeightField& field, std::span<const float> splat = {});
// The detail level for a chunk seen from `distance` away, for a field of `cellSize` cells.
[[nodiscard]] int heightFieldLod(float distance, float cellSize, int levels);
// A chunk's four edges, in the order its skirts follow its cells.
enum class ChunkEdge : std::uint8_t { NearZ, FarZ, NearX, FarX };

// How a height field's sub-mesh holds its chunk: from its first index, `columns` x `rows` cells
// of 6 indices each, a row along x after another, then the skirts, edge by edge: a wall of two
// triangles under each cell along the edge. Cells are `size` a side from the sub-mesh's lowest
// corner; the last of a row or column may be narrower.
struct ChunkCells {
    int columns = 0;
    int rows = 0;
    float size = 0.0f;
    // Where an edge's skirt lies, from the sub-mesh's first index, and its index count.
    [[nodiscard]] std::uint32_t skirtFirst(ChunkEdge edge) const;
    [[nodiscard]] std::uint32_t skirtCount(ChunkEdge edge) const;
};
[[nodiscard]] ChunkCells chunkCells(const MeshData& field, std::uint32_t subMesh);
// The chunk across `edge` of chunk number `chunk` (its sub-mesh over lodLevels), or -1 at the
// field's border.
[[nodiscard]] int neighbourChunk(const MeshData& field, int chunk, ChunkEdge edge);
// The indices a chunk's sub-mesh holds for `count` of its cells along row `row` from `column`,
// or for `count` of its skirt walls along `edge` from wall `first`, appended to `out`: what a
// renderer gathers of a field whose own indices it has let go.
void appendChunkCells(const MeshData& field, std::uint32_t subMesh, int column, int row, int count,
                      std::vector<std::uint32_t>& out);
void appendChunkSkirt(const MeshData& field, std::uint32_t subMesh, ChunkEdge edge, int first, int count,
                      std::vector<std::uint32_t>& out);
// The lowest sample of the chunks under the rectangle [lo, hi] of x and z in the field's own
// space; nothing where the rectangle reaches off the field.
[[nodiscard]] std::optional<float> lowestUnder(const MeshData& field, Vec2 lo, Vec2 hi);
}  // namespace meshes

// Meshes by name. Each entry has a version that grows when it is replaced, so a GPU copy can
// tell when to upload again.
class MeshLibrary {
public:
    struct Entry {
        MeshData mesh;
        std::uint32_t version = 0;
    };

    // With the built-in shapes.
    MeshLibrary();

    void add(std::string name, MeshData mesh);
    // A height field's mesh; returns false (and adds nothing) if the field is malformed.
    bool addHeightField(std::string name, const HeightField& field, std::span<const float> splat = {});
    [[nodiscard]] const Entry* find(std::string_view name) const;
    // Once the GPU has its copy: frees the entry's vertices and indices, keeping its sub-meshes
    // and bounds, until the mesh is next replaced.
    void releaseGeometry(const Entry* entry);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_entries;
    std::uint32_t m_nextVersion = 1;
};

}  // namespace furrow
