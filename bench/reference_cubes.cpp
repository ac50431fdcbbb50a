/*
 * Draws a wall of turning, lit cubes with one instanced call. Setup compiles the program, builds
 * one cube mesh and gives each instance a place and a phase, then records the buffer layout in a
 * vertex array, so a frame needs just two uniforms and a draw. The vertex shader works out the
 * motion from a frame counter, and the buffers stay unchanged after setup. The object keeps a
 * reference to the GL function table, so the table must outlive it, and the context must be
 * current for setup, drawing and destruction.
 */
#include "reference_cubes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/gl_shaders.hpp"
#include "engine/render/mat4.hpp"
#include "engine/render/window.hpp"

namespace furrow::bench {

namespace {

// The cube is turned about its own centre before its place is added; the other order would swing
// it round the middle of the wall. The turn is a pure rotation, so it serves for normals as well.
const char* const kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_placeAndPhase;
uniform mat4 u_viewProj;
uniform float u_time;
out vec3 v_normal;
out vec3 v_color;
void main() {
    float a = u_time + i_placeAndPhase.w, b = a * 0.7;
    mat3 spinY = mat3(cos(a), 0.0, -sin(a), 0.0, 1.0, 0.0, sin(a), 0.0, cos(a));
    mat3 spinX = mat3(1.0, 0.0, 0.0, 0.0, cos(b), sin(b), 0.0, -sin(b), cos(b));
    mat3 turn = spinY * spinX;
    v_normal = turn * a_normal;
    v_color = 0.55 + 0.45 * cos(i_placeAndPhase.w + vec3(0.0, 2.1, 4.2));
    gl_Position = u_viewProj * vec4(turn * a_position + i_placeAndPhase.xyz, 1.0);
}
)";

const char* const kFragment = R"(
in vec3 v_normal;
in vec3 v_color;
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    float sun = max(dot(n, normalize(vec3(0.4, 0.8, -0.45))), 0.0);
    vec3 ambient = mix(vec3(0.3, 0.28, 0.22), vec3(0.4, 0.45, 0.52), n.y * 0.5 + 0.5);
    fragColor = vec4(v_color * (ambient + vec3(0.85, 0.8, 0.7) * sun), 1.0);
}
)";

struct CubeVertex {
    Vec3 position;
    Vec3 normal;
};

// A unit cube, four vertices a face so that each face has its own normal.
void cube(std::vector<CubeVertex>& vertices, std::vector<std::uint16_t>& indices) {
    // Each row is a normal n and two edge directions with u x v = n. This gives the six faces the
    // same winding, which the back-face culling in draw relies on: swap u and v in one row and
    // that face vanishes.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, -1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, -1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 0, 1}, Vec3{-1, 0, 0}, Vec3{0, -1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, -1, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        const auto base = static_cast<std::uint16_t>(vertices.size());
        constexpr std::array<std::array<float, 2>, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (const auto& [su, sv] : corners) vertices.push_back({(n + u * su + v * sv) * 0.5f, n});
        // Two triangles share the diagonal from corner 0 to corner 2: the second face starts at
        // base 4 and adds 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(),
                       {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
                        static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)});
    }
}

}  // namespace

std::unique_ptr<ReferenceCubes> ReferenceCubes::create(const Window& window, std::string& error) {
    std::unique_ptr<ReferenceCubes> r(new ReferenceCubes(window.gl()));
    const GlApi& gl = r->m_gl;
    r->m_program = shaders::build(gl, window.gles(), kVertex, kFragment, error);
    // Returning here destroys r while its handles are still 0, which GL's delete calls ignore.
    if (r->m_program == 0) return nullptr;
    r->m_viewProj = gl.GetUniformLocation(r->m_program, "u_viewProj");
    r->m_time = gl.GetUniformLocation(r->m_program, "u_time");

    std::vector<CubeVertex> vertices;
    std::vector<std::uint16_t> indices;
    cube(vertices, indices);
    std::vector<std::array<float, 4>> places;
    // Places are centred on the origin: x runs from (0 - 24.5) * 2 = -49 to 49 and y from -27.3 to
    // 27.3. Rows are stored whole, so a draw of 50 cubes shows just the lowest row.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            places.push_back({(static_cast<float>(column) - (kColumns - 1) * 0.5f) * 2.0f,
                              (static_cast<float>(row) - (kRows - 1) * 0.5f) * 1.4f, 0.0f,
                              static_cast<float>(row * kColumns + column) * 0.37f});

    gl.GenVertexArrays(1, &r->m_vao);
    gl.GenBuffers(1, &r->m_vertices);
    gl.GenBuffers(1, &r->m_indices);
    gl.GenBuffers(1, &r->m_instances);
    gl.BindVertexArray(r->m_vao);
    // The vertex array stores the element buffer binding, so it has to be bound first.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->m_indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                  indices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, r->m_vertices);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CubeVertex)), vertices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex), nullptr);
    gl.EnableVertexAttribArray(1);
    // The normal's offset assumes that it directly follows the position in CubeVertex.
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CubeVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    gl.BindBuffer(GL_ARRAY_BUFFER, r->m_instances);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(places.size() * sizeof(places[0])), places.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(places[0]), nullptr);
    gl.VertexAttribDivisor(2, 1);
    gl.BindVertexArray(0);
    return r;
}

ReferenceCubes::~ReferenceCubes() {
    m_gl.DeleteProgram(m_program);
    m_gl.DeleteVertexArrays(1, &m_vao);
    m_gl.DeleteBuffers(1, &m_vertices);
    m_gl.DeleteBuffers(1, &m_indices);
    m_gl.DeleteBuffers(1, &m_instances);
}

void ReferenceCubes::draw(int width, int height, int count) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // Back far enough that the wall's 56 units of height fill the view.
    const Mat4 viewProj = Mat4::perspective(60.0f, aspect, 1.0f, 200.0f) * Mat4::view({0, 0, -48.5f}, Quat{});
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl.Viewport(0, 0, width, height);
    // Clears obey the colour and depth masks, so both are opened before Clear.
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl.DepthMask(GL_TRUE);
    m_gl.ClearColor(0.55f, 0.75f, 0.95f, 1.0f);
    m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_gl.Enable(GL_DEPTH_TEST);
    m_gl.DepthFunc(GL_LESS);
    m_gl.Enable(GL_CULL_FACE);
    m_gl.CullFace(GL_BACK);
    m_gl.FrontFace(GL_CW);
    m_gl.Disable(GL_BLEND);
    m_gl.UseProgram(m_program);
    m_gl.UniformMatrix4fv(m_viewProj, 1, GL_FALSE, viewProj.data());
    // Time counts frames, not seconds: frame 100 is at 2.0 radians however long the frames took.
    m_gl.Uniform1f(m_time, static_cast<float>(m_frame++) * 0.02f);
    m_gl.BindVertexArray(m_vao);
    // 36 is six faces of six indices, and must change with the mesh. The instance buffer holds
    // kColumns * kRows places, so count must not exceed that.
    m_gl.DrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr, count);
    m_gl.BindVertexArray(0);
    m_gl.UseProgram(0);
}

}  // namespace furrow::bench
