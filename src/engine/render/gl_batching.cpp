#include "engine/render/gl_backend.hpp"

#include <algorithm>

namespace furrow {

namespace {

// Chunks of one height field drawn alike go as one draw of their indices gathered: every draw
// costs a software rasteriser more than the triangles in it.
bool sameGround(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.mesh->mesh.heightField() && a.model.m == b.model.m && a.color == b.color &&
           a.texture == b.texture && a.secondTexture == b.secondTexture && a.secondScale == b.secondScale &&
           a.textureTransform == b.textureTransform;
}

// Draws that can share one instanced call.
bool sameBatch(const MeshDraw& a, const MeshDraw& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.texture == b.texture && a.secondTexture == b.secondTexture &&
           a.secondScale == b.secondScale && (a.model.det3() < 0.0f) == (b.model.det3() < 0.0f);
}

// Textures first: each change of them costs a software rasteriser a copy of its shading state.
bool batchOrder(const MeshDraw& a, const MeshDraw& b) {
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.secondTexture != b.secondTexture) return a.secondTexture < b.secondTexture;
    if (a.secondScale != b.secondScale) return a.secondScale < b.secondScale;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    return (a.model.det3() < 0.0f) < (b.model.det3() < 0.0f);
}

}  // namespace

void GlRenderBackend::makeBatches(const SceneDrawList& scene, std::vector<std::size_t>& order, bool sortForBatching) {
    if (sortForBatching)
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return batchOrder(scene.draws[a], scene.draws[b]); });
    for (const std::size_t i : order) {
        const MeshDraw& d = scene.draws[i];
        Instance inst;
        inst.model = d.model.m;
        inst.normal = d.model.normalMatrix();
        inst.color = {d.color.r, d.color.g, d.color.b, d.color.a};
        inst.textureTransform = d.textureTransform;
        if (!m_batches.empty() && sortForBatching && m_batches.back().count == 1 &&
            sameGround(*m_batches.back().draw, d)) {
            Batch& b = m_batches.back();
            if (b.chunks == 1) {
                b.chunkFirst = m_chunks.size();
                m_chunks.push_back(b.draw->subMesh);
            }
            m_chunks.push_back(d.subMesh);
            ++b.chunks;
            continue;
        }
        if (!m_batches.empty() && sortForBatching && m_batches.back().chunks == 1 &&
            sameBatch(*m_batches.back().draw, d))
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

void GlRenderBackend::drawBatch(const Batch& batch, GLuint instanceBuffer) {
    const MeshDraw& d = *batch.draw;
    const GpuMesh* g = mesh(d.mesh);
    m_gl.BindVertexArray(g->vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = batch.first * sizeof(Instance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint k = 0; k < 4; ++k)
        m_gl.VertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + k * 16));
    for (GLuint k = 0; k < 3; ++k)
        m_gl.VertexAttribPointer(8 + k, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + k * 12));
    m_gl.VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    m_gl.VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, textureTransform)));
    if (batch.chunks > 1) {
        const GLsizei count = gatherChunks(batch, *g);
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_chunkIbo);
        m_gl.DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);  // the mesh's own, kept in its vertex array
        ++m_drawCalls;
        m_triangles += count / 3;
        return;
    }
    const SubMesh& sm = d.mesh->mesh.subMeshes[d.subMesh];
    m_gl.DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(sm.first) * sizeof(std::uint32_t)),
                               static_cast<GLsizei>(batch.count));
    ++m_drawCalls;
    m_triangles += static_cast<long>(sm.count / 3) * static_cast<long>(batch.count);
}

GLsizei GlRenderBackend::gatherChunks(const Batch& batch, const GpuMesh& g) {
    const std::vector<SubMesh>& subMeshes = batch.draw->mesh->mesh.subMeshes;
    std::size_t total = 0;
    for (std::size_t k = 0; k < batch.chunks; ++k) total += subMeshes[m_chunks[batch.chunkFirst + k]].count;
    constexpr auto kIndex = static_cast<GLsizeiptr>(sizeof(std::uint32_t));
    m_gl.BindBuffer(GL_COPY_WRITE_BUFFER, m_chunkIbo);
    // Fresh storage each time, so the copy never waits for a frame still drawing from the old.
    m_gl.BufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(total) * kIndex, nullptr, GL_STREAM_DRAW);
    m_gl.BindBuffer(GL_COPY_READ_BUFFER, g.ibo);
    GLintptr at = 0;
    for (std::size_t k = 0; k < batch.chunks; ++k) {
        const SubMesh& sm = subMeshes[m_chunks[batch.chunkFirst + k]];
        m_gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(sm.first) * kIndex, at,
                               static_cast<GLsizeiptr>(sm.count) * kIndex);
        at += static_cast<GLintptr>(sm.count) * kIndex;
    }
    return static_cast<GLsizei>(total);
}

}  // namespace furrow
