#include "engine/render/gl_backend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_culling.hpp"

namespace furrow {

namespace {

// How far the light's box reaches along the light: no shadow is cast further.
constexpr float kShadowDepth = 400.0f;

}  // namespace

Mat4 cameraViewProjection(const CameraView& camera, float aspect) {
    return Mat4::perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane) *
           Mat4::view(camera.position, camera.rotation);
}

Mat4 shadowViewProjection(const CameraView& camera, Vec3 sunDirection, float radius, int mapSize) {
    const Vec3 forward = camera.rotation * Vec3::forward();
    const Vec3 flat = normalize(Vec3{forward.x, 0, forward.z});
    const Vec3 centre = camera.position + flat * (radius * 0.6f);
    const Quat lightRotation =
        Quat::lookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    const float depth = kShadowDepth;
    Mat4 view = Mat4::view({}, lightRotation);
    // Move the box in whole texels so that edges do not crawl as the camera moves.
    const Vec3 lc = view.transformPoint(centre);
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    const Vec3 snapped{std::round(lc.x / texel) * texel, std::round(lc.y / texel) * texel, lc.z};
    return Mat4::orthographic(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                              snapped.z - depth * 0.5f, snapped.z + depth * 0.5f) *
           view;
}

// Shadow map: a depth texture compared in the sampler. A driver without it draws unshadowed.
// Sixteen bits resolve its 400 m of depth to under a centimetre.
void GlRenderBackend::createShadowMap() {
    m_gl.GenTextures(1, &m_shadowMap);
    m_gl.BindTexture(GL_TEXTURE_2D, m_shadowMap);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, m_shadowSize, m_shadowSize, 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_SHORT, nullptr);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    m_gl.GenFramebuffers(1, &m_shadowFbo);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    m_gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    const GLenum none = GL_NONE;
    m_gl.DrawBuffers(1, &none);
    m_gl.ReadBuffer(GL_NONE);
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        m_gl.DeleteFramebuffers(1, &m_shadowFbo);
        m_shadowFbo = 0;
    }
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::drawShadowPass(const SceneDrawList& scene, const Mat4& lightViewProj, const Mat4& viewProj) {
    const auto planes = frustumPlanes(lightViewProj);
    const auto view = frustumPlanes(viewProj);
    const Vec3 travel = scene.environment.sunDirection * kShadowDepth;
    // A caster's depth reaches the lit shader's filter a texel round it; two are allowed.
    const float mapWidth = 2.0f / length(Vec3{lightViewProj.at(0, 0), lightViewProj.at(0, 1), lightViewProj.at(0, 2)});
    const float filterReach = 2.0f * mapWidth / static_cast<float>(m_shadowSize);
    m_order.clear();
    for (std::size_t i = 0; i < scene.draws.size(); ++i) {
        const MeshDraw& d = scene.draws[i];
        // Height fields only receive: the ground casting onto itself is mostly acne.
        if (!drawable(d) || d.color.a < 0.5f || d.mesh->mesh.heightField()) continue;
        Sphere s = worldSphere(d);
        if (!visible(planes, s)) continue;
        s.radius += filterReach;
        if (shadowReachesView(view, s, travel)) m_order.push_back(i);
    }
    m_instances.clear();
    m_batches.clear();
    m_chunks.clear();
    // A closed solid's nearest surface faces the light: its back faces are culled, half its
    // triangles, and change the map only where their slope offset put them in front at an edge.
    // The other meshes' faces are not culled.
    const auto open = std::stable_partition(m_order.begin(), m_order.end(),
                                            [&](std::size_t i) { return scene.draws[i].mesh->mesh.closed; });
    m_openCasters.assign(open, m_order.end());
    m_order.erase(open, m_order.end());
    makeBatches(scene, m_order, {.sort = true});
    const std::size_t culled = m_batches.size();
    makeBatches(scene, m_openCasters, {.sort = true, .winding = false});
    m_order.insert(m_order.end(), m_openCasters.begin(), m_openCasters.end());
    // Two texels round each caster's box: the lit shader's filter reaches one.
    const float margin = 4.0f / static_cast<float>(m_shadowSize);
    for (const std::size_t i : m_order) {
        const MeshDraw& d = scene.draws[i];
        const SubMesh& sm = d.mesh->mesh.subMeshes[d.subMesh];
        m_casters.push_back(lightRectangle(lightViewProj * d.model, sm.boundsMin, sm.boundsMax, margin));
    }
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    m_gl.Viewport(0, 0, m_shadowSize, m_shadowSize);
    m_gl.DepthMask(GL_TRUE);
    m_gl.Clear(GL_DEPTH_BUFFER_BIT);
    if (m_batches.empty()) return;
    uploadInstances(m_shadowInstanceVbo);
    // The border texels stay clear: the lit shader's lookups outside the map land on them.
    m_gl.Enable(GL_SCISSOR_TEST);
    m_gl.Scissor(1, 1, m_shadowSize - 2, m_shadowSize - 2);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Disable(GL_BLEND);
    m_gl.Enable(GL_POLYGON_OFFSET_FILL);
    m_gl.PolygonOffset(2.0f, 4.0f);
    m_gl.UseProgram(m_depth.id);
    m_gl.UniformMatrix4fv(m_depth.at("u_viewProj"), 1, GL_FALSE, lightViewProj.data());
    m_gl.Enable(GL_CULL_FACE);
    m_gl.CullFace(GL_BACK);
    for (std::size_t b = 0; b < m_batches.size(); ++b) {
        if (b == culled) m_gl.Disable(GL_CULL_FACE);
        m_gl.FrontFace(m_batches[b].draw->model.det3() < 0.0f ? GL_CCW : GL_CW);
        drawBatch(m_batches[b], m_shadowInstanceVbo);
    }
    m_gl.Disable(GL_CULL_FACE);
    m_gl.FrontFace(GL_CW);
    m_gl.Disable(GL_POLYGON_OFFSET_FILL);
    m_gl.Disable(GL_SCISSOR_TEST);
}

}  // namespace furrow
