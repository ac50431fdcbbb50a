#include "engine/render/scene_collector.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/world.hpp"

namespace furrow {

namespace {

// The world box round a model-space box.
std::pair<Vec3, Vec3> worldBox(const Mat4& model, Vec3 lo, Vec3 hi) {
    Vec3 wlo = model.transformPoint(lo), whi = wlo;
    for (int i = 1; i < 8; ++i) {
        const Vec3 p =
            model.transformPoint({(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z});
        wlo = {std::min(wlo.x, p.x), std::min(wlo.y, p.y), std::min(wlo.z, p.z)};
        whi = {std::max(whi.x, p.x), std::max(whi.y, p.y), std::max(whi.z, p.z)};
    }
    return {wlo, whi};
}

// From `eye` to the nearest point of a world box; zero inside it.
float distanceToBox(Vec3 lo, Vec3 hi, Vec3 eye) {
    const Vec3 nearest{std::clamp(eye.x, lo.x, hi.x), std::clamp(eye.y, lo.y, hi.y), std::clamp(eye.z, lo.z, hi.z)};
    return distance(nearest, eye);
}

// Whether a world box [lo, hi] seen from `eye` is lost in the fog: wholly past the fog's end,
// where it shows in the fog's colour alone, with the ground `ground` (a height field's draw)
// behind it along every ray through it, which the fog colours the same. Against the sky it
// would still show.
bool hiddenInFog(const MeshDraw& ground, Vec3 eye, Vec3 lo, Vec3 hi, float fogEnd) {
    const MeshData& field = ground.mesh->mesh;
    // The fog is worked out at the ground's corners: every corner of the coarsest cell (or its
    // skirt) round a point of ground behind the box lies past the fog's end too.
    const float cell = field.cellSize * static_cast<float>(1 << (std::max(field.lodLevels, 1) - 1));
    const float rise = field.boundsMax.y - field.boundsMin.y;
    if (distanceToBox(lo, hi, eye) < fogEnd + std::sqrt(2.0f * cell * cell + rise * rise) + field.skirt) return false;
    const Vec3 origin = ground.model.transformPoint({});
    const std::array<Vec3, 4> top{Vec3{lo.x, hi.y, lo.z}, Vec3{hi.x, hi.y, lo.z}, Vec3{lo.x, hi.y, hi.z},
                                  Vec3{hi.x, hi.y, hi.z}};
    float across = 1e9f;
    for (const Vec3& c : top) across = std::min(across, std::hypot(c.x - eye.x, c.z - eye.z));
    // Past the box, a few metres at a time: once the rays through its top corners all run under
    // the lowest sample of the ground round them, so does every ray through the box, and each
    // has met the ground on the way.
    const float step = std::max(field.cellSize * 4.0f, 1e-3f) / std::max(across, 1e-3f);
    for (float t = 1.0f + step; t < 1e4f; t += step) {
        Vec2 rlo{1e9f, 1e9f}, rhi{-1e9f, -1e9f};
        float highest = -1e9f;
        for (const Vec3& c : top) {
            const Vec3 p = eye + (c - eye) * t - origin;
            rlo = {std::min(rlo.x, p.x), std::min(rlo.y, p.z)};
            rhi = {std::max(rhi.x, p.x), std::max(rhi.y, p.z)};
            highest = std::max(highest, p.y);
        }
        const std::optional<float> low = meshes::lowestUnder(field, rlo, rhi);
        if (!low) return false;
        if (highest < *low) return true;
    }
    return false;
}

// Leaves out of `list` what the fog hides in front of its first height field.
void dropFogged(SceneDrawList& list, Vec3 eye) {
    // The ground is drawn chunk by chunk with one pose; only a ground that is moved, not turned
    // or scaled, is looked along.
    const auto ground = std::find_if(list.draws.begin(), list.draws.end(), [](const MeshDraw& d) {
        const Mat4& m = d.model;
        return d.mesh->mesh.heightField() && m.at(0, 0) == 1.0f && m.at(1, 1) == 1.0f && m.at(2, 2) == 1.0f &&
               m.at(0, 1) == 0.0f && m.at(0, 2) == 0.0f && m.at(1, 0) == 0.0f && m.at(1, 2) == 0.0f &&
               m.at(2, 0) == 0.0f && m.at(2, 1) == 0.0f;
    });
    if (ground == list.draws.end()) return;
    const MeshDraw terrain = *ground;
    const float fogEnd = list.environment.fogEnd;
    std::erase_if(list.draws, [&](const MeshDraw& d) {
        if (d.mesh->mesh.heightField() || d.subMesh >= d.mesh->mesh.subMeshes.size()) return false;
        const SubMesh& sm = d.mesh->mesh.subMeshes[d.subMesh];
        const auto [lo, hi] = worldBox(d.model, sm.boundsMin, sm.boundsMax);
        return hiddenInFog(terrain, eye, lo, hi, fogEnd);
    });
}

}  // namespace

WorldMatrices::WorldMatrices(const World& world) : m_world(world) {}

const Mat4& WorldMatrices::of(ObjectId id) {
    if (id.index >= m_matrices.size()) {
        m_matrices.resize(id.index + 1);
        m_done.resize(id.index + 1, 0);
    }
    if (m_done[id.index] == id.generation) return m_matrices[id.index];
    Mat4 local = Mat4::trs(m_world.localPosition(id), m_world.localRotation(id), m_world.localScale(id));
    const ObjectId parent = m_world.parent(id);
    Mat4 world = m_world.alive(parent) ? of(parent) * local : local;
    m_matrices[id.index] = world;
    m_done[id.index] = id.generation;
    return m_matrices[id.index];
}

Environment underSun(const Environment& day, Vec3 sunDirection) {
    Environment e = day;
    e.sunDirection = sunDirection;
    // Full day above about 33 degrees, full evening below about 20.
    const float dusk = 1.0f - std::clamp((-sunDirection.y - 0.34f) / 0.21f, 0.0f, 1.0f);
    if (dusk <= 0.0f) return e;
    const auto toward = [dusk](Color from, Color to) {
        return Color{from.r + (to.r - from.r) * dusk, from.g + (to.g - from.g) * dusk, from.b + (to.b - from.b) * dusk,
                     1};
    };
    e.sky = toward(day.sky, {0.33f, 0.42f, 0.66f, 1});
    e.horizon = toward(day.horizon, {0.96f, 0.7f, 0.5f, 1});
    e.sunColor = toward(day.sunColor, {1.0f, 0.62f, 0.34f, 1});
    e.ambient = toward(day.ambient, {0.4f, 0.36f, 0.46f, 1});
    e.ground = toward(day.ground, {0.27f, 0.21f, 0.18f, 1});
    e.fogStart = day.fogStart * (1.0f - 0.3f * dusk);
    e.fogEnd = day.fogEnd * (1.0f - 0.15f * dusk);
    return e;
}

SceneDrawList SceneCollector::collect(World& world, SceneObject camera, const Environment& environment) {
    SceneDrawList list;
    list.environment = environment;
    WorldMatrices matrices(world);
    const Material plain;
    const Components* lens = camera ? camera.readComponents() : nullptr;
    if (lens != nullptr && lens->camera) {
        list.hasCamera = true;
        list.camera.position = world.position(camera.id());
        list.camera.rotation = world.rotation(camera.id());
        list.camera.fieldOfView = lens->camera->fieldOfView;
    }
    const std::optional<Vec3> eye = list.hasCamera ? std::optional(list.camera.position) : std::nullopt;
    for (const ObjectId id : world.objects()) {
        if (!world.activeInHierarchy(id)) continue;
        const Components* c = world.readComponents(id);
        if (c == nullptr) continue;
        const std::string& name = world.name(id);
        if (name == "Directlght" || name == "Directional Light")
            list.environment = underSun(environment, normalize(world.rotation(id) * Vec3::forward()));
        if (!c->renderer || !c->renderer->enabled || c->renderer->mesh.empty()) continue;
        const RendererData& r = *c->renderer;
        const MeshLibrary::Entry* entry = m_assets.meshes.find(r.mesh);
        if (entry == nullptr) {
            if (m_missing.insert(r.mesh).second)
                std::fprintf(stderr, "renderer: no mesh named \"%s\" (object \"%s\")\n", r.mesh.c_str(), name.c_str());
            continue;
        }
        const Mat4& model = matrices.of(id);
        const MeshData& mesh = entry->mesh;
        const auto levels = static_cast<std::uint32_t>(std::max(mesh.lodLevels, 1));
        const auto subMeshes = static_cast<std::uint32_t>(mesh.subMeshes.size());
        for (std::uint32_t first = 0; first < subMeshes; first += levels) {
            // One detail level of each chunk, by its distance from the camera.
            std::uint32_t i = first;
            if (levels > 1 && eye) {
                const SubMesh& sm = mesh.subMeshes[first];
                const float cell = length(model.transformDirection({mesh.cellSize, 0, 0}));
                const auto [lo, hi] = worldBox(model, sm.boundsMin, sm.boundsMax);
                const float dist = distanceToBox(lo, hi, *eye);
                i += static_cast<std::uint32_t>(meshes::heightFieldLod(dist, cell, static_cast<int>(levels)));
            }
            // A height field's chunks all take the first material.
            const std::size_t slot = entry->mesh.heightField() ? 0 : i;
            const Material& m =
                r.materials.empty() ? plain : r.materials[std::min<std::size_t>(slot, r.materials.size() - 1)];
            MeshDraw d;
            d.mesh = entry;
            d.subMesh = i;
            d.model = model;
            d.color = m.color;
            d.texture = m_assets.textures.resolve(m.mainTexture.name);
            d.textureTransform = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                                  m.mainTextureOffset.y};
            // A terrain's layers replace the material's texture, tiled by their tile size.
            const Vec2 extent = entry->mesh.uvWorldSize;
            if (c->terrain && !c->terrain->layers.empty() && extent.x > 0.0f) {
                const TerrainLayer& first = c->terrain->layers[0];
                d.texture = m_assets.textures.resolve(first.diffuseTexture.name);
                d.textureTransform = {extent.x / std::max(first.tileSize.x, 0.01f),
                                      extent.y / std::max(first.tileSize.y, 0.01f), 0, 0};
                if (c->terrain->layers.size() > 1) {
                    const TerrainLayer& second = c->terrain->layers[1];
                    d.secondTexture = m_assets.textures.resolve(second.diffuseTexture.name);
                    d.secondScale = {extent.x / std::max(second.tileSize.x, 0.01f),
                                     extent.y / std::max(second.tileSize.y, 0.01f)};
                }
            }
            list.draws.push_back(d);
        }
    }
    if (eye) dropFogged(list, *eye);
    return list;
}

}  // namespace furrow
