/*
 * Holds the GLSL for the meshes, depth, sky, water, particles and overlay, and compiles and links
 * it for desktop GL or GLES. The sources carry no version line: build puts header's text in front,
 * then any defines for the fragment stage, so one body serves both platforms and several variants.
 * Attribute locations are fixed in the sources and must agree with the vertex arrays the passes
 * set up. In the mesh, water and particle shaders fog runs from 0 at its start distance to 1 at
 * its end and is squared before it mixes in the fog colour.
 */
#include "engine/render/gl_shaders.hpp"

namespace furrow::shaders {

// The version line must come before anything else in a shader, so this text goes first, ahead of
// the defines.
std::string header(bool gles, bool fragment) {
    if (!gles) return "#version 330 core\n";
    // GLES gives fragment shaders no default precision for floats, nor for shadow samplers;
    // without these lines the lit shader would not compile there.
    return fragment ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2DShadow;\n"
                    : "#version 300 es\n";
}

// Returns the program's id, or 0 with the reason in error; on success error is left as it was. No
// shader or program object outlives a failure. defines may be empty but not null, and must end in
// a newline so that the body starts on its own line.
GLuint build(const GlApi& gl, bool gles, const char* vertex, const char* fragment, std::string& error,
             const char* defines) {
    auto compile = [&](GLenum type, const char* body) -> GLuint {
        const bool isFragment = type == GL_FRAGMENT_SHADER;
        // Only the fragment stage sees the defines: the variants of a program share one vertex
        // stage and must accept its outputs as they are.
        const std::string source = header(gles, isFragment) + (isFragment ? defines : "") + body;
        const char* text = source.c_str();
        const GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &text, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            // GL cuts a longer log to fit and still ends it with a zero.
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
    // Still attached, so GL only marks them now and frees them along with the program.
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

// The normal's matrix comes separately from the model's, since an uneven scale would tilt normals
// that went through the model matrix. The texture transform scales by xy and shifts by zw; the
// second layer takes the mesh's raw uv instead, so a scrolled main texture does not drag it along.
// Fog with a start of 50 and an end of 250 is 0.5 at a distance of 150, which the fragment shader
// squares to 0.25; the floor of 0.001 avoids a division by zero when start and end are equal. For
// gl_Position to match between programs, its inputs and arithmetic must stay the same in each.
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
// Few outputs: a software rasteriser sets up every one of them for every triangle. The colour is
// the instance's, the same at every corner: flat, it is not interpolated for every pixel.
flat out vec4 v_color;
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

// With TWO_LAYERS defined, the terrain's second layer of bare earth blended in by the vertices'
// splat weight, and its crops where the weight is below 0. The earth's shading comes from the
// main texture's alpha: a second texture would double what a software rasteriser fetches.
// With SUNLIT defined, no shadow map: for what no shadow can reach. A software
// rasteriser runs both sides of every branch, so these are separate programs.
const char* const kLitFragment = R"(
flat in vec4 v_color;
in vec2 v_light;
in vec4 v_uv;
in vec2 v_splatAndFog;
in vec3 v_shadow;
uniform sampler2D u_texture;
#ifdef TWO_LAYERS
// A crop field in one of the farm's plots, which the ground's cover parcels 45 by 30 m from the
// land's corner: here in tiles of the second layer, 15 m. Each plot has its crop and the way its
// rows run; `grass` and `soil` are the two layers' colours here.
vec3 cropField(vec3 grass, vec3 soil) {
    vec2 t = v_uv.zw;
    vec2 plot = floor(t / vec2(3.0, 2.0));
    float kind = mod(plot.x * 5.0 + plot.y * 3.0, 4.0);
    float rows = (mod(plot.x + plot.y, 2.0) < 0.5 ? t.y : t.x) * 12.0;  // 1.25 m apart
    float ridge = smoothstep(0.2, 0.8, 1.0 - abs(fract(rows) - 0.5) * 2.0);
    // Rows a few pixels apart or less melt into their mean rather than shimmer.
    ridge = mix(ridge, 0.6, clamp((fwidth(rows) - 0.12) * 4.0, 0.0, 1.0));
    float detail = 0.8 + 0.5 * clamp(dot(grass, vec3(0.9, 1.2, 0.9)), 0.0, 1.0);
    vec3 crop = kind < 0.5 ? vec3(0.3, 0.48, 0.15) : kind < 1.5 ? vec3(0.74, 0.62, 0.32) : vec3(0.5, 0.58, 0.24);
    vec3 sown = mix(mix(soil, crop, 0.5) * 0.8, crop, ridge) * detail;
    vec3 ploughed = soil * mix(0.75, 1.05, ridge);
    return kind > 2.5 ? ploughed : sown;
}
#endif
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
out vec4 fragColor;

#ifndef SUNLIT
uniform sampler2DShadow u_shadowMap;

// One tap, compared and filtered by the sampler over 2x2 texels: on a coarse map as soft as four
// taps on a fine one, at a quarter of the fetches. The map's border texels keep the far depth, so
// what lies outside the map samples them and is lit, without a branch.
float sunVisibility(float ndl) {
    vec3 p = v_shadow;
    float d = p.z - (0.0015 + 0.003 * (1.0 - ndl));
    return texture(u_shadowMap, vec3(p.xy, d));
}
#endif

void main() {
    vec4 albedo = texture(u_texture, v_uv.xy) * v_color;
#ifdef TWO_LAYERS
    // Bare earth where the weight is above 0, crops where it is below.
    vec3 soil = mix(vec3(0.3, 0.21, 0.12), vec3(0.62, 0.48, 0.32), albedo.a) * v_color.rgb;
    vec3 grass = albedo.rgb;
    albedo.a = v_color.a;
    albedo.rgb = mix(grass, soil, clamp(v_splatAndFog.x, 0.0, 1.0));
    albedo.rgb = mix(albedo.rgb, cropField(grass, soil), clamp(-v_splatAndFog.x, 0.0, 1.0));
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

// Uses the same locations as the lit shader for position and model matrix, so the same vertex
// arrays and instance data can feed both. No offset is added to the depth here: sunVisibility
// takes its bias off when it compares, 0.0015 where a surface faces the sun and up to 0.0045 where
// the light grazes it.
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

// The rasteriser writes the depth by itself, so there is no colour to output. A discard or a
// written depth here would cost the early depth test.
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

// Rebuilds the view ray from the camera's axes: the screen's centre looks along u_forward, and
// with a u_tanHalf.x of 1 the side edge looks 45 degrees off. It is normalised for each pixel
// because interpolation runs over a flat plane. The vertices form one triangle, (-1,-1), (3,-1),
// (-1,3), that covers the screen; at depth 1 it passes over a depth buffer cleared to 1 only with
// GL_LEQUAL. The 0.45 power lifts the sky's colour quickly: at a height of 0.1 it already has
// about 0.36 of the way from the horizon. The disc falls to half about 2.2 degrees from its
// centre.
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

// A water surface: a plane whose splat says whether it has a shore at its ends as well as its
// sides (a pond) or only at its sides (a stretch of a stream, which meets the next end to end).
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in float a_splat;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_texTransform;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec2 u_fog;
out vec4 v_uv;     // the scrolled ripples' uv; metres from the middle across and along
out vec4 v_bank;   // metres to the shore across and along, whether the ends are shore; the fog's
out vec3 v_toEye;
flat out float v_alpha;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    vec2 size = vec2(length(i_model0.xyz), length(i_model2.xyz));
    v_uv = vec4(a_uv * i_texTransform.xy + i_texTransform.zw, (a_uv - 0.5) * size);
    float fog = clamp((length(world.xyz - u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    v_bank = vec4(size * 0.5, a_splat, fog * fog);
    v_toEye = u_cameraPos - world.xyz;
    v_alpha = i_color.a;
    gl_Position = u_viewProj * world;
}
)";

// Deep water dark and clear of the bed, shallow water lighter and see-through, a rim of foam at
// the shore; two trains of ripples cross, scrolled with the texture, and tilt the surface that
// mirrors the sky and glints in the sun.
const char* const kWaterFragment = R"(
in vec4 v_uv;
in vec4 v_bank;
in vec3 v_toEye;
flat in float v_alpha;
uniform sampler2D u_texture;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambientSky;
uniform vec3 u_fogColor;
uniform vec3 u_sky;
out vec4 fragColor;
void main() {
    vec2 toBank = v_bank.xy - abs(v_uv.zw);
    float shore = v_bank.z > 0.5 ? min(toBank.x, toBank.y) : toBank.x;
    float depth = clamp(shore / 3.5, 0.0, 1.0);
    vec3 a = texture(u_texture, v_uv.xy).rgb;
    vec3 b = texture(u_texture, vec2(-v_uv.y, v_uv.x) * 0.77 + 0.31).rgb;
    vec2 tilt = vec2(a.g - b.g, a.r - b.r) * 1.6;
    vec3 n = normalize(vec3(tilt.x, 1.0, tilt.y));
    vec3 eye = normalize(v_toEye);
    float facing = max(dot(n, eye), 0.0);
    float fresnel = 0.03 + 0.67 * pow(1.0 - facing, 5.0);
    vec3 body = mix(vec3(0.24, 0.42, 0.34), vec3(0.06, 0.25, 0.33), depth);
    body *= u_ambientSky + u_sunColor * max(u_toSun.y, 0.0) * 0.8;
    vec3 sky = mix(u_fogColor, u_sky, clamp(reflect(-eye, n).y * 3.0 + 0.35, 0.0, 1.0));
    vec3 c = mix(body, sky, fresnel);
    float glint = pow(max(dot(reflect(-u_toSun, n), eye), 0.0), 120.0);
    c += u_sunColor * glint * 1.6;
    float foam = (1.0 - smoothstep(0.1, 0.7, shore + (a.b - 0.58) * 0.8)) * 0.8;
    c = mix(c, vec3(0.85, 0.88, 0.85) * (u_ambientSky + u_sunColor * 0.6), foam);
    float alpha = mix(0.55, 0.93, depth) * v_alpha / 0.9;
    alpha = max(alpha, foam) * smoothstep(0.0, 0.12, shore);
    fragColor = vec4(mix(c, u_fogColor, v_bank.w), alpha);
}
)";

// Dust, smoke, mud and spray: each a soft disc facing the camera, from its particle's place, size
// and colour. Drawn as an octagon round the part of the disc the fragment shader keeps, a strip of
// eight corners: a faint puff's shows less, and puffs near the camera fill much of the screen.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 i_place;  // position, radius
layout(location = 1) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_cameraPos;
uniform vec2 u_fog;
out vec2 v_corner;
out vec4 v_color;
out float v_fog;
void main() {
    // The strip's corners zigzag round the octagon: 0, 1, 7, 2, 6, 3, 5, 4.
    int k = gl_VertexID == 0 ? 0 : (gl_VertexID & 1) == 1 ? (gl_VertexID + 1) / 2 : 8 - gl_VertexID / 2;
    float angle = (float(k) + 0.5) * 0.785398;
    // Where alpha * (1 - r^2)^2 stays at or above the fragment shader's 0.004, with a hair to spare.
    float kept = sqrt(max(1.0 - sqrt(0.004 / max(i_color.a, 0.004)), 0.0)) * 1.01;
    vec2 c = vec2(cos(angle), sin(angle)) * (kept / 0.92388);
    vec3 p = i_place.xyz + (u_right * c.x + u_up * c.y) * i_place.w;
    float fog = clamp((length(p - u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    v_corner = c;
    v_color = i_color;
    v_fog = fog * fog;
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// v_corner is measured in radii, so the alpha fades as (1 - r^2)^2: at half the radius it is
// 0.5625 of the middle's. The cut at 0.004 has to match the one in kParticleVertex, which sizes
// the octagon by it. For an alpha of 0.064 there, sqrt(0.004 / 0.064) is 0.25, so the disc is kept
// to sqrt(0.75) * 1.01, about 0.875 of the radius, and the corners lie at 0.947 so that the flat
// sides clear it. At an alpha of 0.004 or less the octagon shrinks to a point.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
in float v_fog;
uniform vec3 u_light;
uniform vec3 u_fogColor;
out vec4 fragColor;
void main() {
    float edge = max(1.0 - dot(v_corner, v_corner), 0.0);
    float alpha = v_color.a * edge * edge;
    if (alpha < 0.004) discard;
    // Lit from above: a puff's top is the brighter.
    vec3 c = v_color.rgb * u_light * (0.95 + 0.2 * v_corner.y);
    fragColor = vec4(mix(c, u_fogColor, v_fog), alpha);
}
)";

// Positions are pixels from the top left with y downwards, so y is flipped on the way to clip
// space. On an 800 by 600 screen, (0, 0) goes to (-1, 1), (200, 150) to (-0.5, 0.5) and (800, 600)
// to (1, -1).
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

// A coverage texture has only a red channel and would otherwise draw as opaque red; here it
// becomes white with red as its alpha, then takes the tint. Coverage of 0.5 under a tint of alpha
// 0.8 gives the tint's full colour at alpha 0.4. Colour is not multiplied by alpha, since the
// overlay's blend factors do that. v_coverage picks one reading or the other and should be exactly
// 0 or 1.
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
