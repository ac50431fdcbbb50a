#pragma once

#include <optional>
#include <vector>

#include "platform/contacts.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

class World;

enum class ContactKind : unsigned char { TriggerEnter, TriggerStay, CollisionEnter };

// One contact for one receiving object: its behaviours get the call with `other` as argument.
struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    ObjectId self;
    ObjectId other;
    Vec3 point;
};

// What the frame loop asks of physics, once per fixed step. A backend keeps its bodies in step
// with the scene's objects (created, moved by game code, destroyed, deactivated) on its own.
// Colliders or a rigid body given to an object that had neither are found at the next change of
// the world's structure, as scenes build them before they start.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    // Advances the simulation by dt and appends this step's contacts, each pair once, in a
    // stable order: trigger entries, then stays, then collision entries.
    virtual void step(World& world, float dt, std::vector<ContactEvent>& contacts) = 0;
    [[nodiscard]] virtual std::optional<RaycastHit> raycast(World& world, Vec3 origin, Vec3 direction,
                                                            float maxDistance) = 0;
    // The scene is about to be replaced; drop every body of objects that do not survive.
    virtual void sceneUnloading(World& world) = 0;
};

// Reports only what tests queue: no simulation at all.
class ScriptedContacts final : public PhysicsBackend {
public:
    void queue(ContactEvent e) { m_queued.push_back(e); }
    void step(World&, float, std::vector<ContactEvent>& contacts) override {
        contacts.insert(contacts.end(), m_queued.begin(), m_queued.end());
        m_queued.clear();
    }
    std::optional<RaycastHit> raycast(World&, Vec3, Vec3, float) override { return std::nullopt; }
    void sceneUnloading(World&) override { m_queued.clear(); }

private:
    std::vector<ContactEvent> m_queued;
};

}  // namespace furrow
