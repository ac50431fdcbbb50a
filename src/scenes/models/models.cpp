/*
 * Gathers the mesh tables of the model files into one list and places models in the world as
 * objects with a renderer. For props, propModel turns a kind's name into a model with its natural
 * size, and showProp divides the wanted size by that natural size to get the scale. A wrong
 * natural size therefore shows up as a prop of the wrong size.
 */
#include "scenes/models/models.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "scenes/models/model_parts.hpp"

namespace furrow::models {

namespace {

std::string normalisedKind(std::string_view kind) {
    // "Hay-Stack" and "hay stack" both become "haystack". The cast to unsigned char matters
    // because tolower is undefined for negative values.
    std::string out;
    for (const char c : kind)
        if (c != ' ' && c != '_' && c != '-')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Each name is in normalised form and has its own branch in propModel; a new kind needs both.
constexpr std::string_view kKinds[] = {"fence", "wall", "gate", "haystack", "bales",
                                       "rock",  "bush", "tree", "barn",     "silo"};

}  // namespace

std::span<const MeshSource> meshSources() {
    // Filled once, on the first call, and kept static so that the returned span stays valid.
    static const std::vector<MeshSource> all = [] {
        std::vector<MeshSource> v;
        for (const auto part : {tractorMeshes(), loadMeshes(), farmMeshes(), propMeshes()})
            v.insert(v.end(), part.begin(), part.end());
        return v;
    }();
    return all;
}

Image paletteImage() { return palette::image(kSwatchColours); }

SceneObject addModel(World& world, SceneObject parent, std::string name, const Model& model, Vec3 localPos, Quat turn,
                     Vec3 scale) {
    SceneObject o = world.create(std::move(name), parent);
    o.transform().setLocalPosition(localPos);
    o.transform().setLocalRotation(turn);
    o.transform().setLocalScale(scale);
    RendererData r;
    r.mesh = model.mesh;
    r.materials = model.materials;
    o.components()->renderer = std::move(r);
    return o;
}

std::span<const std::string_view> propKinds() { return kKinds; }

std::optional<PropModel> propModel(std::string_view kind, std::uint32_t variety) {
    const std::string k = normalisedKind(kind);
    const Material weathered = textured({1.0f, 0.93f, 0.85f, 1}, "wood", 0.8f);
    const Material stone = plain(colours::Stone);
    if (k == "fence") return PropModel{{"model/fence", {weathered}}, {3.0f, 1.32f, 0.19f}, 3.0f};
    if (k == "wall") return PropModel{{"model/wall", {stone}}, {3.0f, 1.12f, 0.7f}, 3.0f};
    if (k == "gate") return PropModel{{"model/farm_gate", {weathered}}, {3.8f, 1.5f, 0.2f}};
    if (k == "haystack")
        return PropModel{{"model/haystack", {textured(colours::Hay, "hay", 0.6f)}}, {3.8f, 3.35f, 3.8f}};
    if (k == "bales")
        return PropModel{{"model/round_bales", {textured(colours::Hay, "hay", 0.8f)}}, {2.66f, 2.4f, 1.2f}};
    if (k == "rock")
        return PropModel{{"model/rock" + std::to_string(variety % 3 + 1), {plain({0.52f, 0.52f, 0.5f, 1})}},
                         {2.6f, 1.5f, 2.0f}};
    if (k == "bush")
        return PropModel{{"model/bush" + std::to_string(variety % 2 + 1), {plain({0.26f, 0.48f, 0.2f, 1})}},
                         {2.2f, 1.4f, 1.8f}};
    if (k == "tree") {
        // Indexed by variety % 3, so the order must match the trees that tree() picks for the same
        // variety.
        constexpr Vec3 kSizes[] = {{4.9f, 7.0f, 4.0f}, {3.8f, 7.1f, 3.8f}, {2.6f, 7.2f, 2.6f}};
        return PropModel{tree(variety), kSizes[variety % 3], 0.0f, true};
    }
    // The size covers the whole mesh, not just the walls: 14.8 is the roof's length, 13.6 the top
    // of the flag's pole and 11.2 the span of the eaves.
    if (k == "barn") return PropModel{barn(), {14.8f, 13.6f, 11.2f}};
    if (k == "silo") return PropModel{silo(), {5.5f, 15.0f, 5.5f}};
    return std::nullopt;
}

bool showProp(World& world, SceneObject parent, std::string_view kind, Vec3 size, std::uint32_t variety) {
    const std::optional<PropModel> prop = propModel(kind, variety);
    if (!prop) return false;
    const Vec3 natural = prop->size;
    if (prop->section > 0.0f) {
        // Picks the whole number of sections nearest to the length, then stretches them to fill
        // it. A fence 10 long gets 3 sections of 3.33, scaled by 1.11 and centred at -3.33, 0 and
        // 3.33. At least one is kept, so a short length never divides by zero.
        const int n = std::max(1, static_cast<int>(std::lround(size.x / prop->section)));
        const float len = size.x / static_cast<float>(n);
        const Vec3 scale{len / prop->section, size.y / natural.y, size.z / natural.z};
        for (int i = 0; i < n; ++i)
            addModel(world, parent, "Section", prop->model, {-size.x / 2 + len * (static_cast<float>(i) + 0.5f), 0, 0},
                     {}, scale);
    } else if (prop->keepsShape) {
        // Height alone sets the scale; the wanted x and z are ignored.
        const float s = size.y / natural.y;
        addModel(world, parent, "Model", prop->model, {}, {}, {s, s, s});
    } else {
        addModel(world, parent, "Model", prop->model, {}, {},
                 {size.x / natural.x, size.y / natural.y, size.z / natural.z});
    }
    return true;
}

}  // namespace furrow::models
