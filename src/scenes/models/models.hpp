#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"

// The game's models, made in code with the modelling kit. A scene object shows one through its
// renderer: a mesh by name and one material per slot. The meshes themselves are built only where
// something is drawn (see meshSources); a headless run names them and never builds them.
namespace furrow {
struct VehicleDesign;
}

namespace furrow::models {

struct Model {
    std::string mesh;
    std::vector<Material> materials;
};

struct MeshSource {
    std::string_view name;
    MeshData (*build)();
};

// Every model's mesh, each name once: what a renderer's library is given when it opens.
[[nodiscard]] std::span<const MeshSource> meshSources();
// The texture of the models' flat colours, which it is given with them.
inline constexpr std::string_view kPaletteTexture = "model/palette";
[[nodiscard]] Image paletteImage();

// A child of `parent` that shows `model`.
SceneObject addModel(World& world, SceneObject parent, std::string name, const Model& model, Vec3 localPos,
                     Quat turn = {}, Vec3 scale = {1, 1, 1});

// The two tractors of the garage, 0 and 1, each built on its own vehicle design.
[[nodiscard]] Model tractor(int index);
// The top of the exhaust stack of a tractor built on design `s`, in its body's frame.
[[nodiscard]] Vec3 tractorExhaust(const VehicleDesign& s);
// A tractor's tyre, of radius 1 and 1 wide, rolling about x with its wheel face towards -x
// (mirror it in x for the right-hand side); the rim takes the tractor's trim colour.
[[nodiscard]] Model tractorTyre(int index, bool front);
// How wide a tractor's tyres are, in metres.
[[nodiscard]] float tractorTyreWidth(int index, bool front);
// The car that is pulled, standing on its origin: 1.8 wide and 4 long, with room for its
// wheels of radius 0.4 at (+-0.9, 0.4, +-1.3), each a carWheel (shaped as a tractor's tyre).
[[nodiscard]] Model car(Color paint);
[[nodiscard]] Model carWheel();

// The cargo on the tractor's bed, 1.6 x 1.0 x 1.6: square hay bales or a wooden crate.
[[nodiscard]] Model cargoLoad(bool bales);
// The hay standing at a loading pad, 2.2 x 1.6 x 2.8.
[[nodiscard]] Model baleStack();

// The farm, each standing on its origin: a barn of 14 x 8 x 10 walls under a roof 12 high, a
// silo 5 across and 14 tall, the windmill's tower 12 tall.
[[nodiscard]] Model barn();
[[nodiscard]] Model silo();
[[nodiscard]] Model millTower();
// Its figures, standing on their origins and facing +z: a scarecrow 2.5 tall, the farm dog and a
// crow on the wing.
[[nodiscard]] Model scarecrow();
[[nodiscard]] Model dog();
[[nodiscard]] Model crow();

// Trees of a few kinds, standing on their origin, about 7 tall; picked by `variety`.
[[nodiscard]] Model tree(std::uint32_t variety);

// A gate of the route: a post 5 tall standing on its origin, and the banner across the top, 1
// wide, 1.1 tall and 0.3 deep, centred on its origin, its checks square once scaled to `width`.
[[nodiscard]] Model gatePost(Color paint);
[[nodiscard]] Model gateBanner(Color paint, float width);

// The windmill's four sails, 9 across, turning about x.
[[nodiscard]] Model millSails();

// The garage's turntable, 7 across and 0.3 tall, its top at y = 0; and the garage round it: a
// floor level with the turntable's foot and a plank wall 10 ahead.
[[nodiscard]] Model turntable();
[[nodiscard]] Model garage();
// A whole tractor standing on its origin, its tyres placed as its vehicle design has them.
SceneObject addTractor(World& world, SceneObject parent, std::string name, int index, Quat turn = {});

// What the level files may put on the ground, by kind: fences and walls are laid in sections
// along x, `section` long each (0 for a single piece); `size` is the model's own extent, its
// base at about y = 0 (rocks and bushes sit a little into the ground), centred in x and z.
struct PropModel {
    Model model;
    Vec3 size;
    float section = 0.0f;
    bool keepsShape = false;  // scaled alike in every direction, to the height asked for
};
[[nodiscard]] std::span<const std::string_view> propKinds();
// A kind's model: `variety` picks among the looks of rocks, bushes and trees. Kinds are matched
// without case, spaces, underscores or hyphens ("Hay stack" is "haystack").
[[nodiscard]] std::optional<PropModel> propModel(std::string_view kind, std::uint32_t variety = 0);
// Shows the kind on `parent` at `size` (x along its length, y up): tiled kinds laid section by
// section, trees scaled to its height, the others stretched to fit. Returns false for a kind
// without a model.
bool showProp(World& world, SceneObject parent, std::string_view kind, Vec3 size, std::uint32_t variety = 0);

}  // namespace furrow::models
