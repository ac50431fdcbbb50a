#include "engine/render/gl_backend.hpp"

#include <algorithm>

#include "engine/render/draw_culling.hpp"

namespace furrow {

bool drawsTwoLayers(const MeshDraw& d) { return d.secondScale[0] != 0.0f && d.mesh->mesh.subMeshes[d.subMesh].splat; }

namespace {

// Chunks of one height field drawn alike go as one draw of their indices gathered: every draw
// costs a software rasteriser more than the triangles in it.
bool sameGround(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.mesh->mesh.heightField() && a.model.m == b.model.m && a.color == b.color &&
           a.texture == b.texture && a.secondTexture == b.secondTexture && a.secondScale == b.secondScale &&
           a.textureTransform == b.textureTransform && drawsTwoLayers(a) == drawsTwoLayers(b);
}

// Draws that can share one instanced call.
bool sameBatch(const MeshDraw& a, const MeshDraw& b, bool winding) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.texture == b.texture && a.secondTexture == b.secondTexture &&
           a.secondScale == b.secondScale && (!winding || (a.model.det3() < 0.0f) == (b.model.det3() < 0.0f));
}

// The ground after what stands on it, which hides some of it from the depth test; then textures:
// each change of them costs a software rasteriser a copy of its shading state. `placeA` and
// `placeB` order draws of one mesh: its sub-mesh number, or the chunk's distance.
bool batchOrder(const MeshDraw& a, const MeshDraw& b, float placeA, float placeB) {
    if (a.mesh->mesh.heightField() != b.mesh->mesh.heightField()) return b.mesh->mesh.heightField();
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.secondTexture != b.secondTexture) return a.secondTexture < b.secondTexture;
    if (a.secondScale != b.secondScale) return a.secondScale < b.secondScale;
    if (drawsTwoLayers(a) != drawsTwoLayers(b)) return drawsTwoLayers(b);
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (placeA != placeB) return placeA < placeB;
    return (a.model.det3() < 0.0f) < (b.model.det3() < 0.0f);
}

// Where a camera at `eye` in the world stands in the space of `model`, an affine transform.
Vec3 pointInModel(const Mat4& model, Vec3 eye) {
    const std::array<float, 9> n = model.normalMatrix();  // the inverse, transposed
    const Vec3 d{eye.x - model.at(0, 3), eye.y - model.at(1, 3), eye.z - model.at(2, 3)};
    return {n[0] * d.x + n[1] * d.y + n[2] * d.z, n[3] * d.x + n[4] * d.y + n[5] * d.z,
            n[6] * d.x + n[7] * d.y + n[8] * d.z};
}

// A skirt is an upright wall on its chunk's edge facing out of the chunk: from an eye inside
// the edge's line only its back shows, which the driver culls after shading its vertices. A
// millimetre spares the walls seen edge on.
bool skirtFacesAway(meshes::ChunkEdge edge, const SubMesh& sm, Vec3 eye) {
    constexpr float kEdgeOn = 0.001f;
    switch (edge) {
        case meshes::ChunkEdge::NearZ:
            return eye.z > sm.boundsMin.z + kEdgeOn;
        case meshes::ChunkEdge::FarZ:
            return eye.z < sm.boundsMax.z - kEdgeOn;
        case meshes::ChunkEdge::NearX:
            return eye.x > sm.boundsMin.x + kEdgeOn;
        case meshes::ChunkEdge::FarX:
            return eye.x < sm.boundsMax.x - kEdgeOn;
    }
    return false;
}

}  // namespace

void GlRenderBackend::makeBatches(const SceneDrawList& scene, std::vector<std::size_t>& order, Batching how) {
    const auto place = [&](std::size_t i) {
        const MeshDraw& d = scene.draws[i];
        return how.nearFirst && d.mesh->mesh.heightField() ? m_distances[i] : static_cast<float>(d.subMesh);
    };
    if (how.sort)
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return batchOrder(scene.draws[a], scene.draws[b], place(a), place(b));
        });
    for (const std::size_t i : order) {
        const MeshDraw& d = scene.draws[i];
        Instance inst;
        inst.model = d.model.m;
        inst.normal = d.model.normalMatrix();
        inst.color = {d.color.r, d.color.g, d.color.b, d.color.a};
        inst.textureTransform = d.textureTransform;
        if (!m_batches.empty() && how.sort && m_batches.back().count == 1 && sameGround(*m_batches.back().draw, d)) {
            Batch& b = m_batches.back();
            if (b.chunks == 1) {
                b.chunkFirst = m_chunks.size();
                m_chunks.push_back(b.draw->subMesh);
            }
            m_chunks.push_back(d.subMesh);
            ++b.chunks;
            continue;
        }
        if (!m_batches.empty() && m_batches.back().chunks == 1 && sameBatch(*m_batches.back().draw, d, how.winding))
            ++m_batches.back().count;
        else
            m_batches.push_back({&d, m_instances.size(), 1});
        m_instances.push_back(inst);
    }
}

void GlRenderBackend::uploadInstances(GLuint buffer) {
    m_gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(Instance)), m_instances.data(),
                    GL_STREAM_DRAW);
}

const GlRenderBackend::GpuMesh& GlRenderBackend::bindBatch(const Batch& batch, GLuint instanceBuffer) {
    const GpuMesh* g = mesh(batch.draw->mesh);
    m_gl.BindVertexArray(g->vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = batch.first * sizeof(Instance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (std::size_t k = 0; k < 4; ++k)
        m_gl.VertexAttribPointer(static_cast<GLuint>(4 + k), 4, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Instance, model) + k * 16));
    for (std::size_t k = 0; k < 3; ++k)
        m_gl.VertexAttribPointer(static_cast<GLuint>(8 + k), 3, GL_FLOAT, GL_FALSE, stride,
                                 at(offsetof(Instance, normal) + k * 12));
    m_gl.VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    m_gl.VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, textureTransform)));
    return *g;
}

void GlRenderBackend::drawBatch(const Batch& batch, GLuint instanceBuffer) {
    (void)bindBatch(batch, instanceBuffer);
    const SubMesh& sm = batch.draw->mesh->mesh.subMeshes[batch.draw->subMesh];
    m_gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(sm.first) * sizeof(std::uint32_t)),
                               static_cast<GLsizei>(batch.count));
    ++m_drawCalls;
    m_triangles += static_cast<long>(sm.count / 3) * static_cast<long>(batch.count);
}

void GlRenderBackend::noteGroundLevels(const MeshDraw& d) {
    const MeshData& field = d.mesh->mesh;
    const auto levels = static_cast<std::uint32_t>(std::max(field.lodLevels, 1));
    auto it = std::find_if(m_groundLevels.begin(), m_groundLevels.end(),
                           [&](const GroundLevels& g) { return g.mesh == d.mesh && g.model.m == d.model.m; });
    if (it == m_groundLevels.end()) {
        it = m_groundLevels.insert(m_groundLevels.end(), {d.mesh, d.model, {}});
        it->level.assign(field.subMeshes.size() / levels, -1);
    }
    it->level[d.subMesh / levels] = static_cast<std::int8_t>(d.subMesh % levels);
}

const std::vector<std::int8_t>& GlRenderBackend::groundLevels(const MeshDraw& d) const {
    return std::find_if(m_groundLevels.begin(), m_groundLevels.end(),
                        [&](const GroundLevels& g) { return g.mesh == d.mesh && g.model.m == d.model.m; })
        ->level;
}

std::pair<GLsizei, GLsizei> GlRenderBackend::gatherGround(const Batch& batch) {
    const MeshData& field = batch.draw->mesh->mesh;
    const Mat4 toLight = m_lightViewProj * batch.draw->model;
    m_shadowIndices.clear();
    m_sunIndices.clear();
    const auto levels = static_cast<std::uint32_t>(std::max(field.lodLevels, 1));
    const std::vector<std::int8_t>& drawnLevels = groundLevels(*batch.draw);
    const auto planes = planesInModel(m_viewPlanes, batch.draw->model);
    const Vec3 eye = pointInModel(batch.draw->model, m_eye);
    for (std::size_t k = 0; k < batch.chunks; ++k) {
        const std::uint32_t sub = batch.chunks == 1 ? batch.draw->subMesh : m_chunks[batch.chunkFirst + k];
        const SubMesh& sm = field.subMeshes[sub];
        const meshes::ChunkCells cells = meshes::chunkCells(field, sub);
        const Vec3 groundMin{sm.boundsMin.x, sm.groundLow, sm.boundsMin.z};
        const bool underShadow = underCaster(toLight, groundMin, sm.boundsMax, m_casters);
        // A software rasteriser shades every vertex sent: the cells of a chunk that the view
        // only partly takes in are sent only where they reach into it.
        const bool whole = boxSide(planes, sm.boundsMin, sm.boundsMax) == BoxSide::Inside;
        const auto cellBox = [&](int column, int row, float low) {
            const Vec3 lo{sm.boundsMin.x + static_cast<float>(column) * cells.size, low,
                          sm.boundsMin.z + static_cast<float>(row) * cells.size};
            return std::pair{lo, Vec3{std::min(lo.x + cells.size, sm.boundsMax.x), sm.boundsMax.y,
                                      std::min(lo.z + cells.size, sm.boundsMax.z)}};
        };
        const auto seen = [&](int column, int row) {
            if (whole) return true;
            const auto [lo, hi] = cellBox(column, row, sm.boundsMin.y);
            return boxSide(planes, lo, hi) != BoxSide::Outside;
        };
        if (!underShadow && whole) {
            for (int row = 0; row < cells.rows; ++row)
                meshes::appendChunkCells(field, sub, 0, row, cells.columns, m_sunIndices);
        } else {
            // Cell by cell, against the casters over this chunk alone; neighbours alike in one go.
            m_chunkCasters.clear();
            if (underShadow)
                for (const ShadowCaster& c : m_casters)
                    if (underCaster(toLight, groundMin, sm.boundsMax, std::span(&c, 1))) m_chunkCasters.push_back(c);
            for (int row = 0; row < cells.rows; ++row) {
                std::vector<std::uint32_t>* runList = nullptr;
                int runFirst = 0;
                for (int column = 0; column <= cells.columns; ++column) {
                    std::vector<std::uint32_t>* list = nullptr;
                    if (column < cells.columns && seen(column, row)) {
                        const auto [lo, hi] = cellBox(column, row, sm.groundLow);
                        list = underShadow && underCaster(toLight, lo, hi, m_chunkCasters) ? &m_shadowIndices
                                                                                           : &m_sunIndices;
                    }
                    if (list == runList) continue;
                    if (runList != nullptr)
                        meshes::appendChunkCells(field, sub, runFirst, row, column - runFirst, *runList);
                    runList = list;
                    runFirst = column;
                }
            }
        }
        // A skirt only hides the crack that opens where the chunk across its edge is drawn at
        // another level of detail, or not at all; and only under cells in view.
        const auto chunk = static_cast<int>(sub / levels);
        std::vector<std::uint32_t>& skirts = underShadow ? m_shadowIndices : m_sunIndices;
        for (const meshes::ChunkEdge edge :
             {meshes::ChunkEdge::NearZ, meshes::ChunkEdge::FarZ, meshes::ChunkEdge::NearX, meshes::ChunkEdge::FarX}) {
            const int across = meshes::neighbourChunk(field, chunk, edge);
            if (across >= 0 && drawnLevels[static_cast<std::size_t>(across)] == static_cast<int>(sub % levels))
                continue;
            if (skirtFacesAway(edge, sm, eye)) continue;
            const bool alongX = edge == meshes::ChunkEdge::NearZ || edge == meshes::ChunkEdge::FarZ;
            const int walls = alongX ? cells.columns : cells.rows;
            if (whole) {
                meshes::appendChunkSkirt(field, sub, edge, 0, walls, skirts);
                continue;
            }
            const int line = edge == meshes::ChunkEdge::FarZ   ? cells.rows - 1
                             : edge == meshes::ChunkEdge::FarX ? cells.columns - 1
                                                               : 0;
            for (int i = 0; i < walls; ++i)
                if (alongX ? seen(i, line) : seen(line, i)) meshes::appendChunkSkirt(field, sub, edge, i, 1, skirts);
        }
    }
    const auto shadowed = static_cast<GLsizei>(m_shadowIndices.size());
    m_shadowIndices.insert(m_shadowIndices.end(), m_sunIndices.begin(), m_sunIndices.end());
    m_gl.BindBuffer(GL_COPY_WRITE_BUFFER, m_chunkIbo);
    // Fresh storage each time, so the upload never waits for a frame still drawing from the old.
    m_gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(m_shadowIndices.size() * sizeof(std::uint32_t)),
                    m_shadowIndices.data(), GL_STREAM_DRAW);
    return {shadowed, static_cast<GLsizei>(m_sunIndices.size())};
}

}  // namespace furrow
