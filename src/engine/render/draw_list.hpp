#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mat4.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture_library.hpp"
#include "platform/math.hpp"

namespace furrow {

// Light, sky and fog of a frame.
struct Environment {
    Color sky{0.55f, 0.75f, 0.95f, 1};
    Color horizon{0.85f, 0.9f, 0.95f, 1};
    Color ground{0.3f, 0.28f, 0.22f, 1};   // ambient from below
    Color ambient{0.4f, 0.45f, 0.52f, 1};  // ambient from above
    Color sunColor{0.85f, 0.8f, 0.7f, 1};
    Vec3 sunDirection = normalize(Vec3{-0.4f, -0.8f, 0.45f});  // the way the light travels
    float fogStart = 80.0f;
    float fogEnd = 420.0f;
    bool shadows = true;
};

// The frame's light for a sun travelling along `sunDirection`: `day`'s colours while it stands
// high, warming to an evening's as it sinks towards the horizon.
[[nodiscard]] Environment underSun(const Environment& day, Vec3 sunDirection);

struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

// One sub-mesh drawn with one material.
struct MeshDraw {
    const MeshLibrary::Entry* mesh = nullptr;
    std::uint32_t subMesh = 0;
    Mat4 model;
    Color color;
    TextureId texture = TextureLibrary::kWhite;
    std::array<float, 4> textureTransform{1, 1, 0, 0};  // scale x, y, offset x, y
    TextureId secondTexture = TextureLibrary::kWhite;   // terrain's second layer, blended by splat
    std::array<float, 2> secondScale{0, 0};             // zero: no second layer
};

// A soft disc of dust, smoke or spray, facing the camera; laid out as the GPU reads it.
struct ParticleSprite {
    Vec3 position;
    float radius = 0.0f;
    Color color;
};
static_assert(sizeof(ParticleSprite) == 8 * sizeof(float));

struct SceneDrawList {
    bool hasCamera = false;
    CameraView camera;
    Environment environment;
    std::vector<MeshDraw> draws;
    std::span<const ParticleSprite> particles;  // drawn after the blended meshes
};

// A textured, tinted quad in screen pixels (origin top-left), corners in order round the edge
// starting top-left; uv given per corner.
struct Quad2D {
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    Color color;
    TextureId texture = TextureLibrary::kWhite;
};

// Drawn in order, over the 3D scene.
using QuadList = std::vector<Quad2D>;

struct FrameDrawList {
    int width = 0;
    int height = 0;
    SceneDrawList scene;
    QuadList overlay;
};

// An axis-aligned quad, for the common case.
[[nodiscard]] inline Quad2D rectQuad(float x0, float y0, float x1, float y1, Color color,
                                     TextureId texture = TextureLibrary::kWhite, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) {
    Quad2D q;
    q.corners = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
    q.uvs = {uv0, Vec2{uv1.x, uv0.y}, uv1, Vec2{uv0.x, uv1.y}};
    q.color = color;
    q.texture = texture;
    return q;
}

}  // namespace furrow
