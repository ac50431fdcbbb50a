#include "engine/render/gl_shaders.hpp"

namespace furrow::shaders {

std::string header(bool gles, bool fragment) {
    if (!gles) return "#version 330 core\n";
    return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2DShadow;\n"
                    : "#version 300 es\n";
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
uniform mat4 u_shadowMatrix;
uniform vec2 u_secondScale;
uniform vec3 u_cameraPos;
uniform vec2 u_fog;
// Few outputs: a software rasteriser sets up every one of them for every triangle.
out vec4 v_color;
out vec3 v_normal;
out vec4 v_uv;           // the main texture's uv, then the second layer's
out vec2 v_splatAndFog;  // the second layer's weight; the fog's
out vec4 v_shadow;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    v_color = i_color;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = vec4(a_uv * i_texTransform.xy + i_texTransform.zw, a_uv * u_secondScale);
    float fog = clamp((length(world.xyz - u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    v_splatAndFog = vec2(a_splat, fog);
    v_shadow = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec4 v_color;
in vec3 v_normal;
in vec4 v_uv;
in vec2 v_splatAndFog;
in vec4 v_shadow;
uniform sampler2D u_texture;
uniform sampler2D u_second;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform float u_useSecond;
uniform float u_shadowTexel;
out vec4 fragColor;

float sunVisibility(float ndl) {
    if (u_shadowTexel <= 0.0) return 1.0;
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    float d = p.z - bias;
    float s = 0.0;
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * u_shadowTexel, d));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * u_shadowTexel, d));
    return s * 0.25;
}

void main() {
    vec4 albedo = texture(u_texture, v_uv.xy) * v_color;
    if (u_useSecond > 0.5)
        albedo.rgb = mix(albedo.rgb, texture(u_second, v_uv.zw).rgb * v_color.rgb, clamp(v_splatAndFog.x, 0.0, 1.0));
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_toSun), 0.0);
    float sun = ndl * sunVisibility(ndl);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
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
    // The glow stays above the horizon, so the land's far edge meets a plain haze.
    c += u_sunColor * (pow(s, 900.0) * 1.5 + pow(s, 12.0) * 0.18) * smoothstep(-0.01, 0.12, up);
    fragColor = vec4(c, 1.0);
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_texture;  // slot, and 1 where that texture is coverage
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out vec2 v_texture;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_texture = a_texture;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in vec2 v_texture;
uniform sampler2D u_slot0;
uniform sampler2D u_slot1;
uniform sampler2D u_slot2;
uniform sampler2D u_slot3;
out vec4 fragColor;
void main() {
    // Every slot is sampled, outside any branch, so that mipmaps see well-defined derivatives.
    vec4 t0 = texture(u_slot0, v_uv), t1 = texture(u_slot1, v_uv);
    vec4 t2 = texture(u_slot2, v_uv), t3 = texture(u_slot3, v_uv);
    float s = v_texture.x;
    vec4 t = s < 0.5 ? t0 : s < 1.5 ? t1 : s < 2.5 ? t2 : t3;
    fragColor = mix(t, vec4(1.0, 1.0, 1.0, t.r), v_texture.y) * v_color;
}
)";

}  // namespace furrow::shaders
