#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace furrow {

// Rebuilds a broadphase tree exactly as btDbvt::optimizeTopDown() does: the same tree, its nodes
// taken and given back in the same order. Only the bottom-up pass differs: each leaf remembers
// its best partner, so a merge compares a few pairs again rather than every pair.
void rebuildTopDown(btDbvt& tree);

}  // namespace furrow
