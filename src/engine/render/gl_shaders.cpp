#include "engine/render/gl_shaders.hpp"

namespace furrow::shaders {

std::string header(bool gles, bool fragment) {
    if (!gles) return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2DShadow;\n"
                    : "#version 300 es\n";
}

GLuint build(const GlApi& gl, bool gles, const char* vertex, const char* fragment, std::string& error,
             const char* defines) {
    auto compile = [&](GLenum type, const char* body) -> GLuint {
        const bool isFragment = type == GL_FRAGMENT_SHADER;
        const std::string source = header(gles, isFragment) + (isFragment ? defines : "") + body;
        const char* text = source.c_str();
        const GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &text, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[2048] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (vs == 0) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (fs == 0) {
        gl.DeleteShader(vs);
        return 0;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_splat;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_texTransform;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;  // world to the shadow map: texture coordinates, then depth
uniform vec2 u_secondScale;
uniform vec3 u_cameraPos;
uniform vec2 u_fog;
uniform vec3 u_toSun;
// Few outputs: a software rasteriser sets up every one of them for every triangle.
out vec4 v_color;
out vec2 v_light;        // the sun's cosine on the surface; how much it faces up
out vec4 v_uv;           // the main texture's uv, then the second layer's
out vec2 v_splatAndFog;  // the second layer's weight; the fog's
out vec3 v_shadow;
// One piece of ground may go through two of the programs: its edges must meet exactly.
invariant gl_Position;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    v_color = i_color;
    // Lit by vertex: the ground's normals turn slowly and the shapes' faces are flat.
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    v_light = vec2(max(dot(n, u_toSun), 0.0), n.y);
    v_uv = vec4(a_uv * i_texTransform.xy + i_texTransform.zw, a_uv * u_secondScale);
    float fog = clamp((length(world.xyz - u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    v_splatAndFog = vec2(a_splat, fog);
    v_shadow = (u_shadowMatrix * world).xyz;  // an orthographic view: w stays 1
    gl_Position = u_viewProj * world;
}
)";

// With TWO_LAYERS defined, a second texture blended in by the vertices' splat weight: the
// terrain's. With SUNLIT defined, no shadow map: for what no shadow can reach. A software
// rasteriser runs both sides of every branch, so these are separate programs.
const char* const kLitFragment = R"(
in vec4 v_color;
in vec2 v_light;
in vec4 v_uv;
in vec2 v_splatAndFog;
in vec3 v_shadow;
uniform sampler2D u_texture;
#ifdef TWO_LAYERS
uniform sampler2D u_second;
#endif
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
out vec4 fragColor;

#ifndef SUNLIT
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;

// The map's border texels keep the far depth, so what lies outside the map samples them and is
// lit, without a branch.
float sunVisibility(float ndl) {
    vec3 p = v_shadow;
    float d = p.z - (0.0015 + 0.003 * (1.0 - ndl));
    float s = 0.0;
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * u_shadowTexel, d));
    return s * 0.25;
}
#endif

void main() {
    vec4 albedo = texture(u_texture, v_uv.xy) * v_color;
#ifdef TWO_LAYERS
    albedo.rgb = mix(albedo.rgb, texture(u_second, v_uv.zw).rgb * v_color.rgb, clamp(v_splatAndFog.x, 0.0, 1.0));
#endif
    float ndl = v_light.x;
#ifdef SUNLIT
    float sun = ndl;
#else
    float sun = ndl * sunVisibility(ndl);
#endif
    vec3 ambient = mix(u_ambientGround, u_ambientSky, v_light.y * 0.5 + 0.5);
    vec3 lit = albedo.rgb * (ambient + u_sunColor * sun);
    float fog = v_splatAndFog.y;
    fragColor = vec4(mix(lit, u_fogColor, fog * fog), albedo.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0));
}
)";

const char* const kDepthFragment = R"(
void main() {
}
)";

// On the far plane, drawn after the opaque meshes: only pixels that nothing covers are shaded.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec2 u_tanHalf;
uniform vec3 u_toSun;
uniform vec3 u_sky;
uniform vec3 u_horizon;
uniform vec3 u_sunColor;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(u_forward + u_right * (v_ndc.x * u_tanHalf.x) + u_up * (v_ndc.y * u_tanHalf.y));
    float up = ray.y;
    vec3 c = mix(u_horizon, u_sky, pow(clamp(up, 0.0, 1.0), 0.45));
    c = mix(c, u_horizon * 0.92, clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(ray, u_toSun), 0.0);
    // The sun's disc, s^900, is exp2(900 log2(s)) and log2(s) is (s - 1) / ln 2 where the disc
    // is not black: one exp2 instead of a pow. The halo is s^12.
    float disc = exp2(1298.4 * (s - 1.0));
    float s4 = s * s * s * s;
    // The glow stays above the horizon, so the land's far edge meets a plain haze.
    c += u_sunColor * (disc * 1.5 + s4 * s4 * s4 * 0.18) * smoothstep(-0.01, 0.12, up);
    fragColor = vec4(c, 1.0);
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_coverage;  // 1 where the texture is coverage, drawn as white
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out float v_coverage;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_coverage = a_coverage;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in float v_coverage;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    vec4 t = texture(u_texture, v_uv);
    fragColor = mix(t, vec4(1.0, 1.0, 1.0, t.r), v_coverage) * v_color;
}
)";

}  // namespace furrow::shaders
