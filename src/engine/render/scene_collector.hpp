#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/render_assets.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

class World;

// World matrices composed from local poses (scale included), worked out once per frame.
class WorldMatrices {
public:
    explicit WorldMatrices(const World& world);
    [[nodiscard]] const Mat4& of(ObjectId id);

private:
    const World& m_world;
    std::vector<Mat4> m_matrices;
    std::vector<std::uint32_t> m_done;  // generation the matrix was made for, 0 for none
};

// Builds the 3D part of a frame from the scene: every enabled renderer of an object that is
// active in the hierarchy, seen from the given camera. The sun shines along the forward axis of
// the active object named "Directlght" or "Directional Light", if there is one.
class SceneCollector {
public:
    explicit SceneCollector(const RenderAssets& assets) : m_assets(assets) {}

    [[nodiscard]] SceneDrawList collect(World& world, SceneObject camera, const Environment& environment);
    // Mesh names that were asked for and not found, each once.
    [[nodiscard]] const std::set<std::string, std::less<>>& missingMeshes() const { return m_missing; }

private:
    const RenderAssets& m_assets;
    std::set<std::string, std::less<>> m_missing;
};

}  // namespace furrow
