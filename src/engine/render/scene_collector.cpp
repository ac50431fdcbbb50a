#include "engine/render/scene_collector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/world.hpp"

namespace furrow {

namespace {

// From `eye` to the nearest point of the world box round a model-space box; zero inside it.
float distanceToBox(const Mat4& model, Vec3 lo, Vec3 hi, Vec3 eye) {
    Vec3 wlo = model.transformPoint(lo), whi = wlo;
    for (int i = 1; i < 8; ++i) {
        const Vec3 p =
            model.transformPoint({(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z});
        wlo = {std::min(wlo.x, p.x), std::min(wlo.y, p.y), std::min(wlo.z, p.z)};
        whi = {std::max(whi.x, p.x), std::max(whi.y, p.y), std::max(whi.z, p.z)};
    }
    const Vec3 nearest{std::clamp(eye.x, wlo.x, whi.x), std::clamp(eye.y, wlo.y, whi.y),
                       std::clamp(eye.z, wlo.z, whi.z)};
    return distance(nearest, eye);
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
    std::optional<Vec3> eye;
    if (camera && camera.components() != nullptr && camera.components()->camera) eye = world.position(camera.id());
    for (const ObjectId id : world.objects()) {
        if (!world.activeInHierarchy(id)) continue;
        const Components* c = world.components(id);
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
                const float dist = distanceToBox(model, sm.boundsMin, sm.boundsMax, *eye);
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
    if (camera && camera.components() != nullptr && camera.components()->camera) {
        list.hasCamera = true;
        list.camera.position = world.position(camera.id());
        list.camera.rotation = world.rotation(camera.id());
        list.camera.fieldOfView = camera.components()->camera->fieldOfView;
    }
    return list;
}

}  // namespace furrow
