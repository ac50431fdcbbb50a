#pragma once

#include <string>
#include <vector>

#include "engine/physics/bullet_physics.hpp"
#include "test_world.hpp"

namespace furrow::test {

// Notes every contact call its object gets, as "enter X", "stay X" and "hit X".
class ContactLog : public Behaviour {
public:
    std::string_view className() const override { return "ContactLog"; }
    void onTriggerEnter(const Collider& other) override { calls.push_back("enter " + other.object.name()); }
    void onTriggerStay(const Collider& other) override { calls.push_back("stay " + other.object.name()); }
    void onCollisionEnter(const Collision& c) override {
        calls.push_back("hit " + c.object.name());
        lastPoint = c.point;
    }
    [[nodiscard]] int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;
    Vec3 lastPoint;
};

inline ColliderData boxCollider(Vec3 size, bool trigger = false, Vec3 center = {}) {
    ColliderData c;
    c.shape = ColliderShape::Box;
    c.size = size;
    c.center = center;
    c.isTrigger = trigger;
    return c;
}

inline ColliderData sphereCollider(float radius) {
    ColliderData c;
    c.shape = ColliderShape::Sphere;
    c.size = {radius, radius, radius};
    return c;
}

// A headless engine stepping a real Bullet world. The physics is declared first, so that it
// outlives the scene and the behaviours that ride on it.
struct PhysicsWorld {
    PhysicsWorld() { t.engine.setPhysics(physics); }

    SceneObject object(std::string name, Vec3 position, std::vector<ColliderData> colliders,
                       std::optional<RigidBodyData> body = std::nullopt, SceneObject parent = {}) {
        SceneObject o = t.create(std::move(name), parent);
        o.transform().setPosition(position);
        o.components()->colliders = std::move(colliders);
        o.components()->rigidBody = body;
        return o;
    }
    SceneObject ground(float topY = 0.0f, Vec3 size = {200, 1, 200}) {
        return object("Ground", {0, topY - size.y * 0.5f, 0}, {boxCollider(size)});
    }
    static RigidBodyData dynamic(float mass = 1.0f) {
        RigidBodyData d;
        d.mass = mass;
        return d;
    }

    // One physics step through the engine's frame loop.
    void step() { t.physicsStep(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    BulletPhysics physics;
    TestWorld t;
};

}  // namespace furrow::test
