#include "engine/render/gl_backend.hpp"

#include <algorithm>

#include "engine/render/draw_culling.hpp"

namespace furrow {

void GlRenderBackend::drawMeshes(const SceneDrawList& scene, const Mat4& viewProj, const Mat4& shadowMatrix,
                                 bool shadows) {
    const Environment& env = scene.environment;
    const Vec3 eye = scene.camera.position;
    const auto planes = frustumPlanes(viewProj);
    m_order.clear();
    m_transparent.clear();
    for (std::size_t i = 0; i < scene.draws.size(); ++i) {
        const MeshDraw& d = scene.draws[i];
        if (!drawable(d)) continue;
        const Sphere s = worldSphere(d);
        if (!visible(planes, s)) continue;
        if (d.color.a < 0.999f)
            m_transparent.emplace_back(distance(s.centre, eye), i);
        else
            m_order.push_back(i);
    }
    m_instances.clear();
    m_batches.clear();
    m_chunks.clear();
    makeBatches(scene, m_order, true);
    const std::size_t opaqueBatches = m_batches.size();
    // Blended draws go back to front, one by one.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    m_order.clear();
    for (const auto& t : m_transparent) m_order.push_back(t.second);
    makeBatches(scene, m_order, false);
    if (m_batches.empty()) return;
    uploadInstances(m_instanceVbo);

    m_gl.UseProgram(m_lit.id);
    m_gl.UniformMatrix4fv(m_lit.at("u_viewProj"), 1, GL_FALSE, viewProj.data());
    m_gl.UniformMatrix4fv(m_lit.at("u_shadowMatrix"), 1, GL_FALSE, shadowMatrix.data());
    const Vec3 toSun = -env.sunDirection;
    m_gl.Uniform3f(m_lit.at("u_toSun"), toSun.x, toSun.y, toSun.z);
    m_gl.Uniform3f(m_lit.at("u_sunColor"), env.sunColor.r, env.sunColor.g, env.sunColor.b);
    m_gl.Uniform3f(m_lit.at("u_ambientSky"), env.ambient.r, env.ambient.g, env.ambient.b);
    m_gl.Uniform3f(m_lit.at("u_ambientGround"), env.ground.r, env.ground.g, env.ground.b);
    m_gl.Uniform3f(m_lit.at("u_fogColor"), env.horizon.r, env.horizon.g, env.horizon.b);
    m_gl.Uniform2f(m_lit.at("u_fog"), env.fogStart, env.fogEnd);
    m_gl.Uniform3f(m_lit.at("u_cameraPos"), eye.x, eye.y, eye.z);
    m_gl.Uniform1f(m_lit.at("u_shadowTexel"), shadows ? 1.0f / static_cast<float>(m_shadowSize) : 0.0f);
    m_gl.ActiveTexture(GL_TEXTURE2);
    m_gl.BindTexture(GL_TEXTURE_2D, m_shadowMap);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Enable(GL_CULL_FACE);
    m_gl.CullFace(GL_BACK);
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);

    GLuint boundTexture = 0;
    GLuint boundSecond = 0;
    std::array<float, 2> secondScale{0, 0};
    bool mirrored = false;
    bool second = false;
    m_gl.FrontFace(GL_CW);
    m_gl.Uniform1f(m_lit.at("u_useSecond"), 0.0f);
    for (std::size_t b = 0; b < m_batches.size(); ++b) {
        if (b == opaqueBatches) {
            m_gl.Enable(GL_BLEND);
            m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            m_gl.DepthMask(GL_FALSE);
        }
        const MeshDraw& d = *m_batches[b].draw;
        const bool flip = d.model.det3() < 0.0f;
        if (flip != mirrored) {
            m_gl.FrontFace(flip ? GL_CCW : GL_CW);
            mirrored = flip;
        }
        const GLuint tex = texture(d.texture);
        if (tex != boundTexture) {
            m_gl.ActiveTexture(GL_TEXTURE0);
            m_gl.BindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        const bool wantSecond = d.secondScale[0] != 0.0f;
        if (wantSecond) {
            const GLuint secondTex = texture(d.secondTexture);
            if (secondTex != boundSecond) {
                m_gl.ActiveTexture(GL_TEXTURE1);
                m_gl.BindTexture(GL_TEXTURE_2D, secondTex);
                boundSecond = secondTex;
            }
            if (d.secondScale != secondScale) {
                m_gl.Uniform2f(m_lit.at("u_secondScale"), d.secondScale[0], d.secondScale[1]);
                secondScale = d.secondScale;
            }
        }
        if (wantSecond != second) {
            m_gl.Uniform1f(m_lit.at("u_useSecond"), wantSecond ? 1.0f : 0.0f);
            second = wantSecond;
        }
        drawBatch(m_batches[b], m_instanceVbo);
    }
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);
    m_gl.FrontFace(GL_CW);
}

}  // namespace furrow
