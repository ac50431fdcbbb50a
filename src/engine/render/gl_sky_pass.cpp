#include "engine/render/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/sky_band.hpp"

namespace furrow {

namespace {

// The box of the one upright height field the scene draws; none when there are more or it is
// turned, as its box would then hold more than land.
std::optional<LandBox> landBox(const SceneDrawList& scene) {
    const MeshDraw* field = nullptr;
    for (const MeshDraw& d : scene.draws) {
        if (d.mesh == nullptr || !d.mesh->mesh.heightField()) continue;
        if (field == nullptr)
            field = &d;
        else if (d.mesh != field->mesh || d.model.m != field->model.m)
            return std::nullopt;
    }
    if (field == nullptr) return std::nullopt;
    const Mat4& m = field->model;
    for (const auto& [row, col] : {std::pair{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}})
        if (std::abs(m.at(row, col)) > 1e-6f) return std::nullopt;
    const Vec3 a = m.transformPoint(field->mesh->mesh.boundsMin), b = m.transformPoint(field->mesh->mesh.boundsMax);
    return LandBox{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                   {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

}  // namespace

// Only over the rows where the land can leave the sky showing: a pixel the depth test refuses
// still costs a software rasteriser.
void GlRenderBackend::drawSky(const SceneDrawList& scene, float aspect, int width, int height) {
    const Environment& env = scene.environment;
    const CameraView& cam = scene.camera;
    const std::optional<LandBox> land = landBox(scene);
    const int bottom = land ? skyBandBottom(cam, width, height, *land) : 0;
    if (bottom >= height) return;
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
    m_gl.Enable(GL_SCISSOR_TEST);
    m_gl.Scissor(0, bottom, width, height - bottom);
    m_gl.DrawArrays(GL_TRIANGLES, 0, 3);
    m_gl.Disable(GL_SCISSOR_TEST);
    ++m_drawCalls;
}

}  // namespace furrow
