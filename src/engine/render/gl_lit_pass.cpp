/*
 * Culls a scene's draws, groups them into instanced batches and draws those with the lit and water
 * programs. prepareMeshes has to run first: it fills m_batches with the opaque draws ahead of the
 * blended ones, uploads the instances and sets the uniforms that hold for the whole view. It
 * returns the index where the blended batches begin, so drawMeshes can take the range before it
 * and the range after it in separate calls. The batches, the instance buffer and the programs'
 * uniforms carry the state from one to the other.
 */
#include "engine/render/gl_backend.hpp"

#include <algorithm>
#include <array>

#include "engine/render/draw_culling.hpp"

namespace furrow {

std::size_t GlRenderBackend::prepareMeshes(const SceneDrawList& scene, const Mat4& viewProj) {
    const Environment& env = scene.environment;
    const Vec3 eye = scene.camera.position;
    const auto planes = frustumPlanes(viewProj);
    m_order.clear();
    m_transparent.clear();
    // Resized but not cleared: a draw culled below keeps a stale distance, which does no harm
    // because its index does not enter m_order.
    m_distances.resize(scene.draws.size());
    for (GroundLevels& g : m_groundLevels) std::fill(g.level.begin(), g.level.end(), std::int8_t{-1});
    for (std::size_t i = 0; i < scene.draws.size(); ++i) {
        const MeshDraw& d = scene.draws[i];
        if (!drawable(d)) continue;
        const Sphere s = worldSphere(d);
        if (!visible(planes, s)) continue;
        m_distances[i] = distance(s.centre, eye);
        if (d.mesh->mesh.heightField()) noteGroundLevels(d);
        // Alpha of 0.999 or more counts as opaque, so 0.9995 still writes depth while 0.99 is
        // sorted and blended.
        if (d.color.a < 0.999f)
            m_transparent.emplace_back(m_distances[i], i);
        else
            m_order.push_back(i);
    }
    m_instances.clear();
    m_batches.clear();
    m_chunks.clear();
    makeBatches(scene, m_order, {.sort = true, .nearFirst = true});
    const std::size_t opaqueBatches = m_batches.size();
    // Blended draws go back to front.
    std::sort(m_transparent.begin(), m_transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    m_order.clear();
    for (const auto& t : m_transparent) m_order.push_back(t.second);
    // Unsorted, because grouping by mesh or texture would undo the back-to-front order that
    // blending depends on.
    makeBatches(scene, m_order, {.sort = false});
    if (m_batches.empty()) return 0;
    uploadInstances(m_instanceVbo);

    // The light's clip space onto the map: texture coordinates and depth in 0..1.
    const Mat4 toShadowMap = Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scale({0.5f, 0.5f, 0.5f}) * m_lightViewProj;
    // sunDirection runs from the sun to the land; the shaders take the cosine against the opposite
    // vector.
    const Vec3 toSun = -env.sunDirection;
    // The water's program takes the same light, the sky's colour and no shadow map; a uniform
    // a program lacks is at -1, which GL ignores.
    const std::array<const Program*, 5> programs{&m_lit[0][0], &m_lit[0][1], &m_lit[1][0], &m_lit[1][1], &m_water};
    for (const Program* p : programs) {
        m_gl.UseProgram(p->id);
        m_gl.UniformMatrix4fv(p->at("u_viewProj"), 1, GL_FALSE, viewProj.data());
        m_gl.UniformMatrix4fv(p->at("u_shadowMatrix"), 1, GL_FALSE, toShadowMap.data());
        m_gl.Uniform3f(p->at("u_toSun"), toSun.x, toSun.y, toSun.z);
        m_gl.Uniform3f(p->at("u_sunColor"), env.sunColor.r, env.sunColor.g, env.sunColor.b);
        m_gl.Uniform3f(p->at("u_ambientSky"), env.ambient.r, env.ambient.g, env.ambient.b);
        m_gl.Uniform3f(p->at("u_ambientGround"), env.ground.r, env.ground.g, env.ground.b);
        m_gl.Uniform3f(p->at("u_fogColor"), env.horizon.r, env.horizon.g, env.horizon.b);
        m_gl.Uniform3f(p->at("u_sky"), env.sky.r, env.sky.g, env.sky.b);
        m_gl.Uniform2f(p->at("u_fog"), env.fogStart, env.fogEnd);
        m_gl.Uniform3f(p->at("u_cameraPos"), eye.x, eye.y, eye.z);
    }
    return opaqueBatches;
}

// Draws the batches in [first, last). The draws they point to must still exist, and an empty range
// leaves the GL state untouched.
void GlRenderBackend::drawMeshes(std::size_t first, std::size_t last, bool blended) {
    if (first >= last) return;
    m_gl.ActiveTexture(GL_TEXTURE2);
    m_gl.BindTexture(GL_TEXTURE_2D, m_shadowMap);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Enable(GL_CULL_FACE);
    m_gl.CullFace(GL_BACK);
    if (blended) {
        m_gl.Enable(GL_BLEND);
        // Alpha has its own factors so that a target of alpha 1 stays at 1: a source of 0.5 gives
        // 0.5 + 1 * 0.5, where GL_SRC_ALPHA would give 0.75.
        m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        m_gl.DepthMask(GL_FALSE);
    } else {
        m_gl.Disable(GL_BLEND);
        m_gl.DepthMask(GL_TRUE);
    }

    GLuint boundTexture = 0;
    GLuint boundSecond = 0;
    std::array<float, 2> secondScale{0, 0};
    bool mirrored = false;
    const Program* program = nullptr;
    // A software rasteriser runs every branch of a shader, so what no shadow reaches is drawn
    // by the programs without the shadow map.
    const bool anyShadow = !m_casters.empty();
    const auto use = [&](const MeshDraw& d, bool twoLayers, bool shadowed) {
        const Program* wanted = d.mesh->mesh.water ? &m_water : &m_lit[twoLayers][shadowed];
        if (wanted != program) {
            m_gl.UseProgram(wanted->id);
            program = wanted;
            // Uniforms belong to a program, so a scale sent to the previous one says nothing about
            // this one; forgetting it makes the next non-zero scale go out again.
            secondScale = {0, 0};
        }
        if (twoLayers && wanted != &m_water && d.secondScale != secondScale) {
            m_gl.Uniform2f(program->at("u_secondScale"), d.secondScale[0], d.secondScale[1]);
            secondScale = d.secondScale;
        }
    };
    m_gl.FrontFace(GL_CW);
    for (std::size_t b = first; b < last; ++b) {
        const Batch& batch = m_batches[b];
        const MeshDraw& d = *batch.draw;
        const bool twoLayers = drawsTwoLayers(d);
        // A negative determinant means the model mirrors the mesh, which reverses its winding;
        // without the switch, culling would remove the outer faces.
        const bool flip = d.model.det3() < 0.0f;
        if (flip != mirrored) {
            m_gl.FrontFace(flip ? GL_CCW : GL_CW);
            mirrored = flip;
        }
        // Looked up before the unit is selected, as an upload in there changes the active texture
        // unit.
        const GLuint tex = texture(d.texture);
        if (tex != boundTexture) {
            m_gl.ActiveTexture(GL_TEXTURE0);
            m_gl.BindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        if (twoLayers) {
            const GLuint secondTex = texture(d.secondTexture);
            if (secondTex != boundSecond) {
                m_gl.ActiveTexture(GL_TEXTURE1);
                m_gl.BindTexture(GL_TEXTURE_2D, secondTex);
                boundSecond = secondTex;
            }
        }
        // Only a height field drawn once is split into shadowed and sunlit parts; other batches go
        // whole through one program.
        if (!d.mesh->mesh.heightField() || batch.count > 1) {
            use(d, twoLayers, anyShadow);
            drawBatch(batch, m_instanceVbo);
            continue;
        }
        const GpuMesh& g = bindBatch(batch, m_instanceVbo);
        const auto [shadowed, sunlit] = gatherGround(batch);
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_chunkIbo);
        GLsizei at = 0;
        // m_chunkIbo holds the shadowed indices first and the sunlit ones after them: with 900
        // shadowed, the second draw starts at byte 900 * 4 = 3600.
        for (const auto& [count, shadow] : {std::pair{shadowed, true}, std::pair{sunlit, false}}) {
            if (count == 0) continue;
            use(d, twoLayers, shadow);
            m_gl.DrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(at) * sizeof(std::uint32_t)),
                                       1);
            at += count;
            ++m_drawCalls;
            m_triangles += count / 3;
        }
        m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);  // the mesh's own, kept in its vertex array
    }
    m_gl.Disable(GL_BLEND);
    // Clearing the depth buffer obeys the depth mask, so it must not stay off after a blended
    // range.
    m_gl.DepthMask(GL_TRUE);
    m_gl.FrontFace(GL_CW);
}

}  // namespace furrow
