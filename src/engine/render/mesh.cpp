/*
 * Builds triangle meshes for basic solids and for chunked ground, and keeps them in a table by
 * name with version numbers. The solids are appended through small shared helpers that fix the
 * winding, and a last step gives them one sub-mesh and their boxes. Ground is one grid of vertices
 * with skirt vertices after it, and its chunks are only ranges of indices into both. Those indices
 * follow from the field's sizes alone, so the sizes must be set before the first index is
 * appended, and the same indices can be produced again after the geometry has been released.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/guide_meshes.hpp"

namespace furrow {

namespace {

// Works on each axis by itself, so lo and hi must start at a real point and not at a default that
// may lie outside the set.
void grow(Vec3& lo, Vec3& hi, Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

}  // namespace

// The mesh's box covers all vertices, used or not, while a sub-mesh's box covers only those its
// indices reach. It needs the geometry: run on a mesh whose vertices and indices have been
// released, it would set the boxes to zero.
void MeshData::computeBounds() {
    boundsMin = boundsMax = vertices.empty() ? Vec3{} : vertices.front().position;
    for (const Vertex& v : vertices) grow(boundsMin, boundsMax, v.position);
    for (SubMesh& sm : subMeshes) {
        // An empty range, or one that runs past the indices, gets a zero box instead of a read off
        // the end.
        if (sm.count == 0 || sm.first + sm.count > indices.size()) {
            sm.boundsMin = sm.boundsMax = {};
            continue;
        }
        // Starts from the range's own first vertex; starting from zero would stretch the box to
        // the origin.
        sm.boundsMin = sm.boundsMax = vertices[indices[sm.first]].position;
        for (std::uint32_t i = sm.first; i < sm.first + sm.count; ++i)
            grow(sm.boundsMin, sm.boundsMax, vertices[indices[i]].position);
    }
}

namespace meshes {
namespace {

// Distance, in cells, where a chunk drops from the finest level to the next; each level after
// that reaches twice as far.
constexpr float kLodFirst = 24.0f;

// Appends a triangle, flipping it if needed so that it faces along `outward`.
void triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    // Swapping two corners reverses the face's normal. A triangle of no area gives a dot product
    // of zero and is appended as it came.
    if (dot(cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Adds without looking for an equal vertex, so faces that meet at an edge keep their own normals
// there. The returned index is what triangle() takes.
std::uint32_t vertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv, 0.0f});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A quad a, b, c, d (in order round its edge) facing along n.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, Vec2 uvScale = {1, 1}) {
    // The uv runs from 0 at a to uvScale at c, and the quad is split along that diagonal. The
    // corners must go round the edge, or the two triangles would overlap.
    const std::uint32_t i0 = vertex(m, a, n, {0, 0});
    const std::uint32_t i1 = vertex(m, b, n, {uvScale.x, 0});
    const std::uint32_t i2 = vertex(m, c, n, {uvScale.x, uvScale.y});
    const std::uint32_t i3 = vertex(m, d, n, {0, uvScale.y});
    triangle(m, i0, i1, i2, n);
    triangle(m, i0, i2, i3, n);
}

// Call it after the last triangle: the one sub-mesh takes the index count as it stands now, and
// computeBounds then needs that sub-mesh in place.
void finish(MeshData& m, bool closed = false) {
    m.subMeshes = {{0, static_cast<std::uint32_t>(m.indices.size()), {}, {}}};
    m.closed = closed;
    m.computeBounds();
}

// Side wall and caps of a round solid along y, radius r0 at y0 and r1 at y1.
void lathe(MeshData& m, int segments, float y0, float r0, float y1, float r1, bool caps) {
    // The upward part of the side's normal, before scaling to unit length. A cylinder gives 0; a
    // cone going from radius 0.5 to 0 over a height of 1 gives 0.5, so its sides face slightly up.
    // y0 and y1 must differ.
    const float slope = (r0 - r1) / (y1 - y0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // The last segment ends at u = 1 and not back at 0. As segments share no vertices, the
        // texture does not run backwards across the seam.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vec3 n0 = normalize(Vec3{d0.x, slope, d0.z}), n1 = normalize(Vec3{d1.x, slope, d1.z});
        const Vec3 mid = normalize(n0 + n1);
        const std::uint32_t b0 = vertex(m, d0 * r0 + Vec3{0, y0, 0}, n0, {u0, 0});
        const std::uint32_t b1 = vertex(m, d1 * r0 + Vec3{0, y0, 0}, n1, {u1, 0});
        const std::uint32_t t0 = vertex(m, d0 * r1 + Vec3{0, y1, 0}, n0, {u0, 1});
        const std::uint32_t t1 = vertex(m, d1 * r1 + Vec3{0, y1, 0}, n1, {u1, 1});
        // With a top radius of zero, t0 and t1 are the same point, so one triangle fills the
        // segment and a second would have no area.
        if (r1 > 0.0f) {
            triangle(m, b0, b1, t1, mid);
            triangle(m, b0, t1, t0, mid);
        } else {
            triangle(m, b0, b1, t0, mid);
        }
    }
    if (!caps) return;
    for (const auto& [y, r, ny] : {std::tuple{y0, r0, -1.0f}, std::tuple{y1, r1, 1.0f}}) {
        // An end that narrows to a point has nothing to cap.
        if (r <= 0.0f) continue;
        const Vec3 n{0, ny, 0};
        const std::uint32_t centre = vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        // The rim's first point is repeated at the end, so the fan below can use first + i + 1
        // without wrapping: 24 segments give 25 rim vertices and 24 triangles.
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            vertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < segments; ++i)
            triangle(m, centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1), n);
    }
}

}  // namespace

// Six quads with four vertices each, 24 in all, so that the normals stay flat up to the edges.
MeshData box() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
    finish(m, true);
    return m;
}

// Lays out rings + 1 rows of segments + 1 vertices, from the bottom pole (phi = 0, y = -0.5) to
// the top one. The last column repeats the first place with u = 1. With the default arguments that
// is 17 rows of 25, or 425 vertices.
MeshData sphere(int segments, int rings) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = u * 2.0f * kPi;
            const Vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
            vertex(m, n * 0.5f, n, {u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
            // The sum of two opposite corners' normals points out of the ball, which is all that
            // triangle() needs to choose the winding.
            const Vec3 out = normalize(m.vertices[a].normal + m.vertices[d].normal);
            // In the bottom row a and b meet at the pole, and in the top row c and d do, so one
            // triangle of each cell there would have no area and is left out. The defaults give 24
            // * (2 * 16 - 2) = 720 triangles.
            if (r != 0) triangle(m, a, b, d, out);
            if (r != rings - 1) triangle(m, a, d, c, out);
        }
    finish(m, true);
    return m;
}

MeshData cylinder(int segments) {
    MeshData m;
    lathe(m, segments, -0.5f, 0.5f, 0.5f, 0.5f, true);
    finish(m, true);
    return m;
}

MeshData wheel(int segments) {
    MeshData m = cylinder(segments);
    // Lay the y axis along x: (x, y, z) -> (y, -x, z) keeps the winding.
    for (Vertex& v : m.vertices) {
        // Both fields must turn alike, or the light would fall on the wheel as if it still stood
        // upright.
        v.position = {v.position.y, -v.position.x, v.position.z};
        v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
    // finish() measured the boxes before the turn, so they are taken again. The sub-mesh and the
    // closed flag carry over, because the indices have not changed.
    m.computeBounds();
    return m;
}

// The zero top radius makes lathe() build single triangles up to the apex and skip the upper cap.
MeshData cone(int segments) {
    MeshData m;
    lathe(m, segments, -0.5f, 0.5f, 0.5f, 0.0f, true);
    finish(m, true);
    return m;
}

// One sheet seen from above, so finish() leaves it marked as not closed.
MeshData plane() {
    MeshData m;
    quad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    finish(m);
    return m;
}

MeshData waterSurface(bool shoreAllRound) {
    MeshData m = plane();
    // Only the weights change after plane() has finished the mesh, so its boxes still hold.
    for (Vertex& v : m.vertices) v.splat = shoreAllRound ? 1.0f : 0.0f;
    m.water = true;
    return m;
}

MeshData arrow() {
    MeshData m;
    // Shaft: a box from z = -0.5 to 0.1; head: a wedge from z = 0.1 to 0.5.
    const float w = 0.12f, top = 0.1f, bottom = -0.1f, z0 = -0.5f, z1 = 0.1f;
    quad(m, {w, bottom, z0}, {w, bottom, z1}, {w, top, z1}, {w, top, z0}, {1, 0, 0});
    quad(m, {-w, bottom, z1}, {-w, bottom, z0}, {-w, top, z0}, {-w, top, z1}, {-1, 0, 0});
    quad(m, {-w, top, z0}, {w, top, z0}, {w, top, z1}, {-w, top, z1}, {0, 1, 0});
    quad(m, {-w, bottom, z1}, {w, bottom, z1}, {w, bottom, z0}, {-w, bottom, z0}, {0, -1, 0});
    // The shaft's front end gets no quad, because the head's back wall stands in the same plane
    // and covers it.
    quad(m, {-w, bottom, z0}, {w, bottom, z0}, {w, top, z0}, {-w, top, z0}, {0, 0, -1});
    const float hw = 0.25f, tip = 0.5f;
    const Vec3 up{0, 1, 0}, down{0, -1, 0};
    const Vec3 l{-hw, 0, z1}, r{hw, 0, z1}, t{0, 0, tip};
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
        const std::uint32_t i0 = vertex(m, a, n, {0, 0}), i1 = vertex(m, b, n, {1, 0}), i2 = vertex(m, c, n, {0.5f, 1});
        triangle(m, i0, i1, i2, n);
    };
    const Vec3 lt = l + Vec3{0, top, 0}, rt = r + Vec3{0, top, 0}, tt = t + Vec3{0, top, 0};
    const Vec3 lb = l + Vec3{0, bottom, 0}, rb = r + Vec3{0, bottom, 0}, tb = t + Vec3{0, bottom, 0};
    tri(lt, rt, tt, up);
    tri(lb, rb, tb, down);
    // The slanted edge from r to t runs (-0.25, 0.4) in x and z, so its outward normal is (0.4,
    // 0.25) before scaling. The left one mirrors it in x.
    const Vec3 nr = normalize(Vec3{tip - z1, 0, hw}), nl = normalize(Vec3{-(tip - z1), 0, hw});
    quad(m, rb, tb, tt, rt, nr);
    quad(m, tb, lb, lt, tt, nl);
    quad(m, lb, rb, rt, lt, {0, 0, -1});
    finish(m);
    return m;
}

// Two samples a side are the least that make a cell. The sample count is used only after both
// sizes have passed, and a height that is not finite is refused because it would spread into the
// normals and boxes.
bool validHeightField(const HeightField& f, std::span<const float> splat) {
    const auto samples = static_cast<std::size_t>(f.columns) * static_cast<std::size_t>(f.rows);
    return f.columns >= 2 && f.rows >= 2 && f.cellSize > 0.0f && f.heights.size() == samples &&
           (splat.empty() || splat.size() == samples) &&
           std::all_of(f.heights.begin(), f.heights.end(), [](float h) { return std::isfinite(h); });
}

// Each pass of the loop goes one level coarser and doubles the reach: 24, 48, 96 cells. A distance
// of 100 with cells of 2 is 50 cells, which passes 24 and 48 and gives level 2. The last level has
// no far limit, and the lower bound on cellSize keeps the division finite.
int heightFieldLod(float distance, float cellSize, int levels) {
    const float cells = distance / std::max(cellSize, 1e-6f);
    int level = 0;
    for (float reach = kLodFirst; cells >= reach && level < levels - 1; reach *= 2.0f) ++level;
    return level;
}

namespace {
// A multiple of the coarsest step heightField() uses, 8, so a full chunk divides evenly into 16,
// 8, 4 and 2 cells.
constexpr int kChunkCells = 16;  // a chunk's cells a side
}  // namespace

// Reads the chunk's size from its box, so it still works once the indices are gone. Skirts hang
// straight down and do not widen the box in x or z.
ChunkCells chunkCells(const MeshData& field, std::uint32_t subMesh) {
    const SubMesh& sm = field.subMeshes[subMesh];
    const int step = 1 << (static_cast<int>(subMesh) % std::max(field.lodLevels, 1));
    const auto cells = [&](float extent) {
        // Rounded, because the box holds float products of the cell size. The division then rounds
        // up: 10 samples at step 4 make 3 cells, the last only 2 wide.
        const int samples = static_cast<int>(std::lround(extent / field.cellSize));
        return (samples + step - 1) / step;
    };
    return {cells(sm.boundsMax.x - sm.boundsMin.x), cells(sm.boundsMax.z - sm.boundsMin.z),
            field.cellSize * static_cast<float>(step)};
}

// Skips the ground cells and then the walls of the edges that come before. For 16 x 16 cells the
// ground takes 1536 indices, and the edges start at 1536, 1632, 1728 and 1824.
std::uint32_t ChunkCells::skirtFirst(ChunkEdge edge) const {
    const auto along = [&](ChunkEdge e) { return e == ChunkEdge::NearZ || e == ChunkEdge::FarZ ? columns : rows; };
    std::uint32_t first = 6u * static_cast<std::uint32_t>(columns * rows);
    // Counts through the enum's values, so their order must stay that in which heightField()
    // appends the skirts.
    for (ChunkEdge e = ChunkEdge::NearZ; e != edge; e = static_cast<ChunkEdge>(static_cast<int>(e) + 1))
        first += 6u * static_cast<std::uint32_t>(along(e));
    return first;
}

std::uint32_t ChunkCells::skirtCount(ChunkEdge edge) const {
    return 6u * static_cast<std::uint32_t>(edge == ChunkEdge::NearZ || edge == ChunkEdge::FarZ ? columns : rows);
}

namespace {
// Rounds up, so cells left over get a chunk of their own: 32 cells make 2 chunks, 33 make 3.
int chunksAlong(const MeshData& field, float extent) {
    const int cells = static_cast<int>(std::lround(extent / field.cellSize));
    return (cells + kChunkCells - 1) / kChunkCells;
}
}  // namespace

// Compares one stored height per chunk and reads no vertices, so it also works after the geometry
// is released. The result can lie below the lowest ground inside the rectangle itself, since a
// chunk counts whole. lo must not exceed hi.
std::optional<float> lowestUnder(const MeshData& field, Vec2 lo, Vec2 hi) {
    if (!field.heightField() || lo.x < 0.0f || lo.y < 0.0f || hi.x > field.uvWorldSize.x || hi.y > field.uvWorldSize.y)
        return std::nullopt;
    const float size = field.cellSize * static_cast<float>(kChunkCells);
    const int across = chunksAlong(field, field.uvWorldSize.x), down = chunksAlong(field, field.uvWorldSize.y);
    // A point on the far border would fall one chunk too far: at 32 on a field of 32 unit cells,
    // 32 / 16 is 2, but the last chunk is 1.
    const auto chunk = [&](float at, int count) { return std::min(static_cast<int>(at / size), count - 1); };
    const auto levels = static_cast<std::size_t>(std::max(field.lodLevels, 1));
    float low = std::numeric_limits<float>::max();
    for (int z = chunk(lo.y, down); z <= chunk(hi.y, down); ++z)
        for (int x = chunk(lo.x, across); x <= chunk(hi.x, across); ++x) {
            // The chunk's finest level; the coarser ones hold the same groundLow.
            const std::size_t sub = static_cast<std::size_t>(z * across + x) * levels;
            if (sub >= field.subMeshes.size()) return std::nullopt;
            low = std::min(low, field.subMeshes[sub].groundLow);
        }
    return low;
}

// Chunks are numbered along x first. With 3 across, chunk 4 has x = 1 and z = 1, so NearZ gives 1,
// FarX gives 5, and FarZ gives 7 if there is a third row.
int neighbourChunk(const MeshData& field, int chunk, ChunkEdge edge) {
    const int across = chunksAlong(field, field.uvWorldSize.x), down = chunksAlong(field, field.uvWorldSize.y);
    const int x = chunk % across, z = chunk / across;
    switch (edge) {
        case ChunkEdge::NearZ:
            return z > 0 ? chunk - across : -1;
        case ChunkEdge::FarZ:
            return z + 1 < down ? chunk + across : -1;
        case ChunkEdge::NearX:
            return x > 0 ? chunk - 1 : -1;
        case ChunkEdge::FarX:
            return x + 1 < across ? chunk + 1 : -1;
    }
    return -1;
}

namespace {

// Where a chunk's sub-mesh lies on its field's grid of samples, and the step of its level.
struct ChunkSpan {
    int columns = 0, rows = 0;           // the field's samples
    int linesAlongX = 0;                 // of chunk edges across z, the field's two ends included
    int cx = 0, cz = 0, ex = 0, ez = 0;  // the chunk's first and last samples
    int step = 1;

    // Stops at the chunk's last sample, which makes the last cell narrower where the step does not
    // divide the chunk: from 16 to 26 at step 4 the samples are 16, 20, 24, 26.
    [[nodiscard]] int x(int i) const { return std::min(cx + i * step, ex); }
    [[nodiscard]] int z(int j) const { return std::min(cz + j * step, ez); }
    [[nodiscard]] std::uint32_t sample(int sx, int sz) const { return static_cast<std::uint32_t>(sz * columns + sx); }
    // The skirt's vertices follow the samples: a row of them under each line of chunk edges along
    // x, then a column under each line along z. A corner has one of each.
    [[nodiscard]] std::uint32_t below(int sx, int sz, bool alongX) const {
        const auto line = [](int at) { return (at + kChunkCells - 1) / kChunkCells; };
        const int first = columns * rows;
        return static_cast<std::uint32_t>(alongX ? first + line(sz) * columns + sx
                                                 : first + linesAlongX * columns + line(sx) * rows + sz);
    }
};

// Needs only the mesh's cell size, world size and level count, so heightField() can use it for a
// sub-mesh not yet added. With 4 levels, sub-mesh 13 is chunk 3 at level 1, which has a step of 2.
ChunkSpan chunkSpan(const MeshData& field, std::uint32_t subMesh) {
    const int levels = std::max(field.lodLevels, 1);
    const int across = chunksAlong(field, field.uvWorldSize.x);
    const int chunk = static_cast<int>(subMesh) / levels;
    ChunkSpan s;
    s.columns = static_cast<int>(std::lround(field.uvWorldSize.x / field.cellSize)) + 1;
    s.rows = static_cast<int>(std::lround(field.uvWorldSize.y / field.cellSize)) + 1;
    s.linesAlongX = chunksAlong(field, field.uvWorldSize.y) + 1;
    s.cx = chunk % across * kChunkCells;
    s.cz = chunk / across * kChunkCells;
    s.ex = std::min(s.cx + kChunkCells, s.columns - 1);
    s.ez = std::min(s.cz + kChunkCells, s.rows - 1);
    s.step = 1 << (static_cast<int>(subMesh) % levels);
    return s;
}

}  // namespace

void appendChunkCells(const MeshData& field, std::uint32_t subMesh, int column, int row, int count,
                      std::vector<std::uint32_t>& out) {
    const ChunkSpan s = chunkSpan(field, subMesh);
    const int z0 = s.z(row), z1 = s.z(row + 1);
    for (int i = column; i < column + count; ++i) {
        // Corners a and b lie on the near row, c and e on the far one. Columns and rows count
        // cells of this level, not samples.
        const std::uint32_t a = s.sample(s.x(i), z0), b = s.sample(s.x(i + 1), z0);
        const std::uint32_t c = s.sample(s.x(i), z1), e = s.sample(s.x(i + 1), z1);
        // cross(c - a, e - a) points up.
        out.insert(out.end(), {a, c, e, a, e, b});
    }
}

void appendChunkSkirt(const MeshData& field, std::uint32_t subMesh, ChunkEdge edge, int first, int count,
                      std::vector<std::uint32_t>& out) {
    const ChunkSpan s = chunkSpan(field, subMesh);
    const bool alongX = edge == ChunkEdge::NearZ || edge == ChunkEdge::FarZ;
    // Walls face out of the chunk: towards -z and +x as the edge runs, turned round on the
    // other two edges.
    const bool turned = edge == ChunkEdge::FarZ || edge == ChunkEdge::NearX;
    for (int i = first; i < first + count; ++i) {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        if (alongX) {
            z0 = z1 = edge == ChunkEdge::NearZ ? s.cz : s.ez;
            x0 = s.x(i), x1 = s.x(i + 1);
        } else {
            x0 = x1 = edge == ChunkEdge::NearX ? s.cx : s.ex;
            z0 = s.z(i), z1 = s.z(i + 1);
        }
        // The wall's top corners are the ground's own samples, so no gap opens between ground and
        // skirt.
        const std::uint32_t t0 = s.sample(x0, z0), t1 = s.sample(x1, z1);
        const std::uint32_t b0 = s.below(x0, z0, alongX), b1 = s.below(x1, z1, alongX);
        if (turned)
            out.insert(out.end(), {t0, b1, t1, t0, b0, b1});
        else
            out.insert(out.end(), {t0, t1, b1, t0, b1, b0});
    }
}

MeshData heightField(const HeightField& f, std::span<const float> splat) {
    MeshData m;
    if (!validHeightField(f, splat)) return m;
    const float d = f.cellSize;
    const auto cellIndex = [&](int x, int z) {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(f.columns) + static_cast<std::size_t>(x);
    };
    // Clamping lets the normals ask for neighbours beyond the border without reading outside the
    // heights.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, f.columns - 1);
        z = std::clamp(z, 0, f.rows - 1);
        return f.heights[cellIndex(x, z)];
    };
    constexpr int kChunk = kChunkCells;
    constexpr int kLevels = 4;
    // Exact sizes, so that the ground's largest arrays are never copied to grow.
    const int chunksX = (f.columns - 2) / kChunk + 1, chunksZ = (f.rows - 2) / kChunk + 1;
    // There is one more line of chunk edges than chunks in each direction, since both borders have
    // one.
    const auto lines = static_cast<std::size_t>(chunksZ + 1) * static_cast<std::size_t>(f.columns) +
                       static_cast<std::size_t>(chunksX + 1) * static_cast<std::size_t>(f.rows);
    m.vertices.reserve(f.heights.size() + lines);
    for (int z = 0; z < f.rows; ++z)
        for (int x = 0; x < f.columns; ++x) {
            // The normal of a surface y = h(x, z) is (-dh/dx, 1, -dh/dz), with the slopes taken
            // between the neighbours on either side. Ground that rises by 1 per unit along x gives
            // (-1, 1, 0), leaning back down the slope.
            const Vec3 n = normalize(
                Vec3{(h(x - 1, z) - h(x + 1, z)) / (2.0f * d), 1.0f, (h(x, z - 1) - h(x, z + 1)) / (2.0f * d)});
            const float u = static_cast<float>(x) / static_cast<float>(f.columns - 1);
            const float v = static_cast<float>(z) / static_cast<float>(f.rows - 1);
            const float s = splat.empty() ? 0.0f : splat[cellIndex(x, z)];
            m.vertices.push_back({{static_cast<float>(x) * d, h(x, z), static_cast<float>(z) * d}, n, {u, v}, s});
        }
    const auto grid = [&](int x, int z) { return static_cast<std::uint32_t>(z * f.columns + x); };
    // The skirts hang below the chunks' edges: a row of vertices under each line of edges along
    // x, then a column under each along z, as appendChunkSkirt finds them.
    float lo = f.heights.front(), hi = lo;
    for (const float v : f.heights) lo = std::min(lo, v), hi = std::max(hi, v);
    // At least two cells deep, or a tenth of the height range if that is more: cells of 1 and
    // heights from 0 to 50 give 5, while flat ground gives 2.
    const float skirt = std::max(2.0f * d, (hi - lo) * 0.1f);
    const auto hang = [&](int x, int z) {
        // A copy, so the sample itself stays put; it keeps the normal, uv and weight, and the wall
        // is shaded like the ground above it.
        Vertex v = m.vertices[grid(x, z)];
        v.position.y -= skirt;
        m.vertices.push_back(v);
    };
    // This order, and the clamp to the border, must match ChunkSpan::below(), which computes these
    // vertices' places and does not store them.
    for (int line = 0; line <= chunksZ; ++line)
        for (int x = 0; x < f.columns; ++x) hang(x, std::min(line * kChunk, f.rows - 1));
    for (int line = 0; line <= chunksX; ++line)
        for (int z = 0; z < f.rows; ++z) hang(std::min(line * kChunk, f.columns - 1), z);
    // These sizes come before any indices, because chunkSpan() reads them from the mesh.
    m.lodLevels = kLevels;
    m.cellSize = d;
    m.skirt = skirt;
    m.uvWorldSize = {static_cast<float>(f.columns - 1) * d, static_cast<float>(f.rows - 1) * d};
    // A dry run of the loops below. A full chunk needs 1920 + 576 + 192 + 72 = 2760 indices over
    // its four levels.
    std::size_t indexCount = 0;
    for (int cz = 0; cz + 1 < f.rows; cz += kChunk)
        for (int cx = 0; cx + 1 < f.columns; cx += kChunk) {
            const int w = std::min(kChunk, f.columns - 1 - cx), l = std::min(kChunk, f.rows - 1 - cz);
            for (int step = 1; step < 1 << kLevels; step *= 2) {
                const int nx = (w + step - 1) / step, nz = (l + step - 1) / step;
                indexCount += static_cast<std::size_t>(6 * (nx * nz + 2 * (nx + nz)));  // ground and skirts
            }
        }
    m.indices.reserve(indexCount);
    for (int cz = 0; cz + 1 < f.rows; cz += kChunk)
        for (int cx = 0; cx + 1 < f.columns; cx += kChunk) {
            const int ex = std::min(cx + kChunk, f.columns - 1), ez = std::min(cz + kChunk, f.rows - 1);
            bool splatted = false;
            float low = h(cx, cz);
            // Both ends are included, since the samples on a shared edge are drawn by the chunks
            // on either side.
            for (int z = cz; z <= ez; ++z)
                for (int x = cx; x <= ex; ++x) {
                    splatted = splatted || m.vertices[grid(x, z)].splat != 0.0f;
                    low = std::min(low, h(x, z));
                }
            for (int level = 0; level < kLevels; ++level) {
                const int step = 1 << level;
                const int nx = (ex - cx + step - 1) / step, nz = (ez - cz + step - 1) / step;
                // The number this sub-mesh is about to get. Levels run innermost and chunks along
                // x before z, which makes it chunk * lodLevels + level.
                const auto sub = static_cast<std::uint32_t>(m.subMeshes.size());
                SubMesh sm;
                sm.first = static_cast<std::uint32_t>(m.indices.size());
                sm.splat = splatted;
                sm.groundLow = low;
                for (int row = 0; row < nz; ++row) appendChunkCells(m, sub, 0, row, nx, m.indices);
                // Edge by edge, in the order of ChunkEdge, so that each can be drawn alone.
                for (const ChunkEdge edge : {ChunkEdge::NearZ, ChunkEdge::FarZ, ChunkEdge::NearX, ChunkEdge::FarX})
                    appendChunkSkirt(m, sub, edge, 0, edge == ChunkEdge::NearZ || edge == ChunkEdge::FarZ ? nx : nz,
                                     m.indices);
                sm.count = static_cast<std::uint32_t>(m.indices.size()) - sm.first;
                m.subMeshes.push_back(sm);
            }
        }
    // The boxes take in the skirts, so their lower side lies under groundLow.
    m.computeBounds();
    return m;
}

}  // namespace meshes

MeshLibrary::MeshLibrary() {
    add("box", meshes::box());
    add("sphere", meshes::sphere());
    add("cylinder", meshes::cylinder());
    add("wheel", meshes::wheel());
    add("cone", meshes::cone());
    add("plane", meshes::plane());
    add("pond", meshes::waterSurface(true));
    add("stream", meshes::waterSurface(false));
    add("arrow", meshes::arrow());
    addGuideMeshes(*this);
}

// An existing name keeps its entry, and so its address, and only the contents change. Version
// numbers come from one counter for the whole library, so a replaced mesh gets a higher number
// than it had.
void MeshLibrary::add(std::string name, MeshData mesh) {
    Entry& e = m_entries[std::move(name)];
    e.mesh = std::move(mesh);
    e.version = m_nextVersion++;
}

bool MeshLibrary::addHeightField(std::string name, const HeightField& field, std::span<const float> splat) {
    // Tested first, because heightField() answers a malformed field with an empty mesh, which
    // would replace a good one of the same name.
    if (!meshes::validHeightField(field, splat)) return false;
    add(std::move(name), meshes::heightField(field, splat));
    return true;
}

// Looks the entry up by address to reach it through a const pointer; a pointer that matches no
// entry, null included, changes nothing. The version stays as it was, so the release does not look
// like a new mesh.
void MeshLibrary::releaseGeometry(const Entry* entry) {
    for (auto& [name, e] : m_entries)
        if (&e == entry) {
            // Swapped out: assigning {} would keep the capacity.
            std::vector<Vertex>().swap(e.mesh.vertices);
            std::vector<std::uint32_t>().swap(e.mesh.indices);
        }
}

// The transparent hash and comparison let a string_view be looked up without building a string. An
// unknown name gives null.
const MeshLibrary::Entry* MeshLibrary::find(std::string_view name) const {
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace furrow
