/*
 * Builds the new layers in the order of the texture list and hands them to the terrain in one call
 * at start.
 */
#include "behaviours/check.hpp"

namespace furrow {

void check::start() {
    std::vector<TerrainLayer> layers;
    layers.reserve(tex2.size());
    for (const Texture2D& texture : tex2) {
        TerrainLayer layer;
        layer.diffuseTexture = texture;
        layers.push_back(layer);
    }
    Terrainn.setLayers(std::move(layers));
}

}  // namespace furrow
