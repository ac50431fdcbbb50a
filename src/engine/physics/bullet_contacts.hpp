#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/physics_backend.hpp"

namespace furrow {

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// What the pair filter and the contact pass know of one collision object (its user pointer).
struct PartInfo {
    ObjectId object;
    Motion motion = Motion::Static;
    bool trigger = false;
    bool onRigidBody = false;  // its own rigid body or an ancestor's
    bool inert = false;        // a rigid body without colliders
};

inline const PartInfo& infoOf(const btCollisionObject& o) { return *static_cast<const PartInfo*>(o.getUserPointer()); }

// Keeps out of the broadphase the pairs that can never give a contact.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PairKey {
    ObjectId lo;
    ObjectId hi;
    bool trigger = false;
    [[nodiscard]] auto tie() const { return std::tuple(lo.index, lo.generation, hi.index, hi.generation, trigger); }
    friend bool operator<(const PairKey& a, const PairKey& b) { return a.tie() < b.tie(); }
    friend bool operator==(const PairKey& a, const PairKey& b) { return a.tie() == b.tie(); }
};

struct Touch {
    PairKey key;
    float distance = 0.0f;
    Vec3 point;
};

// The pairs in contact after each step, one entry per pair of objects whatever their manifolds.
class ContactPairs {
public:
    // Trigger enters, trigger stays, then collision enters of this step, each for both objects.
    void report(btCollisionDispatcher& dispatcher, std::vector<ContactEvent>& out);
    // The next step starts with nothing in contact.
    void clear() { m_touching.clear(); }

private:
    void collectTouches(btCollisionDispatcher& dispatcher);

    std::vector<PairKey> m_touching;  // pairs in contact after the last step, sorted
    std::vector<Touch> m_touches;
    // This step's pairs while they are worked out; kept so that a step allocates nothing.
    std::vector<PairKey> m_now;
    std::vector<bool> m_entered;
};

}  // namespace furrow
