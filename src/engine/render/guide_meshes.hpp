#pragma once

#include "engine/render/mesh.hpp"

namespace furrow {

// The shapes that lead the player round a mission, added to every mesh library:
//   "guideArrow"     a thick flat arrow, 1 long along +z with its tip forward, 1 wide at the
//                    head, 0.3 thick; sub-mesh 0 its sides and underside, 1 its top
//   "guideArrowRim"  the same arrow grown by kGuideArrowRim all round and turned inside out: only
//                    its far side is drawn, so it shows as a rim round the arrow
//   "halo"           a thin flat ring facing +y, outer diameter 1, inner kHaloInner of that
//   "fillTrack"      a broad one, inner kFillInner of the outer
//   "fillArc"        one of kFillArcs equal pieces of that broad ring, from +z turning towards
//                    +x (clockwise seen from above); turned by k / kFillArcs of a turn it is
//                    piece k
inline constexpr float kGuideArrowRim = 0.05f;
inline constexpr float kHaloInner = 0.9f;
inline constexpr float kFillInner = 0.7f;
inline constexpr int kFillArcs = 32;

namespace meshes {
MeshData guideArrow();
MeshData guideArrowRim(float rim = kGuideArrowRim);
// A flat ring, or `turns` of one, between the radii inner * 0.5 and 0.5.
MeshData ring(float inner, float turns = 1.0f);
}  // namespace meshes

void addGuideMeshes(MeshLibrary& library);

}  // namespace furrow
