/*
 * Builds the GPU's side of programs, meshes and textures and keeps it for reuse. Meshes and
 * textures are made when a draw first asks for them and uploaded again only when the version in
 * their library entry differs from the one stored with the GL objects. After an upload the library
 * is told to release its copy, so the version check has to come before the data is read. Uploads
 * change GL bindings, so callers must look resources up before they set up their own.
 */
#include "engine/render/gl_backend.hpp"

#include <string>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/window.hpp"

namespace furrow {

namespace {

constexpr GLenum kTextureAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY(_EXT)

// Textures go through a unit no draw samples from; callers bind on their own units after.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

}  // namespace

// A name that was not registered gives -1, which the glUniform calls ignore, so one block of code
// can set uniforms on programs that have only some of them.
GLint GlRenderBackend::Program::at(const char* name) const {
    const auto it = uniforms.find(name);
    return it == uniforms.end() ? -1 : it->second;
}

bool GlRenderBackend::buildProgram(Program& program, const char* vertex, const char* fragment,
                                   std::initializer_list<const char*> uniforms, std::string& error,
                                   const char* defines) {
    program.id = shaders::build(m_gl, m_window.gles(), vertex, fragment, error, defines);
    if (program.id == 0) return false;
    // A uniform the linker dropped is stored as -1 too, and at() then treats it like an unknown
    // name.
    for (const char* u : uniforms) program.uniforms[u] = m_gl.GetUniformLocation(program.id, u);
    return true;
}

const GlRenderBackend::GpuMesh* GlRenderBackend::mesh(const MeshLibrary::Entry* entry) {
    // Adds an empty record for a new entry; a vao of 0 is what marks it as not yet created.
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
    // Has to follow the vertex array's binding, which keeps the index buffer as part of its state.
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
    // Attributes 4 to 12 hold the instance's matrices, colour and texture transform and advance
    // once per instance. They get no pointers here, so those must be set before a draw.
    for (GLuint a = 4; a <= 12; ++a) {
        m_gl.EnableVertexAttribArray(a);
        m_gl.VertexAttribDivisor(a, 1);
    }
    m_gl.BindVertexArray(0);
    g.version = entry->version;
    // Last, because m refers to the geometry being released.
    m_meshLibrary.releaseGeometry(entry);
    return &g;
}

// May upload, which leaves another texture unit active: call it before ActiveTexture, as
// drawMeshes does.
GLuint GlRenderBackend::texture(TextureId id) { return gpuTexture(id).id; }

// The reference holds only until a call that grows m_gpuTextures, so copy what is needed before
// asking for another texture. An id out of range gives the white texture.
const GlRenderBackend::GpuTexture& GlRenderBackend::gpuTexture(TextureId id) {
    if (id >= m_textures.size()) id = TextureLibrary::kWhite;
    const TextureEntry& e = m_textures.get(id);
    if (id >= m_gpuTextures.size()) m_gpuTextures.resize(m_textures.size());
    GpuTexture& g = m_gpuTextures[id];
    if (g.id != 0 && g.version == e.version) return g;
    if (g.id == 0) m_gl.GenTextures(1, &g.id);
    m_gl.ActiveTexture(kUploadUnit);
    m_gl.BindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. At GL's default alignment of 4, a one-channel image 5 pixels wide
    // would be read at 8 bytes a row.
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& img = e.image;
    const std::uint8_t magenta[4] = {255, 0, 255, 255};
    // One channel means coverage, which the overlay shader turns into white with that alpha.
    g.coverage = !img.empty() && img.channels == 1;
    const auto upload = [&](GLint level, const Image& pixels) {
        if (pixels.channels == 1)
            m_gl.TexImage2D(GL_TEXTURE_2D, level, GL_R8, pixels.width, pixels.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                            pixels.pixels.data());
        else
            m_gl.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.pixels.data());
    };
    // An image without pixels shows as a single magenta texel.
    if (img.empty())
        m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
    else
        upload(0, img);
    const bool mips = e.options.mipmaps && !img.empty();
    // Filtered here: a software rasteriser would compile a shader for each format it filters.
    if (mips && (img.width > 1 || img.height > 1)) {
        Image level = halfSize(img);
        for (GLint i = 1;; ++i) {
            upload(i, level);
            // The chain must reach 1x1, or the texture is incomplete and samples as black. An 8
            // pixel square gets levels 8, 4, 2 and 1.
            if (level.width == 1 && level.height == 1) break;
            level = halfSize(level);
        }
    }
    const GLint mag = e.options.smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps this must be a plain filter: GL's default expects a full chain, which a lone
    // level 0 larger than 1x1 is not.
    const GLint min = mips ? (e.options.smooth ? (m_blendMips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                               : GL_NEAREST_MIPMAP_NEAREST)
                           : mag;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = e.options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Only for repeating, mipmapped textures, such as those spread over ground seen at a slant.
    if (mips && e.options.repeat && m_anisotropy > 1.0f)
        m_gl.TexParameterf(GL_TEXTURE_2D, kTextureAnisotropy, m_anisotropy);
    g.version = e.version;
    m_textures.releasePixels(id);
    return g;
}

}  // namespace furrow
