#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace furrow {

// Every collision object we add carries the slot of the object whose rigid body it belongs to
// (its own or an ancestor's) as its user index, or kNoOwner.
inline constexpr int kNoOwner = -1;

inline int ownerOf(const btCollisionObject& object) { return object.getUserIndex(); }
inline bool isSolid(const btCollisionObject& object) { return object.hasContactResponse(); }

}  // namespace furrow
