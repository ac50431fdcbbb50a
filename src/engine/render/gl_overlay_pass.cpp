/*
 * Draws 2D quads over the picture in as few texture changes as their overlaps allow.
 * createOverlayQuads records the vertex layout once and must run before drawOverlay, which
 * resolves textures, sorts the quads into runs, fills one vertex buffer run by run and issues a
 * draw for each run. The index buffer holds the same pattern for whatever quads come, so it is
 * rebuilt only when it has to grow.
 */
#include "engine/render/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/overlay_runs.hpp"

namespace furrow {

namespace {

// Uploaded byte for byte: the offsets 0, 8, 16 and 20 in createOverlayQuads must follow any change
// here.
struct QuadVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
    std::uint8_t coverage;  // 1: the texture is coverage, drawn as white
    std::uint8_t pad[3];
};
static_assert(sizeof(QuadVertex) == 24);

// Clamps first, so 1.2 gives 255 instead of wrapping round, and rounds to the nearest: 0.5 becomes
// 127.5 and then 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void GlRenderBackend::createOverlayQuads() {
    m_gl.GenVertexArrays(1, &m_quadVao);
    m_gl.GenBuffers(1, &m_quadVbo);
    m_gl.GenBuffers(1, &m_quadIbo);
    m_gl.BindVertexArray(m_quadVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    // The vertex array remembers this binding, so drawOverlay reaches the index buffer by binding
    // m_quadVao alone.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
    m_gl.EnableVertexAttribArray(0);
    m_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
    m_gl.EnableVertexAttribArray(1);
    m_gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
    m_gl.EnableVertexAttribArray(2);
    m_gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
    m_gl.EnableVertexAttribArray(3);
    // Not normalised, unlike the colour: a byte of 1 must reach the shader as 1.0, not 1/255.
    m_gl.VertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(20));
    m_gl.BindVertexArray(0);
}

void GlRenderBackend::drawOverlay(const QuadList& quads, int width, int height) {
    if (quads.empty()) return;
    // A draw for each run of one texture (the shader samples only that one); quads that overlap
    // nothing between them share a run.
    m_quadTextures.clear();
    m_quadCoverage.clear();
    for (const Quad2D& q : quads) {
        // The fields are copied out at once because a later call may grow the texture table and
        // move the entry. Uploads also happen here, ahead of the draws.
        const GpuTexture& tex = gpuTexture(q.texture);
        m_quadTextures.push_back(tex.id);
        m_quadCoverage.push_back(tex.coverage ? 1 : 0);
    }
    overlayRuns(quads, m_quadTextures, m_quadRuns, m_runTextures);
    m_overlayBatches.clear();
    for (const std::uint32_t texture : m_runTextures) m_overlayBatches.push_back({0, 0, texture});
    for (const std::uint32_t run : m_quadRuns) ++m_overlayBatches[run].count;
    // A counting sort: counts become starting places. Quads in runs 0, 1, 0 give counts 2 and 1
    // and starts 0 and 2.
    for (std::size_t r = 1; r < m_overlayBatches.size(); ++r)
        m_overlayBatches[r].first = m_overlayBatches[r - 1].first + m_overlayBatches[r - 1].count;
    m_quadScratch.resize(quads.size() * 4 * sizeof(QuadVertex));
    auto* vertices = reinterpret_cast<QuadVertex*>(m_quadScratch.data());
    m_runFill.assign(m_overlayBatches.size(), 0);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        const std::uint32_t run = m_quadRuns[i];
        // The next free slot of the quad's run, so quads keep their order within it. In runs 0, 1,
        // 0 the third quad takes slot 1, vertices 4 to 7.
        QuadVertex* v = vertices + 4 * (m_overlayBatches[run].first + m_runFill[run]++);
        const std::uint8_t c[4] = {toByte(q.color.r), toByte(q.color.g), toByte(q.color.b), toByte(q.color.a)};
        for (std::size_t k = 0; k < 4; ++k)
            v[k] = {q.corners[k].x,           q.corners[k].y,    q.uvs[k].x, q.uvs[k].y,
                    {c[0], c[1], c[2], c[3]}, m_quadCoverage[i], {0, 0, 0}};
    }
    m_gl.BindVertexArray(m_quadVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadScratch.size()), m_quadScratch.data(),
                    GL_STREAM_DRAW);
    if (quads.size() > m_quadCapacity) {
        // At least doubles, so a slowly growing overlay seldom rebuilds: from 100, a list of 101
        // gives 200 and one of 250 gives 250.
        m_quadCapacity = std::max<std::size_t>(quads.size(), m_quadCapacity * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(m_quadCapacity * 6);
        for (std::uint32_t i = 0; i < m_quadCapacity; ++i) {
            const std::uint32_t b = i * 4;
            // Two triangles share the diagonal from corner 0 to corner 2, so the corners must go
            // round the quad in order.
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                        idx.data(), GL_STATIC_DRAW);
    }
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.DepthMask(GL_FALSE);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.UseProgram(m_quad.id);
    // The shader divides by both, so neither may be zero.
    m_gl.Uniform2f(m_quad.at("u_screen"), static_cast<float>(width), static_cast<float>(height));
    m_gl.ActiveTexture(GL_TEXTURE0);
    for (const OverlayBatch& b : m_overlayBatches) {
        m_gl.BindTexture(GL_TEXTURE_2D, b.texture);
        m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(b.first * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
    m_gl.BindVertexArray(0);
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);
}

}  // namespace furrow
