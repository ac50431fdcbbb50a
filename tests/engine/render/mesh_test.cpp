#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/mesh.hpp"
#include "mesh_checks.hpp"

namespace furrow {
namespace {

struct Shape {
    const char* name;
    MeshData (*make)();
};

class BuiltInMesh : public ::testing::TestWithParam<Shape> {};

TEST_P(BuiltInMesh, EveryTriangleFacesAlongItsNormals) {
    test::expectFacesAlongNormals(GetParam().make(), GetParam().name);
}

TEST_P(BuiltInMesh, FitsTheUnitBoxAndIsOneSubMesh) {
    const MeshData m = GetParam().make();
    ASSERT_EQ(m.subMeshes.size(), 1u);
    EXPECT_EQ(m.subMeshes[0].count, m.indices.size());
    for (const float v : {m.boundsMin.x, m.boundsMin.y, m.boundsMin.z}) EXPECT_GE(v, -0.5f - 1e-5f);
    for (const float v : {m.boundsMax.x, m.boundsMax.y, m.boundsMax.z}) EXPECT_LE(v, 0.5f + 1e-5f);
    for (const Vertex& v : m.vertices) EXPECT_NEAR(length(v.normal), 1.0f, 1e-4f);
}

// The shadow pass culls the back faces of a mesh that says it is closed: one with an open edge
// would lose its shadow where the light looks through it.
TEST_P(BuiltInMesh, SaysItIsClosedOnlyWithNoOpenEdge) {
    const MeshData m = GetParam().make();
    EXPECT_EQ(m.closed, test::openEdges(m) == 0) << test::openEdges(m) << " open edges";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BuiltInMesh,
    ::testing::Values(Shape{"box", [] { return meshes::box(); }}, Shape{"sphere", [] { return meshes::sphere(); }},
                      Shape{"cylinder", [] { return meshes::cylinder(); }},
                      Shape{"wheel", [] { return meshes::wheel(); }}, Shape{"cone", [] { return meshes::cone(); }},
                      Shape{"plane", [] { return meshes::plane(); }}, Shape{"arrow", [] { return meshes::arrow(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInMeshes, WheelRollsAboutX) {
    const MeshData w = meshes::wheel();
    EXPECT_NEAR(w.boundsMax.x - w.boundsMin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(w.boundsMax.y - w.boundsMin.y, 1.0f, 1e-3f);
    EXPECT_NEAR(w.boundsMax.z - w.boundsMin.z, 1.0f, 1e-3f);
    const MeshData a = meshes::arrow();
    EXPECT_NEAR(a.boundsMax.z, 0.5f, 1e-5f);  // the tip points forward
}

TEST(BuiltInMeshes, LibraryHasEachByName) {
    const MeshLibrary lib;
    for (const char* name : {"box", "sphere", "cylinder", "wheel", "cone", "plane", "arrow"})
        EXPECT_NE(lib.find(name), nullptr) << name;
    EXPECT_EQ(lib.find("teapot"), nullptr);
}

HeightField ramp(int columns, int rows, float cell) {
    HeightField f;
    f.columns = columns;
    f.rows = rows;
    f.cellSize = cell;
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x)
            f.heights.push_back(0.5f * static_cast<float>(x) + 0.25f * static_cast<float>(z));
    return f;
}

TEST(HeightFieldMesh, SamplesSitOnTheGridWithUpwardFaces) {
    const HeightField f = ramp(5, 4, 2.0f);
    const MeshData m = meshes::heightField(f);
    ASSERT_GE(m.vertices.size(), 20u);
    // Sample (x, z) is vertex z * columns + x, at (x * cell, height, z * cell).
    const Vertex& v = m.vertices[2 * 5 + 3];
    EXPECT_FLOAT_EQ(v.position.x, 6.0f);
    EXPECT_FLOAT_EQ(v.position.z, 4.0f);
    EXPECT_FLOAT_EQ(v.position.y, 0.5f * 3 + 0.25f * 2);
    EXPECT_FLOAT_EQ(m.uvWorldSize.x, 8.0f);
    EXPECT_FLOAT_EQ(m.uvWorldSize.y, 6.0f);
    // The slope's normal leans back against both gradients.
    EXPECT_LT(v.normal.x, 0.0f);
    EXPECT_LT(v.normal.z, 0.0f);
    EXPECT_GT(v.normal.y, 0.0f);
    // Every ground triangle (those not on a skirt) faces up.
    const SubMesh& finest = m.subMeshes[0];
    for (std::uint32_t i = finest.first; i < finest.first + finest.count; i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        const Vec3 n = cross(b - a, c - a);
        if (std::abs(n.y) > 1e-6f) {
            EXPECT_GT(n.y, 0.0f);
        }
    }
}

// Sum of the ground's area seen from above (skirts are vertical and add none).
float plannedArea(const MeshData& m, const SubMesh& sm) {
    float area = 0.0f;
    for (std::uint32_t i = sm.first; i < sm.first + sm.count; i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        area += 0.5f * std::abs(cross(b - a, c - a).y);
    }
    return area;
}

TEST(HeightFieldMesh, EveryDetailLevelCoversEachChunkOnce) {
    // 70 cells a side: chunks of 16, 16, 16, 16 and 6 cells, so the last chunk's cells do not
    // divide evenly by the coarser steps.
    const HeightField f = ramp(71, 71, 1.0f);
    const MeshData m = meshes::heightField(f);
    ASSERT_EQ(m.lodLevels, 4);
    ASSERT_EQ(m.subMeshes.size(), 25u * 4u);
    float total[4] = {};
    for (std::size_t chunk = 0; chunk < 25; ++chunk) {
        const float fine = plannedArea(m, m.subMeshes[chunk * 4]);
        for (int level = 0; level < 4; ++level) {
            const float a = plannedArea(m, m.subMeshes[chunk * 4 + static_cast<std::size_t>(level)]);
            EXPECT_NEAR(a, fine, 1e-2f) << "chunk " << chunk << " level " << level;
            total[level] += a;
        }
    }
    for (const float t : total) EXPECT_NEAR(t, 70.0f * 70.0f, 0.5f);
    // The arrays were sized once, not grown by doubling: the ground is the largest mesh there is.
    EXPECT_EQ(m.indices.capacity(), m.indices.size());
    EXPECT_GE(m.vertices.capacity(), m.vertices.size());
    EXPECT_LT(m.vertices.capacity(), m.vertices.size() + 71 * 8);
    // Each level has a quarter of the finer one's ground and half its skirt.
    for (std::size_t level = 1; level < 4; ++level)
        EXPECT_LE(m.subMeshes[level].count, m.subMeshes[level - 1].count / 2) << "level " << level;
}

TEST(HeightFieldMesh, ChunksKnowTheirSecondLayerAndLowestGround) {
    // 3 x 3 chunks of 16 cells; samples on a chunk edge belong to the chunks on both sides.
    const HeightField f = ramp(49, 49, 1.0f);
    std::vector<float> splat(49 * 49, 0.0f);
    splat[20 * 49 + 20] = 0.5f;  // inside the middle chunk
    splat[40 * 49 + 32] = 1.0f;  // on the edge between the two lower right chunks
    const MeshData m = meshes::heightField(f, splat);
    ASSERT_EQ(m.subMeshes.size(), 9u * 4u);
    for (std::size_t chunk = 0; chunk < 9; ++chunk) {
        const bool expected = chunk == 4 || chunk == 7 || chunk == 8;
        for (std::size_t level = 0; level < 4; ++level)
            EXPECT_EQ(m.subMeshes[chunk * 4 + level].splat, expected) << "chunk " << chunk << " level " << level;
    }
    for (const SubMesh& sm : meshes::heightField(f).subMeshes) EXPECT_FALSE(sm.splat);
    // The middle chunk starts at sample (16, 16): its lowest ground, above the skirts under it.
    EXPECT_FLOAT_EQ(m.subMeshes[4 * 4].groundLow, 0.5f * 16 + 0.25f * 16);
    EXPECT_LT(m.subMeshes[4 * 4].boundsMin.y, m.subMeshes[4 * 4].groundLow);
}

// The renderer picks cells out of a chunk by their place in its indices.
TEST(HeightFieldMesh, ChunkCellsSayWhereEachCellsIndicesAre) {
    const HeightField f = ramp(71, 71, 1.0f);  // chunks of 16 cells and a last one of 6
    const MeshData m = meshes::heightField(f);
    for (std::uint32_t s = 0; s < m.subMeshes.size(); ++s) {
        const SubMesh& sm = m.subMeshes[s];
        const meshes::ChunkCells cells = meshes::chunkCells(m, s);
        // The cells' quads, then two skirt walls of two triangles along each edge cell.
        ASSERT_EQ(sm.count,
                  static_cast<std::uint32_t>(6 * cells.columns * cells.rows + 12 * (cells.columns + cells.rows)))
            << "sub-mesh " << s;
        for (int row = 0; row < cells.rows; ++row)
            for (int column = 0; column < cells.columns; ++column) {
                const float x0 = sm.boundsMin.x + static_cast<float>(column) * cells.size;
                const float z0 = sm.boundsMin.z + static_cast<float>(row) * cells.size;
                const std::uint32_t first = sm.first + static_cast<std::uint32_t>(6 * (row * cells.columns + column));
                for (std::uint32_t i = first; i < first + 6; ++i) {
                    const Vec3 p = m.vertices[m.indices[i]].position;
                    ASSERT_GE(p.x, x0 - 1e-4f) << "sub-mesh " << s << " cell " << column << ", " << row;
                    ASSERT_LE(p.x, std::min(x0 + cells.size, sm.boundsMax.x) + 1e-4f);
                    ASSERT_GE(p.z, z0 - 1e-4f);
                    ASSERT_LE(p.z, std::min(z0 + cells.size, sm.boundsMax.z) + 1e-4f);
                }
            }
    }
    // Each edge's skirt hangs under that edge.
    for (std::uint32_t s = 0; s < m.subMeshes.size(); ++s) {
        const SubMesh& sm = m.subMeshes[s];
        const meshes::ChunkCells cells = meshes::chunkCells(m, s);
        const struct {
            meshes::ChunkEdge edge;
            bool alongZ;
            float at;
        } edges[] = {{meshes::ChunkEdge::NearZ, true, sm.boundsMin.z},
                     {meshes::ChunkEdge::FarZ, true, sm.boundsMax.z},
                     {meshes::ChunkEdge::NearX, false, sm.boundsMin.x},
                     {meshes::ChunkEdge::FarX, false, sm.boundsMax.x}};
        std::uint32_t total = 6u * static_cast<std::uint32_t>(cells.columns * cells.rows);
        for (const auto& e : edges) {
            total += cells.skirtCount(e.edge);
            for (std::uint32_t i = 0; i < cells.skirtCount(e.edge); ++i) {
                const Vec3 p = m.vertices[m.indices[sm.first + cells.skirtFirst(e.edge) + i]].position;
                ASSERT_NEAR(e.alongZ ? p.z : p.x, e.at, 1e-4f) << "sub-mesh " << s;
            }
        }
        EXPECT_EQ(total, sm.count);
    }
    EXPECT_EQ(meshes::chunkCells(m, 0).size, 1.0f);
    EXPECT_EQ(meshes::chunkCells(m, 3).size, 8.0f);
    EXPECT_EQ(meshes::chunkCells(m, 4 * 4 + 1).columns, 3);  // the last chunk of the row: 6 cells in steps of 2
}

// A renderer gathers cells and skirt walls a few at a time, after the field's own indices are
// gone: each piece is the slice of the sub-mesh it stands for, and the walls face out.
TEST(HeightFieldMesh, PiecesOfAChunkAreItsOwnIndices) {
    const HeightField f = ramp(71, 71, 1.0f);  // chunks of 16 cells and a last one of 6
    const MeshData m = meshes::heightField(f);
    using E = meshes::ChunkEdge;
    const struct {
        E edge;
        Vec3 outward;
    } edges[] = {{E::NearZ, {0, 0, -1}}, {E::FarZ, {0, 0, 1}}, {E::NearX, {-1, 0, 0}}, {E::FarX, {1, 0, 0}}};
    for (std::uint32_t s = 0; s < m.subMeshes.size(); ++s) {
        const SubMesh& sm = m.subMeshes[s];
        const meshes::ChunkCells cells = meshes::chunkCells(m, s);
        const auto slice = [&](std::uint32_t from, std::size_t count) {
            return std::vector<std::uint32_t>(m.indices.begin() + sm.first + from,
                                              m.indices.begin() + sm.first + from + count);
        };
        const int row = cells.rows - 1, column = cells.columns / 2;
        std::vector<std::uint32_t> piece;
        meshes::appendChunkCells(m, s, column, row, cells.columns - column, piece);
        EXPECT_EQ(piece, slice(static_cast<std::uint32_t>(6 * (row * cells.columns + column)), piece.size()))
            << "sub-mesh " << s;
        for (const auto& e : edges) {
            const std::uint32_t walls = cells.skirtCount(e.edge) / 6;
            piece.clear();
            meshes::appendChunkSkirt(m, s, e.edge, 1, static_cast<int>(walls) - 1, piece);
            EXPECT_EQ(piece, slice(cells.skirtFirst(e.edge) + 6, piece.size())) << "sub-mesh " << s;
            for (std::size_t i = 0; i < piece.size(); i += 3) {
                const Vec3 a = m.vertices[piece[i]].position, b = m.vertices[piece[i + 1]].position,
                           c = m.vertices[piece[i + 2]].position;
                ASSERT_GT(dot(cross(b - a, c - a), e.outward), 0.0f) << "sub-mesh " << s;
            }
        }
    }
}

TEST(HeightFieldMesh, ChunksFindTheirNeighboursAcrossEachEdge) {
    const MeshData m = meshes::heightField(ramp(71, 71, 1.0f));  // 5 x 5 chunks, numbered along x first
    using E = meshes::ChunkEdge;
    const struct {
        int chunk;
        E edge;
        int expected;
    } cases[] = {{0, E::NearZ, -1}, {0, E::NearX, -1}, {0, E::FarX, 1},    {0, E::FarZ, 5},   {7, E::NearX, 6},
                 {7, E::FarX, 8},   {7, E::NearZ, 2},  {7, E::FarZ, 12},   {4, E::FarX, -1},  {20, E::FarZ, -1},
                 {24, E::FarX, -1}, {24, E::FarZ, -1}, {24, E::NearZ, 19}, {24, E::NearX, 23}};
    for (const auto& c : cases)
        EXPECT_EQ(meshes::neighbourChunk(m, c.chunk, c.edge), c.expected)
            << "chunk " << c.chunk << " edge " << static_cast<int>(c.edge);
}

TEST(HeightFieldMesh, DetailFallsWithDistance) {
    struct Case {
        float distance, cellSize;
        int levels, expected;
    };
    // The finest level reaches 24 cells; each coarser one twice as far as the one before.
    for (const Case c : {Case{0.0f, 1.0f, 4, 0}, Case{23.9f, 1.0f, 4, 0}, Case{24.0f, 1.0f, 4, 1},
                         Case{90.0f, 2.0f, 4, 1},  // distances count in cells
                         Case{90.0f, 1.0f, 4, 2}, Case{95.9f, 1.0f, 4, 2}, Case{96.0f, 1.0f, 4, 3},
                         Case{5000.0f, 1.0f, 4, 3}, Case{5000.0f, 1.0f, 3, 2}, Case{500.0f, 1.0f, 1, 0}})
        EXPECT_EQ(meshes::heightFieldLod(c.distance, c.cellSize, c.levels), c.expected)
            << c.distance << " m, cells of " << c.cellSize << ", " << c.levels << " levels";
}

TEST(HeightFieldMesh, MalformedFieldsAreRefused) {
    MeshLibrary lib;
    HeightField shortData = ramp(4, 4, 1.0f);
    shortData.heights.pop_back();
    HeightField notFinite = ramp(4, 4, 1.0f);
    notFinite.heights[5] = std::numeric_limits<float>::quiet_NaN();
    HeightField flatCell = ramp(4, 4, 0.0f);
    HeightField oneRow = ramp(4, 1, 1.0f);
    for (const HeightField* f : {&shortData, &notFinite, &flatCell, &oneRow}) {
        EXPECT_FALSE(lib.addHeightField("bad", *f));
        EXPECT_TRUE(meshes::heightField(*f).vertices.empty());
    }
    const std::vector<float> wrongSplat(3, 1.0f);
    EXPECT_FALSE(lib.addHeightField("bad", ramp(4, 4, 1.0f), wrongSplat));
    EXPECT_EQ(lib.find("bad"), nullptr);
}

TEST(MeshLibrary, ReplacingAMeshBumpsItsVersion) {
    MeshLibrary lib;
    ASSERT_TRUE(lib.addHeightField("ground", ramp(4, 4, 1.0f)));
    const MeshLibrary::Entry* first = lib.find("ground");
    const std::uint32_t before = first->version;
    ASSERT_TRUE(lib.addHeightField("ground", ramp(6, 6, 1.0f)));
    EXPECT_EQ(lib.find("ground"), first);  // same entry, so draws keep pointing at it
    EXPECT_GT(lib.find("ground")->version, before);
}

TEST(MeshLibrary, ReleasedGeometryGivesItsMemoryBackAndKeepsTheChunks) {
    MeshLibrary lib;
    ASSERT_TRUE(lib.addHeightField("ground", ramp(40, 40, 1.0f)));
    const MeshLibrary::Entry* entry = lib.find("ground");
    const std::size_t chunks = entry->mesh.subMeshes.size();
    lib.releaseGeometry(entry);
    EXPECT_EQ(entry->mesh.vertices.capacity(), 0u);
    EXPECT_EQ(entry->mesh.indices.capacity(), 0u);
    EXPECT_EQ(entry->mesh.subMeshes.size(), chunks);
    EXPECT_TRUE(entry->mesh.heightField());
}

}  // namespace
}  // namespace furrow
