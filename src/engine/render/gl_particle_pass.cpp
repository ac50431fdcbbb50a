/*
 * Draws a scene's particles as camera-facing puffs in one instanced call. They are tested against
 * the depth already there but write none, so the opaque meshes must be drawn first to hide them,
 * and puffs blend in the order the scene lists them.
 */
#include "engine/render/gl_backend.hpp"

#include <algorithm>

namespace furrow {

void GlRenderBackend::drawParticles(const SceneDrawList& scene, const Mat4& viewProj) {
    const std::span<const ParticleSprite> sprites = scene.particles;
    if (sprites.empty()) return;
    const Environment& env = scene.environment;
    const CameraView& cam = scene.camera;
    // The camera's own axes in the world; the vertex shader spreads each puff's corners along
    // them.
    const Vec3 right = cam.rotation * Vec3::right(), up = cam.rotation * Vec3::up();
    // Lit as a cloud is: the sky's light and some of the sun's, which a puff scatters all round.
    const float sun = 0.35f + 0.4f * std::max(-env.sunDirection.y, 0.0f);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.DepthMask(GL_FALSE);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.UseProgram(m_particles.id);
    m_gl.UniformMatrix4fv(m_particles.at("u_viewProj"), 1, GL_FALSE, viewProj.data());
    m_gl.Uniform3f(m_particles.at("u_right"), right.x, right.y, right.z);
    m_gl.Uniform3f(m_particles.at("u_up"), up.x, up.y, up.z);
    m_gl.Uniform3f(m_particles.at("u_cameraPos"), cam.position.x, cam.position.y, cam.position.z);
    m_gl.Uniform2f(m_particles.at("u_fog"), env.fogStart, env.fogEnd);
    m_gl.Uniform3f(m_particles.at("u_light"), env.ambient.r + env.sunColor.r * sun,
                   env.ambient.g + env.sunColor.g * sun, env.ambient.b + env.sunColor.b * sun);
    m_gl.Uniform3f(m_particles.at("u_fogColor"), env.horizon.r, env.horizon.g, env.horizon.b);
    m_gl.BindVertexArray(m_particleVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Sent as raw bytes, so ParticleSprite's layout must match the attributes recorded in
    // m_particleVao.
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size_bytes()), sprites.data(), GL_STREAM_DRAW);
    m_gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 8, static_cast<GLsizei>(sprites.size()));
    m_gl.BindVertexArray(0);
    ++m_drawCalls;
    // A strip of eight corners makes six triangles.
    m_triangles += static_cast<long>(sprites.size()) * 6;
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);
}

}  // namespace furrow
