#include "engine/render/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/window.hpp"

namespace furrow {

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FF;      // GL_MAX_TEXTURE_MAX_ANISOTROPY(_EXT)
constexpr GLenum kTextureAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)

// Textures go through a unit no draw samples from; callers bind on their own units after.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;
// A frame the driver has not finished after this long is not waited for any longer.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;

struct QuadVertex {
    float x, y, u, v;
    std::uint8_t rgba[4];
    std::uint8_t slot;      // which of the overlay's bound textures
    std::uint8_t coverage;  // 1: that texture is coverage, drawn as white
    std::uint8_t pad[2];
};
static_assert(sizeof(QuadVertex) == 24);

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Plane {
    float a, b, c, d;
};

// The six planes of a view-projection's frustum, pointing inwards.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
    std::array<Plane, 6> p{};
    auto row = [&](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [&](const std::array<float, 4>& a, float s) {
        Plane pl{r3[0] + s * a[0], r3[1] + s * a[1], r3[2] + s * a[2], r3[3] + s * a[3]};
        const float len = std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
        return len > 0.0f ? Plane{pl.a / len, pl.b / len, pl.c / len, pl.d / len} : pl;
    };
    p[0] = make(r0, 1), p[1] = make(r0, -1), p[2] = make(r1, 1), p[3] = make(r1, -1), p[4] = make(r2, 1),
    p[5] = make(r2, -1);
    return p;
}

struct Sphere {
    Vec3 centre;
    float radius;
};

Sphere worldSphere(const MeshDraw& d) {
    const SubMesh& m = d.mesh->mesh.subMeshes[d.subMesh];
    const Vec3 c = (m.boundsMin + m.boundsMax) * 0.5f;
    const float r = length(m.boundsMax - m.boundsMin) * 0.5f;
    auto col = [&](int i) { return length(Vec3{d.model.at(0, i), d.model.at(1, i), d.model.at(2, i)}); };
    return {d.model.transformPoint(c), r * std::max({col(0), col(1), col(2)})};
}

bool drawable(const MeshDraw& d) { return d.mesh != nullptr && d.subMesh < d.mesh->mesh.subMeshes.size(); }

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

bool visible(const std::array<Plane, 6>& planes, const Sphere& s) {
    for (const Plane& p : planes)
        if (p.a * s.centre.x + p.b * s.centre.y + p.c * s.centre.z + p.d < -s.radius) return false;
    return true;
}

}  // namespace

Mat4 shadowViewProjection(const CameraView& camera, Vec3 sunDirection, float radius, int mapSize) {
    const Vec3 forward = camera.rotation * Vec3::forward();
    const Vec3 flat = normalize(Vec3{forward.x, 0, forward.z});
    const Vec3 centre = camera.position + flat * (radius * 0.6f);
    const Quat lightRotation =
        Quat::lookRotation(sunDirection, std::abs(sunDirection.y) > 0.99f ? Vec3::forward() : Vec3::up());
    const float depth = 400.0f;
    Mat4 view = Mat4::view({}, lightRotation);
    // Move the box in whole texels so that edges do not crawl as the camera moves.
    const Vec3 lc = view.transformPoint(centre);
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    const Vec3 snapped{std::round(lc.x / texel) * texel, std::round(lc.y / texel) * texel, lc.z};
    return Mat4::orthographic(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                              snapped.z - depth * 0.5f, snapped.z + depth * 0.5f) *
           view;
}

GLint GlRenderBackend::Program::at(const char* name) const {
    const auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

GlRenderBackend::GlRenderBackend(Window& window, RenderAssets& assets)
    : m_window(window), m_gl(window.gl()), m_textures(assets.textures), m_meshLibrary(assets.meshes) {}

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(Window& window, RenderAssets& assets, std::string& error) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend(window, assets));
    if (!b->init(error)) return nullptr;
    return b;
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [entry, m] : m_meshes) {
        m_gl.DeleteVertexArrays(1, &m.vao);
        m_gl.DeleteBuffers(1, &m.vbo);
        m_gl.DeleteBuffers(1, &m.ibo);
    }
    for (GpuTexture& t : m_gpuTextures)
        if (t.id != 0) m_gl.DeleteTextures(1, &t.id);
    for (Program* p : {&m_lit, &m_depth, &m_sky, &m_quad})
        if (p->id != 0) m_gl.DeleteProgram(p->id);
    m_gl.DeleteVertexArrays(1, &m_emptyVao);
    m_gl.DeleteVertexArrays(1, &m_quadVao);
    m_gl.DeleteBuffers(1, &m_quadVbo);
    m_gl.DeleteBuffers(1, &m_quadIbo);
    m_gl.DeleteBuffers(1, &m_instanceVbo);
    m_gl.DeleteBuffers(1, &m_chunkIbo);
    m_gl.DeleteBuffers(1, &m_shadowInstanceVbo);
    if (m_shadowFbo != 0) m_gl.DeleteFramebuffers(1, &m_shadowFbo);
    if (m_previousFrame != nullptr) m_gl.DeleteSync(m_previousFrame);
    if (m_shadowMap != 0) m_gl.DeleteTextures(1, &m_shadowMap);
}

bool GlRenderBackend::buildProgram(Program& program, const char* vertex, const char* fragment,
                                   std::initializer_list<const char*> uniforms, std::string& error) {
    const bool es = m_window.gles();
    auto compile = [&](GLenum type, const char* body) -> GLuint {
        const std::string source = shaders::header(es, type == GL_FRAGMENT_SHADER) + body;
        const char* text = source.c_str();
        const GLuint s = m_gl.CreateShader(type);
        m_gl.ShaderSource(s, 1, &text, nullptr);
        m_gl.CompileShader(s);
        GLint ok = 0;
        m_gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            m_gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            m_gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (vs == 0) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (fs == 0) {
        m_gl.DeleteShader(vs);
        return false;
    }
    program.id = m_gl.CreateProgram();
    m_gl.AttachShader(program.id, vs);
    m_gl.AttachShader(program.id, fs);
    m_gl.LinkProgram(program.id);
    m_gl.DeleteShader(vs);
    m_gl.DeleteShader(fs);
    GLint ok = 0;
    m_gl.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        m_gl.GetProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        return false;
    }
    for (const char* u : uniforms) program.uniforms[u] = m_gl.GetUniformLocation(program.id, u);
    return true;
}

bool GlRenderBackend::init(std::string& error) {
    auto str = [&](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(m_gl.GetString(e));
        return std::string(s != nullptr ? s : "");
    };
    m_rendererName = str(GL_RENDERER);
    m_version = str(GL_VERSION);
    if (!buildProgram(m_lit, shaders::kLitVertex, shaders::kLitFragment,
                      {"u_viewProj", "u_shadowMatrix", "u_secondScale", "u_texture", "u_second", "u_shadowMap",
                       "u_toSun", "u_sunColor", "u_ambientSky", "u_ambientGround", "u_fogColor", "u_fog", "u_cameraPos",
                       "u_useSecond", "u_shadowTexel"},
                      error) ||
        !buildProgram(m_depth, shaders::kDepthVertex, shaders::kDepthFragment, {"u_viewProj"}, error) ||
        !buildProgram(m_sky, shaders::kSkyVertex, shaders::kSkyFragment,
                      {"u_forward", "u_right", "u_up", "u_tanHalf", "u_toSun", "u_sky", "u_horizon", "u_sunColor"},
                      error) ||
        !buildProgram(m_quad, shaders::kQuadVertex, shaders::kQuadFragment,
                      {"u_screen", "u_slot0", "u_slot1", "u_slot2", "u_slot3"}, error))
        return false;

    m_gl.UseProgram(m_lit.id);
    m_gl.Uniform1i(m_lit.at("u_texture"), 0);
    m_gl.Uniform1i(m_lit.at("u_second"), 1);
    m_gl.Uniform1i(m_lit.at("u_shadowMap"), 2);
    m_gl.UseProgram(m_quad.id);
    for (int i = 0; i < kOverlaySlots; ++i) m_gl.Uniform1i(m_quad.at(("u_slot" + std::to_string(i)).c_str()), i);

    m_gl.GenVertexArrays(1, &m_emptyVao);
    m_gl.GenBuffers(1, &m_instanceVbo);
    m_gl.GenBuffers(1, &m_chunkIbo);
    m_gl.GenBuffers(1, &m_shadowInstanceVbo);
    m_gl.GenVertexArrays(1, &m_quadVao);
    m_gl.GenBuffers(1, &m_quadVbo);
    m_gl.GenBuffers(1, &m_quadIbo);
    m_gl.BindVertexArray(m_quadVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    // WebGL fixes a buffer's kind at its first binding: the chunk indices, later filled as a copy
    // target, are bound as indices first.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_chunkIbo);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIbo);
    m_gl.EnableVertexAttribArray(0);
    m_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
    m_gl.EnableVertexAttribArray(1);
    m_gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
    m_gl.EnableVertexAttribArray(2);
    m_gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
    m_gl.EnableVertexAttribArray(3);
    m_gl.VertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(20));
    m_gl.BindVertexArray(0);

    // Shadow map: a depth texture compared in the sampler. A driver without it draws unshadowed.
    // Sixteen bits resolve its 400 m of depth to under a centimetre.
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

    // Software rasterisers filter anisotropically thousands of times slower than plain mipmaps.
    const bool software = m_rendererName.find("llvmpipe") != std::string::npos ||
                          m_rendererName.find("softpipe") != std::string::npos ||
                          m_rendererName.find("SwiftShader") != std::string::npos;
    GLint extensions = 0;
    m_gl.GetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !software; ++i) {
        const auto* e = reinterpret_cast<const char*>(m_gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e != nullptr && (std::strcmp(e, "GL_EXT_texture_filter_anisotropic") == 0 ||
                             std::strcmp(e, "GL_ARB_texture_filter_anisotropic") == 0)) {
            GLint maxAniso = 0;
            m_gl.GetIntegerv(kMaxAnisotropy, &maxAniso);
            m_anisotropy = std::min(4.0f, static_cast<float>(maxAniso));
        }
    }
    while (m_gl.GetError() != GL_NO_ERROR) {
    }
    return true;
}

Vec2 GlRenderBackend::drawableSize() const { return m_window.drawableSize(); }

const GlRenderBackend::GpuMesh* GlRenderBackend::mesh(const MeshLibrary::Entry* entry) {
    GpuMesh& g = m_meshes[entry];
    if (g.vao != 0 && g.version == entry->version) return &g;
    if (g.vao == 0) {
        m_gl.GenVertexArrays(1, &g.vao);
        m_gl.GenBuffers(1, &g.vbo);
        m_gl.GenBuffers(1, &g.ibo);
    }
    const MeshData& m = entry->mesh;
    m_gl.BindVertexArray(g.vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                    GL_STATIC_DRAW);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                    m.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    m_gl.EnableVertexAttribArray(0);
    m_gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    m_gl.EnableVertexAttribArray(1);
    m_gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    m_gl.EnableVertexAttribArray(2);
    m_gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    m_gl.EnableVertexAttribArray(3);
    m_gl.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, splat)));
    for (GLuint a = 4; a <= 12; ++a) {
        m_gl.EnableVertexAttribArray(a);
        m_gl.VertexAttribDivisor(a, 1);
    }
    m_gl.BindVertexArray(0);
    g.version = entry->version;
    m_meshLibrary.releaseGeometry(entry);
    return &g;
}

GLuint GlRenderBackend::texture(TextureId id) { return gpuTexture(id).id; }

const GlRenderBackend::GpuTexture& GlRenderBackend::gpuTexture(TextureId id) {
    if (id >= m_textures.size()) id = TextureLibrary::kWhite;
    const TextureEntry& e = m_textures.get(id);
    if (id >= m_gpuTextures.size()) m_gpuTextures.resize(m_textures.size());
    GpuTexture& g = m_gpuTextures[id];
    if (g.id != 0 && g.version == e.version) return g;
    if (g.id == 0) m_gl.GenTextures(1, &g.id);
    m_gl.ActiveTexture(kUploadUnit);
    m_gl.BindTexture(GL_TEXTURE_2D, g.id);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& img = e.image;
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    g.coverage = !img.empty() && img.channels == 1;
    if (img.empty())
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
    else if (g.coverage)
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, img.pixels.data());
    else
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        img.pixels.data());
    const bool mips = e.options.mipmaps && !img.empty();
    if (mips) m_gl.GenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = e.options.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint min = mips ? (e.options.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = e.options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mips && e.options.repeat && m_anisotropy > 1.0f)
        m_gl.TexParameterf(GL_TEXTURE_2D, kTextureAnisotropy, m_anisotropy);
    g.version = e.version;
    m_textures.releasePixels(id);
    return g;
}

void GlRenderBackend::draw(const FrameDrawList& frame) {
    limitFramesInFlight();
    m_width = frame.width;
    m_height = frame.height;
    m_drawCalls = 0;
    m_triangles = 0;
    const SceneDrawList& scene = frame.scene;
    const Environment& env = scene.environment;
    const float aspect = frame.height > 0 ? static_cast<float>(frame.width) / static_cast<float>(frame.height) : 1.0f;
    const bool shadows = scene.hasCamera && env.shadows && m_shadowFbo != 0;
    Mat4 lightViewProj;
    if (shadows) {
        lightViewProj = shadowViewProjection(scene.camera, env.sunDirection, 60.0f, m_shadowSize);
        drawShadowPass(scene, lightViewProj);
    }
    m_shadowTriangles = m_triangles;

    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl.Viewport(0, 0, frame.width, frame.height);
    m_gl.DepthMask(GL_TRUE);
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.ClearColor(env.sky.r, env.sky.g, env.sky.b, 1.0f);
    m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene.hasCamera) {
        drawSky(scene, aspect);
        const Mat4 viewProj =
            Mat4::perspective(scene.camera.fieldOfView, aspect, scene.camera.nearPlane, scene.camera.farPlane) *
            Mat4::view(scene.camera.position, scene.camera.rotation);
        drawMeshes(scene, viewProj, lightViewProj, shadows);
    }
    drawOverlay(frame.overlay, frame.width, frame.height);
    m_frameError = GL_NO_ERROR;
    for (GLenum e = m_gl.GetError(); e != GL_NO_ERROR; e = m_gl.GetError())
        if (m_frameError == GL_NO_ERROR) m_frameError = e;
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
    if (m_previousFrame != nullptr) {
        (void)m_gl.ClientWaitSync(m_previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        m_gl.DeleteSync(m_previousFrame);
    }
    m_previousFrame = fence;
}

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
        if (!m_batches.empty() && sortForBatching && m_batches.back().chunks == 1 && sameBatch(*m_batches.back().draw, d))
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

void GlRenderBackend::drawShadowPass(const SceneDrawList& scene, const Mat4& lightViewProj) {
    const auto planes = frustumPlanes(lightViewProj);
    m_order.clear();
    for (std::size_t i = 0; i < scene.draws.size(); ++i) {
        const MeshDraw& d = scene.draws[i];
        // Height fields only receive: the ground casting onto itself is mostly acne.
        if (!drawable(d) || d.color.a < 0.5f || d.mesh->mesh.heightField()) continue;
        if (visible(planes, worldSphere(d))) m_order.push_back(i);
    }
    m_instances.clear();
    m_batches.clear();
    m_chunks.clear();
    makeBatches(scene, m_order, true);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    m_gl.Viewport(0, 0, m_shadowSize, m_shadowSize);
    m_gl.DepthMask(GL_TRUE);
    m_gl.Clear(GL_DEPTH_BUFFER_BIT);
    if (m_batches.empty()) return;
    uploadInstances(m_shadowInstanceVbo);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LEQUAL);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Disable(GL_BLEND);
    m_gl.Enable(GL_POLYGON_OFFSET_FILL);
    m_gl.PolygonOffset(2.0f, 4.0f);
    m_gl.UseProgram(m_depth.id);
    m_gl.UniformMatrix4fv(m_depth.at("u_viewProj"), 1, GL_FALSE, lightViewProj.data());
    for (const Batch& b : m_batches) drawBatch(b, m_shadowInstanceVbo);
    m_gl.Disable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::drawSky(const SceneDrawList& scene, float aspect) {
    const Environment& env = scene.environment;
    const CameraView& cam = scene.camera;
    const Vec3 f = cam.rotation * Vec3::forward(), r = cam.rotation * Vec3::right(), u = cam.rotation * Vec3::up();
    const float tanY = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
    const Vec3 toSun = -env.sunDirection;
    m_gl.Disable(GL_DEPTH_TEST);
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

void GlRenderBackend::drawOverlay(const QuadList& quads, int width, int height) {
    if (quads.empty()) return;
    // Quads in order, in batches that each bind up to kOverlaySlots textures: a software
    // rasteriser keeps a copy of the whole shading state for every change of texture.
    m_overlayBatches.clear();
    m_quadScratch.resize(quads.size() * 4 * sizeof(QuadVertex));
    auto* v = reinterpret_cast<QuadVertex*>(m_quadScratch.data());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        const GpuTexture& tex = gpuTexture(q.texture);
        const GLuint id = tex.id;
        const std::uint8_t coverage = tex.coverage ? 1 : 0;
        OverlayBatch* batch = m_overlayBatches.empty() ? nullptr : &m_overlayBatches.back();
        int slot = -1;
        if (batch != nullptr)
            for (int k = 0; k < batch->used; ++k)
                if (batch->textures[static_cast<std::size_t>(k)] == id) slot = k;
        if (slot < 0) {
            if (batch == nullptr || batch->used == kOverlaySlots)
                batch = &m_overlayBatches.emplace_back(OverlayBatch{i});
            slot = batch->used++;
            batch->textures[static_cast<std::size_t>(slot)] = id;
        }
        ++batch->count;
        const std::uint8_t c[4] = {toByte(q.color.r), toByte(q.color.g), toByte(q.color.b), toByte(q.color.a)};
        for (int k = 0; k < 4; ++k) {
            *v = {q.corners[static_cast<std::size_t>(k)].x,
                  q.corners[static_cast<std::size_t>(k)].y,
                  q.uvs[static_cast<std::size_t>(k)].x,
                  q.uvs[static_cast<std::size_t>(k)].y,
                  {c[0], c[1], c[2], c[3]},
                  static_cast<std::uint8_t>(slot),
                  coverage,
                  {0, 0}};
            ++v;
        }
    }
    m_gl.BindVertexArray(m_quadVao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_quadVbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadScratch.size()), m_quadScratch.data(),
                    GL_STREAM_DRAW);
    if (quads.size() > m_quadCapacity) {
        m_quadCapacity = std::max<std::size_t>(quads.size(), m_quadCapacity * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(m_quadCapacity * 6);
        for (std::uint32_t i = 0; i < m_quadCapacity; ++i) {
            const std::uint32_t b = i * 4;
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
    m_gl.Uniform2f(m_quad.at("u_screen"), static_cast<float>(width), static_cast<float>(height));
    std::array<GLuint, kOverlaySlots> bound{};
    for (const OverlayBatch& b : m_overlayBatches) {
        for (int k = 0; k < b.used; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            if (bound[slot] == b.textures[slot]) continue;
            m_gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(k));
            m_gl.BindTexture(GL_TEXTURE_2D, b.textures[slot]);
            bound[slot] = b.textures[slot];
        }
        m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count * 6), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(b.first * 6 * sizeof(std::uint32_t)));
        ++m_drawCalls;
    }
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindVertexArray(0);
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);
}

std::optional<Image> GlRenderBackend::readFrame() {
    if (m_width <= 0 || m_height <= 0) return std::nullopt;
    Image img(m_width, m_height);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    if (m_gl.GetError() != GL_NO_ERROR) return std::nullopt;
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    flipRows(img);
    return img;
}

void GlRenderBackend::present() { m_window.swap(); }

void GlRenderBackend::finish() const { m_gl.Finish(); }

}  // namespace furrow
