#pragma once

#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

class World;

// A minimap's content over its element's image, each piece clipped to the element's rect: the
// marked areas and places, the route with its next place, and the vehicle. `dot` is a round
// sprite for the places.
void drawMinimap(World& world, const UiNode& node, const MinimapData& map, TextureId dot, QuadList& out);

}  // namespace furrow
