#pragma once

#include <initializer_list>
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
inline constexpr Color Hay{0.93f, 0.8f, 0.45f, 1};
inline constexpr Color Wood{1.1f, 1.0f, 0.9f, 1};  // a tint of the wood texture
inline constexpr Color Stone{0.6f, 0.6f, 0.57f, 1};
}  // namespace colours

// The flat colours of the palette texture, each a cell of it.
enum Swatch : int {
    FieldGreen,
    FieldYellow,
    BigRed,
    BigWhite,
    Dark,
    Rubber,
    Glass,
    Lamp,
    Tail,
    White,
    Shadow,  // openings: doors and windows
    Plinth,
    MillWhite,
    Cloth,
    Twine,
    OakBark,
    OakLeaves,
    PineBark,
    PineNeedles,
    BirchBark,
    BirchLeaves,
    Straw,
    Denim,
    Fur,
    kSwatches
};

inline constexpr Color kSwatchColours[kSwatches] = {
    {0.2f, 0.52f, 0.17f, 1},  {0.96f, 0.78f, 0.12f, 1}, {0.74f, 0.1f, 0.07f, 1}, {0.93f, 0.93f, 0.9f, 1},
    {0.13f, 0.13f, 0.14f, 1}, {0.1f, 0.1f, 0.1f, 1},    {0.3f, 0.42f, 0.5f, 1},  {1.0f, 0.95f, 0.78f, 1},
    {0.85f, 0.12f, 0.06f, 1}, {0.93f, 0.93f, 0.9f, 1},  {0.1f, 0.08f, 0.07f, 1}, {0.22f, 0.22f, 0.24f, 1},
    {0.9f, 0.87f, 0.8f, 1},   {0.94f, 0.92f, 0.86f, 1}, {0.75f, 0.3f, 0.12f, 1}, {0.36f, 0.26f, 0.18f, 1},
    {0.3f, 0.54f, 0.2f, 1},   {0.4f, 0.28f, 0.2f, 1},   {0.16f, 0.4f, 0.22f, 1}, {0.88f, 0.86f, 0.8f, 1},
    {0.48f, 0.68f, 0.28f, 1}, {0.9f, 0.78f, 0.42f, 1},  {0.25f, 0.35f, 0.6f, 1}, {0.5f, 0.32f, 0.17f, 1},
};

// The material of the sub-mesh whose parts take their colours from the palette.
[[nodiscard]] inline Material onPalette() {
    Material m;
    m.mainTexture = Texture2D{std::string(kPaletteTexture)};
    return m;
}

// The mesh, its slots listed in `cells` (a swatch each, or -1 for a sub-mesh of their own)
// coloured from the palette.
[[nodiscard]] inline MeshData painted(const ModelBuilder& b, std::initializer_list<int> cells) {
    return b.build(std::span<const int>(cells.begin(), cells.size()), kSwatches);
}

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
