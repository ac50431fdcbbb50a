/*
 * Chooses which parts may meet and turns Bullet's contact manifolds into events between objects.
 * PairFilter turns unwanted pairs away in the broadphase. ContactPairs::report() reduces the
 * manifolds to one touch per pair and compares them with the pairs kept from its previous call to
 * find the new ones. The touch and pair lists stay sorted by key throughout, which the searches
 * rely on.
 */
#include "engine/physics/bullet_contacts.hpp"

#include <algorithm>

#include "engine/physics/bullet_math.hpp"
#include "engine/physics/collision_parts.hpp"

namespace furrow {

namespace {

// Points that close count as touching for a pair already in contact, so that a body resting on
// another does not flicker in and out of contact.
constexpr float kEntryDistance = 0.0f;

// Contacts need something that moves: a solid pair needs a dynamic body, a trigger pair a rigid
// body on either side; the parts of one rigid body never meet each other.
bool interacts(const btCollisionObject& a, const btCollisionObject& b) {
    const PartInfo& ia = infoOf(a);
    const PartInfo& ib = infoOf(b);
    if (ia.inert || ib.inert) return false;
    // Two parts without an owner share kNoOwner too, hence the first test: they are not parts of
    // one body.
    if (ownerOf(a) != kNoOwner && ownerOf(a) == ownerOf(b)) return false;
    if (ia.trigger || ib.trigger) return ia.onRigidBody || ib.onRigidBody;
    return ia.motion == Motion::Dynamic || ib.motion == Motion::Dynamic;
}

// Puts the lower index first, so objects 7 and 3 give the same key in either order. The trigger
// flag keeps a trigger touch apart from a solid one between the same objects.
PairKey makeKey(ObjectId a, ObjectId b, bool trigger) {
    const bool aFirst = std::tuple(a.index, a.generation) < std::tuple(b.index, b.generation);
    return aFirst ? PairKey{a, b, trigger} : PairKey{b, a, trigger};
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    return interacts(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                     *static_cast<const btCollisionObject*>(p1->m_clientObject));
}

void ContactPairs::collectTouches(btCollisionDispatcher& dispatcher) {
    m_touches.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold without points while only the boxes overlap.
        if (m->getNumContacts() == 0) continue;
        int deepest = 0;
        for (int k = 1; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const PartInfo& a = infoOf(*m->getBody0());
        const PartInfo& b = infoOf(*m->getBody1());
        if (a.object == b.object) continue;
        const Vec3 point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        m_touches.push_back({makeKey(a.object, b.object, a.trigger || b.trigger), pt.getDistance(), point});
    }
    // One entry per pair: the deepest point of all its manifolds.
    std::sort(m_touches.begin(), m_touches.end(),
              [](const Touch& x, const Touch& y) { return x.key == y.key ? x.distance < y.distance : x.key < y.key; });
    // Keeps the first entry of each run, which the sort made the deepest: of -0.02 and 0.01, -0.02
    // stays.
    m_touches.erase(
        std::unique(m_touches.begin(), m_touches.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
        m_touches.end());
}

void ContactPairs::report(btCollisionDispatcher& dispatcher, std::vector<ContactEvent>& out) {
    collectTouches(dispatcher);
    std::vector<PairKey>& now = m_now;
    std::vector<bool>& entered = m_entered;
    now.clear();
    entered.clear();
    for (const Touch& t : m_touches) {
        const bool before = std::binary_search(m_touching.begin(), m_touching.end(), t.key);
        // A gap of 0.01 is too far to start a contact but keeps one that already exists.
        if (!before && t.distance > kEntryDistance) continue;
        now.push_back(t.key);
        entered.push_back(!before);
    }
    auto both = [&out](ContactKind kind, const PairKey& k, Vec3 point) {
        out.push_back({kind, k.lo, k.hi, point});
        out.push_back({kind, k.hi, k.lo, point});
    };
    std::size_t t = 0;
    // The cursor only moves forward, which works because `now` is a sorted subset of the touches;
    // each pass must therefore start again from 0.
    auto pointOf = [&](const PairKey& k) {
        while (t < m_touches.size() && m_touches[t].key < k) ++t;
        return m_touches[t].point;
    };
    // Events go out in passes: trigger enters, then stays, then collision enters. A new trigger
    // pair gets both an enter and a stay.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].trigger && entered[i]) both(ContactKind::TriggerEnter, now[i], pointOf(now[i]));
    t = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].trigger) both(ContactKind::TriggerStay, now[i], pointOf(now[i]));
    t = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!now[i].trigger && entered[i]) both(ContactKind::CollisionEnter, now[i], pointOf(now[i]));
    // The old list lands in m_now, where the next call clears it and reuses its storage.
    m_touching.swap(now);
}

}  // namespace furrow
