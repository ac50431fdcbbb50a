#include "engine/render/gl_backend.hpp"

#include <cmath>

namespace furrow {

void GlRenderBackend::drawSky(const SceneDrawList& scene, float aspect) {
    const Environment& env = scene.environment;
    const CameraView& cam = scene.camera;
    const Vec3 f = cam.rotation * Vec3::forward(), r = cam.rotation * Vec3::right(), u = cam.rotation * Vec3::up();
    const float tanY = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
    const Vec3 toSun = -env.sunDirection;
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);  // on the far plane: where the cleared depth is left
    m_gl.DepthMask(GL_FALSE);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Disable(GL_BLEND);
    m_gl.UseProgram(m_sky.id);
    m_gl.Uniform3f(m_sky.at("u_forward"), f.x, f.y, f.z);
    m_gl.Uniform3f(m_sky.at("u_right"), r.x, r.y, r.z);
    m_gl.Uniform3f(m_sky.at("u_up"), u.x, u.y, u.z);
    m_gl.Uniform2f(m_sky.at("u_tanHalf"), tanY * aspect, tanY);
    m_gl.Uniform3f(m_sky.at("u_toSun"), toSun.x, toSun.y, toSun.z);
    m_gl.Uniform3f(m_sky.at("u_sky"), env.sky.r, env.sky.g, env.sky.b);
    m_gl.Uniform3f(m_sky.at("u_horizon"), env.horizon.r, env.horizon.g, env.horizon.b);
    m_gl.Uniform3f(m_sky.at("u_sunColor"), env.sunColor.r, env.sunColor.g, env.sunColor.b);
    m_gl.BindVertexArray(m_emptyVao);
    m_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++m_drawCalls;
}

}  // namespace furrow
