#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

class Application;
class Behaviour;
struct Components;

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out: an empty id
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

class SceneObject;

// The engine's scene graph as the game sees it. Every call with a dead id is a no-op that
// returns an empty value.
class SceneGraph {
public:
    virtual ~SceneGraph() = default;

    [[nodiscard]] virtual bool alive(ObjectId id) const = 0;
    [[nodiscard]] virtual Application& app() = 0;

    [[nodiscard]] virtual const std::string& name(ObjectId id) const = 0;
    [[nodiscard]] virtual const std::string& tag(ObjectId id) const = 0;
    virtual void setActive(ObjectId id, bool active) = 0;
    [[nodiscard]] virtual bool activeSelf(ObjectId id) const = 0;
    [[nodiscard]] virtual bool activeInHierarchy(ObjectId id) const = 0;
    virtual void destroy(ObjectId id) = 0;
    virtual void dontDestroyOnLoad(ObjectId id) = 0;

    [[nodiscard]] virtual ObjectId parent(ObjectId id) const = 0;
    [[nodiscard]] virtual int childCount(ObjectId id) const = 0;
    [[nodiscard]] virtual ObjectId child(ObjectId id, int index) const = 0;
    virtual void setParent(ObjectId id, ObjectId parent, bool keepWorldPose) = 0;

    [[nodiscard]] virtual Vec3 localPosition(ObjectId id) const = 0;
    [[nodiscard]] virtual Quat localRotation(ObjectId id) const = 0;
    [[nodiscard]] virtual Vec3 localScale(ObjectId id) const = 0;
    virtual void setLocalPosition(ObjectId id, Vec3 p) = 0;
    virtual void setLocalRotation(ObjectId id, Quat q) = 0;
    virtual void setLocalScale(ObjectId id, Vec3 s) = 0;
    [[nodiscard]] virtual Vec3 position(ObjectId id) const = 0;
    [[nodiscard]] virtual Quat rotation(ObjectId id) const = 0;
    virtual void setPosition(ObjectId id, Vec3 p) = 0;
    virtual void setRotation(ObjectId id, Quat q) = 0;

    // Whoever takes the components may change them, and the engine takes that they did; a caller
    // that only reads them asks for them to read.
    [[nodiscard]] virtual Components* components(ObjectId id) = 0;
    [[nodiscard]] virtual const Components* readComponents(ObjectId id) const = 0;
    [[nodiscard]] virtual std::span<const std::unique_ptr<Behaviour>> behaviours(ObjectId id) const = 0;

    // Searches see active objects only (an inactive parent hides its children).
    [[nodiscard]] virtual ObjectId find(std::string_view name) const = 0;
    [[nodiscard]] virtual std::vector<ObjectId> findAllWithTag(std::string_view tag) const = 0;
    // Every object tagged `tag`, active or not, in scene order: a search that takes no memory.
    [[nodiscard]] virtual std::span<const ObjectId> tagged(std::string_view tag) const = 0;
    // Moves whenever objects come or go, switch, change parent, tag or behaviours: what was found
    // in the scene still holds while it stays.
    [[nodiscard]] virtual std::uint64_t structureVersion() const = 0;
};

class Transform;

// A handle to an object of the loaded scene. A destroyed object's handle compares equal to an
// empty one, and every operation on it does nothing.
class SceneObject {
public:
    SceneObject() = default;
    SceneObject(SceneGraph* graph, ObjectId id) : m_graph(graph), m_id(id) {}

    [[nodiscard]] bool valid() const { return m_graph != nullptr && m_graph->alive(m_id); }
    explicit operator bool() const { return valid(); }
    friend bool operator==(const SceneObject& a, const SceneObject& b) {
        const bool va = a.valid();
        const bool vb = b.valid();
        if (!va || !vb) return va == vb;
        return a.m_graph == b.m_graph && a.m_id == b.m_id;
    }

    [[nodiscard]] const std::string& name() const { return valid() ? m_graph->name(m_id) : emptyString(); }
    [[nodiscard]] const std::string& tag() const { return valid() ? m_graph->tag(m_id) : emptyString(); }
    [[nodiscard]] bool compareTag(std::string_view t) const { return valid() && m_graph->tag(m_id) == t; }

    void setActive(bool active) const {
        if (valid()) m_graph->setActive(m_id, active);
    }
    [[nodiscard]] bool activeSelf() const { return m_graph != nullptr && m_graph->activeSelf(m_id); }
    [[nodiscard]] bool activeInHierarchy() const { return m_graph != nullptr && m_graph->activeInHierarchy(m_id); }
    // Takes effect at the end of the frame.
    void destroy() const {
        if (valid()) m_graph->destroy(m_id);
    }
    void dontDestroyOnLoad() const {
        if (valid()) m_graph->dontDestroyOnLoad(m_id);
    }

    [[nodiscard]] Transform transform() const;
    [[nodiscard]] Components* components() const { return m_graph != nullptr ? m_graph->components(m_id) : nullptr; }
    [[nodiscard]] const Components* readComponents() const {
        return m_graph != nullptr ? m_graph->readComponents(m_id) : nullptr;
    }

    template <class T>
    [[nodiscard]] T* behaviour() const;

    [[nodiscard]] SceneGraph* graph() const { return m_graph; }
    [[nodiscard]] ObjectId id() const { return m_id; }

private:
    static const std::string& emptyString() {
        static const std::string empty;
        return empty;
    }

    SceneGraph* m_graph = nullptr;
    ObjectId m_id;
};

// The pose and place in the hierarchy of one object; shares the object's handle. The graph answers
// a dead id with an empty value itself and ignores writes to it, so the reads, the writes and the
// turns built from them ask it once, not twice.
class Transform {
public:
    Transform() = default;
    explicit Transform(SceneObject object) : m_object(object) {}

    [[nodiscard]] SceneObject object() const { return m_object; }
    [[nodiscard]] bool valid() const { return m_object.valid(); }
    explicit operator bool() const { return valid(); }
    friend bool operator==(const Transform& a, const Transform& b) { return a.m_object == b.m_object; }

    [[nodiscard]] Vec3 position() const { return g() ? g()->position(id()) : Vec3{}; }
    [[nodiscard]] Quat rotation() const { return g() ? g()->rotation(id()) : Quat{}; }
    void setPosition(Vec3 p) const {
        if (g()) g()->setPosition(id(), p);
    }
    void setRotation(Quat q) const {
        if (g()) g()->setRotation(id(), q);
    }
    [[nodiscard]] Vec3 localPosition() const { return g() ? g()->localPosition(id()) : Vec3{}; }
    [[nodiscard]] Quat localRotation() const { return g() ? g()->localRotation(id()) : Quat{}; }
    [[nodiscard]] Vec3 localScale() const { return g() ? g()->localScale(id()) : Vec3{1, 1, 1}; }
    void setLocalPosition(Vec3 p) const {
        if (g()) g()->setLocalPosition(id(), p);
    }
    void setLocalRotation(Quat q) const {
        if (g()) g()->setLocalRotation(id(), q);
    }
    void setLocalScale(Vec3 s) const {
        if (g()) g()->setLocalScale(id(), s);
    }

    [[nodiscard]] Transform parent() const { return valid() ? Transform({g(), g()->parent(id())}) : Transform{}; }
    void setParent(Transform parent, bool keepWorldPose = true) const {
        if (valid()) g()->setParent(id(), parent.m_object.id(), keepWorldPose);
    }
    [[nodiscard]] int childCount() const { return g() ? g()->childCount(id()) : 0; }
    [[nodiscard]] Transform child(int index) const {
        return valid() ? Transform({g(), g()->child(id(), index)}) : Transform{};
    }

    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }

    // World position first, then world rotation.
    void copyWorldPose(const Transform& from) const {
        if (!valid() || !from.valid()) return;
        setPosition(from.position());
        setRotation(from.rotation());
    }
    // Turns the forward (+z) axis towards a point, keeping worldUp as up.
    void lookAt(Vec3 point, Vec3 worldUp = Vec3::up()) const {
        const Vec3 dir = point - position();
        if (dot(dir, dir) < 1e-12f) return;
        setRotation(Quat::lookRotation(dir, worldUp));
    }
    // Moves and turns the object about a world axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees) const {
        const Quat q = Quat::axisAngle(axis, degrees);
        setPosition(point + q * (position() - point));
        setRotation((q * rotation()).normalized());
    }
    // Turns the object about its own axes, in degrees.
    void rotateLocal(Vec3 eulerDegrees) const {
        setLocalRotation((localRotation() * Quat::euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z)).normalized());
    }

private:
    [[nodiscard]] SceneGraph* g() const { return m_object.graph(); }
    [[nodiscard]] ObjectId id() const { return m_object.id(); }

    SceneObject m_object;
};

inline Transform SceneObject::transform() const { return Transform(*this); }

}  // namespace furrow
