/*
 * Builds the GL programs, buffers and vertex arrays once, then turns each frame's draw list into a
 * fixed run of passes: shadow map, opaque meshes, sky, blended meshes, particles and overlay. The
 * passes hand results on through members, so their order matters: the shadow pass comes before the
 * meshes that read its map, and the batches are prepared before they are drawn. A scene scaled
 * down goes to an offscreen target first and is stretched over the window before the overlay.
 * Reading a frame back uses the size that the last draw recorded.
 */
#include "engine/render/gl_backend.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/window.hpp"

namespace furrow {

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
// A frame the driver has not finished after this long is not waited for any longer.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;

}  // namespace

// Only stores references, so the window and the assets must outlive the backend. No GL object
// exists until init runs.
GlRenderBackend::GlRenderBackend(Window& window, RenderAssets& assets)
    : m_window(window), m_gl(window.gl()), m_textures(assets.textures), m_meshLibrary(assets.meshes) {}

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Window& window, RenderAssets& assets, std::string& error) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend(window, assets));
    // On failure the unique_ptr destroys the half-built backend, and the destructor frees whatever
    // programs were already linked.
    if (!b->init(error)) return nullptr;
    return b;
}

// Needs the GL context still current, since every name is released through m_gl.
GlRenderBackend::~GlRenderBackend() {
    for (auto& [entry, m] : m_meshes) {
        m_gl.DeleteVertexArrays(1, &m.vao);
        m_gl.DeleteBuffers(1, &m.vbo);
        m_gl.DeleteBuffers(1, &m.ibo);
    }
    for (GpuTexture& t : m_gpuTextures)
        if (t.id != 0) m_gl.DeleteTextures(1, &t.id);
    for (auto& layers : m_lit)
        for (Program& p : layers)
            if (p.id != 0) m_gl.DeleteProgram(p.id);
    for (Program* p : {&m_depth, &m_sky, &m_water, &m_particles, &m_quad})
        if (p->id != 0) m_gl.DeleteProgram(p->id);
    // GL ignores the name 0 in these calls, so they need no test even when init stopped before
    // creating the objects.
    m_gl.DeleteVertexArrays(1, &m_emptyVao);
    m_gl.DeleteVertexArrays(1, &m_particleVao);
    m_gl.DeleteBuffers(1, &m_particleVbo);
    m_gl.DeleteVertexArrays(1, &m_quadVao);
    m_gl.DeleteBuffers(1, &m_quadVbo);
    m_gl.DeleteBuffers(1, &m_quadIbo);
    m_gl.DeleteBuffers(1, &m_instanceVbo);
    m_gl.DeleteBuffers(1, &m_chunkIbo);
    m_gl.DeleteBuffers(1, &m_shadowInstanceVbo);
    if (m_shadowFbo != 0) m_gl.DeleteFramebuffers(1, &m_shadowFbo);
    if (m_sceneFbo != 0) m_gl.DeleteFramebuffers(1, &m_sceneFbo);
    if (m_sceneColor != 0) m_gl.DeleteRenderbuffers(1, &m_sceneColor);
    if (m_sceneDepth != 0) m_gl.DeleteRenderbuffers(1, &m_sceneDepth);
    if (m_previousFrame != nullptr) m_gl.DeleteSync(m_previousFrame);
    if (m_shadowMap != 0) m_gl.DeleteTextures(1, &m_shadowMap);
}

// Fails only when a program does not build. A missing shadow map or anisotropic filter merely
// leaves its member at 0, and drawing goes on without it.
bool GlRenderBackend::init(std::string& error) {
    // GetString may return null, from which a std::string must not be built; that case becomes an
    // empty string.
    auto str = [&](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(m_gl.GetString(e));
        return std::string(s != nullptr ? s : "");
    };
    m_rendererName = str(GL_RENDERER);
#ifdef __EMSCRIPTEN__
    // The browser build enables no WebGL extension unasked (each costs the start time): the
    // anisotropic filtering below is the one drawing uses. A browser gives its own name as the
    // renderer's; the driver's is behind another.
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    emscripten_webgl_enable_extension(context, "EXT_texture_filter_anisotropic");
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    // The unmasked name is a valid query only once the extension is on; otherwise the GL_RENDERER
    // string stays. The software rasteriser test further down searches whichever name ends up
    // here.
    if (emscripten_webgl_enable_extension(context, "WEBGL_debug_renderer_info"))
        m_rendererName = str(kUnmaskedRenderer);
#endif
    m_version = str(GL_VERSION);
    const std::initializer_list<const char*> litUniforms = {
        "u_viewProj", "u_shadowMatrix", "u_secondScale",   "u_texture",  "u_second", "u_shadowMap", "u_toSun",
        "u_sunColor", "u_ambientSky",   "u_ambientGround", "u_fogColor", "u_fog",    "u_cameraPos", "u_shadowTexel"};
    for (const bool twoLayers : {false, true})
        for (const bool shadowed : {false, true}) {
            // Each of the four variants gets its own defines: [1][0] has both TWO_LAYERS and
            // SUNLIT, [0][1] has neither.
            const std::string defines =
                std::string(twoLayers ? "#define TWO_LAYERS\n" : "") + (shadowed ? "" : "#define SUNLIT\n");
            if (!buildProgram(m_lit[twoLayers][shadowed], shaders::kLitVertex, shaders::kLitFragment, litUniforms,
                              error, defines.c_str()))
                return false;
        }
    if (!buildProgram(m_water, shaders::kWaterVertex, shaders::kWaterFragment,
                      {"u_viewProj", "u_texture", "u_toSun", "u_sunColor", "u_ambientSky", "u_fogColor", "u_fog",
                       "u_cameraPos", "u_sky"},
                      error) ||
        !buildProgram(m_particles, shaders::kParticleVertex, shaders::kParticleFragment,
                      {"u_viewProj", "u_right", "u_up", "u_cameraPos", "u_fog", "u_light", "u_fogColor"}, error) ||
        !buildProgram(m_depth, shaders::kDepthVertex, shaders::kDepthFragment, {"u_viewProj"}, error) ||
        !buildProgram(m_sky, shaders::kSkyVertex, shaders::kSkyFragment,
                      {"u_forward", "u_right", "u_up", "u_tanHalf", "u_toSun", "u_sky", "u_horizon", "u_sunColor"},
                      error) ||
        !buildProgram(m_quad, shaders::kQuadVertex, shaders::kQuadFragment, {"u_screen", "u_texture"}, error))
        return false;

    // Sampler units are part of a program's state, so setting them once here lasts for its
    // lifetime. Uniform1i acts on the program in use, so each must be made current first.
    for (const auto& layers : m_lit)
        for (const Program& p : layers) {
            m_gl.UseProgram(p.id);
            m_gl.Uniform1i(p.at("u_texture"), 0);
            m_gl.Uniform1i(p.at("u_second"), 1);
            m_gl.Uniform1i(p.at("u_shadowMap"), 2);
        }
    m_gl.UseProgram(m_water.id);
    m_gl.Uniform1i(m_water.at("u_texture"), 0);
    m_gl.UseProgram(m_quad.id);
    m_gl.Uniform1i(m_quad.at("u_texture"), 0);

    m_gl.GenVertexArrays(1, &m_emptyVao);
    m_gl.GenBuffers(1, &m_instanceVbo);
    m_gl.GenBuffers(1, &m_chunkIbo);
    // WebGL fixes a buffer's kind at its first binding: the chunk indices, later filled through
    // the copy target (which leaves the bound vertex array's indices alone), are bound as indices
    // first (into the empty vertex array, which draws none).
    m_gl.BindVertexArray(m_emptyVao);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_chunkIbo);
    m_gl.BindVertexArray(0);
    m_gl.GenBuffers(1, &m_shadowInstanceVbo);
    m_gl.GenVertexArrays(1, &m_particleVao);
    m_gl.GenBuffers(1, &m_particleVbo);
    m_gl.BindVertexArray(m_particleVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Two four-float attributes fill the start of each sprite: attribute 0 at byte 0, attribute 1
    // at 1 * 4 * 4 = 16. Divisor 1 advances them once per instance instead of once per vertex. The
    // pointers take the buffer bound at this moment, so the vertex array and buffer have to be
    // bound before.
    for (GLuint a = 0; a < 2; ++a) {
        m_gl.EnableVertexAttribArray(a);
        m_gl.VertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleSprite),
                                 reinterpret_cast<void*>(std::uintptr_t{a} * 4 * sizeof(float)));
        m_gl.VertexAttribDivisor(a, 1);
    }
    m_gl.BindVertexArray(0);
    createOverlayQuads();
    createShadowMap();

    // Software rasterisers filter anisotropically thousands of times slower than plain mipmaps.
    const bool software = m_rendererName.find("llvmpipe") != std::string::npos ||
                          m_rendererName.find("softpipe") != std::string::npos ||
                          m_rendererName.find("SwiftShader") != std::string::npos;
    m_blendMips = !software;
    GLint extensions = 0;
    m_gl.GetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !software; ++i) {
        const auto* e = reinterpret_cast<const char*>(m_gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 ||
                             std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0)) {
            GLint maxAniso = 0;
            m_gl.GetIntegerv(kMaxAnisotropy, &maxAniso);
            // Capped at 4: a driver offering 16 gets 4, one offering 2 keeps 2. On a software
            // rasteriser the loop never runs and the value stays 0.
            m_anisotropy = std::min(4.0f, static_cast<float>(maxAniso));
        }
    }
    // Drains errors left by the setup, so that the first frame does not report them as its own.
    while (m_gl.GetError() != GL_NO_ERROR) {
    }
    return true;
}

Vec2 GlRenderBackend::drawableSize() const { return m_window.drawableSize(); }

void GlRenderBackend::draw(const FrameDrawList& frame) {
    limitFramesInFlight();
    if (m_adaptive) adaptScale();
    // Kept for readFrame, which has no draw list to take the size from.
    m_width = frame.width;
    m_height = frame.height;
    m_drawCalls = 0;
    m_triangles = 0;
    const SceneDrawList& scene = frame.scene;
    const Environment& env = scene.environment;
    const float aspect = frame.height > 0 ? static_cast<float>(frame.width) / static_cast<float>(frame.height) : 1.0f;
    const bool shadows = scene.hasCamera && env.shadows && m_shadowFbo != 0;
    // Cleared even when shadows are off: gatherGround tests the ground against this list, and last
    // frame's casters would send cells to the shadowed program.
    m_casters.clear();
    const Mat4 viewProj = cameraViewProjection(scene.camera, aspect);
    m_viewPlanes = frustumPlanes(viewProj);
    m_eye = scene.camera.position;
    if (shadows) {
        // Set before any ground is gathered, because gatherGround projects the chunks through this
        // same matrix to find those under a caster.
        m_lightViewProj = shadowViewProjection(scene.camera, env.sunDirection, 60.0f, m_shadowSize);
        drawShadowPass(scene, m_lightViewProj, viewProj);
    }
    // The count started at 0 and only the shadow pass has added to it so far; later passes go on
    // adding to m_triangles.
    m_shadowTriangles = m_triangles;

    GLuint target = 0;
    int sceneWidth = frame.width, sceneHeight = frame.height;
    if (scene.hasCamera && m_sceneScale < 1.0f) {
        // A 1280 x 720 frame at scale 0.75 gives 960 x 540. The floor of 1 keeps a tiny frame from
        // asking for a target without pixels.
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * m_sceneScale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * m_sceneScale)));
        target = sceneTarget(w, h);
        // With no usable target the size stays the frame's, and the scene is drawn straight into
        // the window.
        if (target != 0) sceneWidth = w, sceneHeight = h;
    }
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, target);
    m_gl.Viewport(0, 0, sceneWidth, sceneHeight);
    // Clear obeys the write masks, so a mask left off by an earlier pass would keep old depth or
    // colour.
    m_gl.DepthMask(GL_TRUE);
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.ClearColor(env.sky.r, env.sky.g, env.sky.b, 1.0f);
    m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene.hasCamera) {
        // Fills m_batches with the opaque ones first; the returned count is where the blended ones
        // begin, so both drawMeshes calls depend on it.
        const std::size_t opaque = prepareMeshes(scene, viewProj);
        drawMeshes(0, opaque, false);
        // Behind everything opaque, so the depth test spares the pixels the land covers; before
        // the blended draws, which show it through.
        drawSky(scene, aspect, sceneWidth, sceneHeight);
        drawMeshes(opaque, m_batches.size(), true);
        drawParticles(scene, viewProj);
    }
    if (target != 0) {
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target);
        m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copies colour only, as GL allows linear filtering in a blit for colour but not for
        // depth.
        m_gl.BlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                             GL_LINEAR);
        // Binds the window for reading and drawing again, at full size, so the overlay stays sharp
        // whatever the scene's scale.
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        m_gl.Viewport(0, 0, frame.width, frame.height);
    }
    drawOverlay(frame.overlay, frame.width, frame.height);
#ifndef __EMSCRIPTEN__
    // WebGL's error query waits for the browser's GPU process every time; the browser reports
    // each refused call in its console itself.
    m_frameError = GL_NO_ERROR;
    // Each GetError call takes one flag, so the loop runs until none is left; the first is kept
    // and nothing carries over into the next frame.
    for (GLenum e = m_gl.GetError(); e != GL_NO_ERROR; e = m_gl.GetError())
        if (m_frameError == GL_NO_ERROR) m_frameError = e;
#endif
}

GLuint GlRenderBackend::sceneTarget(int width, int height) {
    // An unchanged size reuses the target as it is; only a new size or the first call goes
    // further.
    if (m_sceneFbo != 0 && m_sceneWidth == width && m_sceneHeight == height) return m_sceneFbo;
    if (m_sceneFbo == 0) {
        m_gl.GenFramebuffers(1, &m_sceneFbo);
        m_gl.GenRenderbuffers(1, &m_sceneColor);
        m_gl.GenRenderbuffers(1, &m_sceneDepth);
    }
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_sceneColor);
    // New storage replaces the old under the same name, so a resize creates no further objects.
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_sceneDepth);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_sceneFbo);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sceneColor);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_sceneDepth);
    m_sceneWidth = width;
    m_sceneHeight = height;
    // A driver that cannot draw into it keeps the whole frame.
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Adaptive scaling goes off too, or adaptScale would lower the scale again next frame and
        // come back here.
        m_sceneScale = 1.0f;
        m_adaptive = false;
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    return m_sceneFbo;
}

void GlRenderBackend::adaptScale() {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The first call has no earlier time to measure from and leaves the scale alone. Calls at
    // 10.000 s and 10.020 s pass 0.020 to the governor.
    if (m_lastDrawSeconds > 0.0) m_sceneScale = m_scaleGovernor.frame(now - m_lastDrawSeconds);
    m_lastDrawSeconds = now;
}

void GlRenderBackend::limitFramesInFlight() {
#ifdef __EMSCRIPTEN__
    // The browser takes each frame as the page's frame callback returns, and WebGL waits on no
    // fence.
    return;
#endif
    // The fence hands the frame before to the driver, and waiting for the one before that keeps
    // no more than one frame queued: a software rasteriser drawing offscreen (whose swap hands
    // over nothing) would otherwise pile frame after frame into one growing scene.
    const GLsync fence = m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // While frame 3 starts, the new fence stands behind frame 2's commands and this waits on the
    // one behind frame 1's. The result is ignored: after a timeout of one second drawing simply
    // goes on.
    if (m_previousFrame != nullptr) {
        (void)m_gl.ClientWaitSync(m_previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        m_gl.DeleteSync(m_previousFrame);
    }
    m_previousFrame = fence;
}

// Returns nothing before the first draw, for an empty frame or on a GL error. Call it after draw
// and before present, since a swap leaves the back buffer's contents undefined.
std::optional<Image> GlRenderBackend::readFrame() {
    if (m_width <= 0 || m_height <= 0) return std::nullopt;
    Image img(m_width, m_height);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    if (m_gl.GetError() != GL_NO_ERROR) return std::nullopt;
    // Blending leaves arbitrary alpha in the framebuffer, so every fourth byte (3, 7, 11 and on)
    // is set opaque.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    // GL returns the bottom row first; the flip puts the top row first.
    flipRows(img);
    return img;
}

void GlRenderBackend::present() { m_window.swap(); }

void GlRenderBackend::finish() const { m_gl.Finish(); }

}  // namespace furrow
