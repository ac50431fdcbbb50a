#pragma once

#include <string>

#include "engine/render/model_kit.hpp"
#include "scenes/models/models.hpp"

// What the model files share: materials, a few colours, and turns that lay the kit's y-axis
// solids along the other axes.
namespace furrow::models {

[[nodiscard]] inline Material plain(Color c) {
    Material m;
    m.color = c;
    return m;
}

// The kit's uvs are metres: a texture repeats `perMetre` times a metre.
[[nodiscard]] inline Material textured(Color c, std::string texture, float perMetre) {
    Material m = plain(c);
    m.mainTexture = Texture2D{std::move(texture)};
    m.mainTextureScale = {perMetre, perMetre};
    return m;
}

namespace colours {
inline constexpr Color Dark{0.13f, 0.13f, 0.14f, 1};
inline constexpr Color Rubber{0.1f, 0.1f, 0.1f, 1};
inline constexpr Color Glass{0.3f, 0.42f, 0.5f, 1};
inline constexpr Color Lamp{1.0f, 0.95f, 0.78f, 1};
inline constexpr Color Tail{0.85f, 0.12f, 0.06f, 1};
inline constexpr Color Hay{0.93f, 0.8f, 0.45f, 1};
inline constexpr Color Wood{1.1f, 1.0f, 0.9f, 1};  // a tint of the wood texture
inline constexpr Color Bark{0.36f, 0.26f, 0.18f, 1};
inline constexpr Color Stone{0.6f, 0.6f, 0.57f, 1};
inline constexpr Color White{0.93f, 0.93f, 0.9f, 1};
}  // namespace colours

// y along x, and y along z.
[[nodiscard]] inline Quat alongX() { return Quat::axisAngle(Vec3::forward(), -90.0f); }
[[nodiscard]] inline Quat alongZ() { return Quat::axisAngle(Vec3::right(), 90.0f); }

[[nodiscard]] inline Pose at(Vec3 p, Quat turn = {}, Vec3 scale = {1, 1, 1}) { return Pose{p, turn, scale}; }

// Each model file's meshes.
std::span<const MeshSource> tractorMeshes();
std::span<const MeshSource> loadMeshes();
std::span<const MeshSource> farmMeshes();
std::span<const MeshSource> propMeshes();

}  // namespace furrow::models
