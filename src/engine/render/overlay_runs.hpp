#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace furrow {

// Quads drawn in order, gathered into runs of one texture each so that drawing the runs one
// after another blends every pixel as the order did: a quad joins the first run of its texture
// that comes after every earlier quad it overlaps, or starts a new run at the end. Fills `runOf`
// with each quad's run and `runTextures` with each run's texture; `textures` holds each quad's.
void overlayRuns(std::span<const Quad2D> quads, std::span<const std::uint32_t> textures,
                 std::vector<std::uint32_t>& runOf, std::vector<std::uint32_t>& runTextures);

}  // namespace furrow
