/*
 * Keeps Bullet constraints and body hooks attached to whichever rigid bodies their objects have at
 * the moment. Adding a joint or hook records an entry by object id; the sync functions, run once
 * the bodies are in line with the world, compare the body pointers in each entry with the present
 * ones and reconnect where they differ. Removing an entry detaches it at once, without waiting for
 * a sync.
 */
#include "engine/physics/bullet_world.hpp"

#include <algorithm>

#include "engine/physics/bullet_math.hpp"

namespace furrow {

// The dynamics world holds a raw pointer to the constraint, so it must let go before the
// constraint is freed. The entry itself stays and can be connected again.
void BulletPhysics::Impl::disconnect(JointEntry& j) {
    if (j.constraint) dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

void BulletPhysics::Impl::syncJoints(World& w) {
    std::erase_if(joints, [&](JointEntry& j) {
        if (w.alive(j.towing) && w.alive(j.towed)) return false;
        disconnect(j);
        return true;
    });
    for (JointEntry& j : joints) {
        btRigidBody* a = rigidOf(j.towing);
        btRigidBody* b = rigidOf(j.towed);
        if (j.constraint && (a != j.a || b != j.b)) disconnect(j);
        if (j.constraint || !a || !b) continue;
        if (j.design.kind == TowJoint::Kind::Hinge) {
            j.constraint = std::make_unique<btHingeConstraint>(*a, *b, toBt(j.design.hitch), toBt(j.design.hook),
                                                               toBt(j.design.axis), toBt(j.design.axis));
        } else {
            j.constraint = std::make_unique<btPoint2PointConstraint>(*a, *b, toBt(j.design.hitch), toBt(j.design.hook));
        }
        // Remembered so that the next sync notices a body that was replaced or has gone.
        j.a = a;
        j.b = b;
        // The true turns off collision between the two linked bodies.
        dynamics.addConstraint(j.constraint.get(), true);
    }
}

void BulletPhysics::Impl::syncHooks() {
    for (HookEntry& h : hooks) {
        btRigidBody* body = rigidOf(h.object);
        if (body == h.body) continue;
        if (h.body) h.hook->bodyRemoved(dynamics);
        h.body = body;
        if (body) h.hook->bodyAdded(dynamics, *body);
    }
}

BodyHook::~BodyHook() {
    // Drops the entry without calling bodyRemoved, since the derived part of the hook is already
    // destroyed here. A hook that needs that call must use leavePhysics earlier.
    if (m_physics) std::erase_if(m_physics->m_impl->hooks, [this](const auto& h) { return h.hook == this; });
}

void BodyHook::leavePhysics() {
    if (m_physics) m_physics->removeHook(*this);
}

JointId BulletPhysics::addJoint(const TowJoint& joint) {
    Impl& m = *m_impl;
    Impl::JointEntry e;
    e.id = m.nextJoint++;
    e.towing = joint.towing.id();
    e.towed = joint.towed.id();
    e.design = joint;
    m.joints.push_back(std::move(e));
    return m.joints.back().id;
}

void BulletPhysics::removeJoint(JointId id) {
    std::erase_if(m_impl->joints, [&](Impl::JointEntry& j) {
        if (j.id != id) return false;
        m_impl->disconnect(j);
        return true;
    });
}

bool BulletPhysics::jointConnected(JointId id) const {
    for (const auto& j : m_impl->joints)
        if (j.id == id) return j.constraint != nullptr;
    return false;
}

void BulletPhysics::addHook(SceneObject object, BodyHook& hook) {
    // A hook has one entry at most, so an earlier registration, here or in another physics, ends
    // first.
    if (hook.m_physics) hook.m_physics->removeHook(hook);
    Impl& m = *m_impl;
    hook.m_physics = this;
    m.hooks.push_back({object.id(), &hook, nullptr});
    if (btRigidBody* body = m.rigidOf(object.id())) {
        m.hooks.back().body = body;
        hook.bodyAdded(m.dynamics, *body);
    }
}

void BulletPhysics::removeHook(BodyHook& hook) {
    Impl& m = *m_impl;
    for (auto it = m.hooks.begin(); it != m.hooks.end(); ++it) {
        if (it->hook != &hook) continue;
        // Copied out because erase invalidates the iterator, and the entry is gone before the hook
        // is called.
        btRigidBody* body = it->body;
        m.hooks.erase(it);
        if (body) hook.bodyRemoved(m.dynamics);
        break;
    }
    hook.m_physics = nullptr;
}

}  // namespace furrow
