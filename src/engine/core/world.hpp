#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/components.hpp"
#include "platform/scene_object.hpp"

namespace furrow {

class Scheduler;

// The objects of the loaded scene and the lifecycle calls that reach their behaviours.
class World final : public SceneGraph {
public:
    World(Application& app, Scheduler& scheduler);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Building. Objects created while a scene is being built get their scene-start calls from
    // startScene(); objects created later get them at once if active.
    SceneObject create(std::string name, SceneObject parent = {}, bool active = true);
    void setTag(SceneObject object, std::string tag);
    template <class T, class... Args>
    T& addBehaviour(SceneObject object, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adoptBehaviour(object.id(), std::move(owned), hooksOf<T>());
        return ref;
    }
    void beginSceneBuild() { m_building = true; }
    // Scene-start calls (awake, then onEnable) for every active object of the new scene, in order.
    void startScene();

    // The frame contract's per-behaviour calls.
    void callFixedUpdate();
    void callStartAndUpdate();
    void callLateUpdate();
    void callPauseRequest();
    void deliverTriggerEnter(ObjectId self, ObjectId other);
    void deliverTriggerStay(ObjectId self, ObjectId other);
    void deliverCollisionEnter(ObjectId self, ObjectId other, Vec3 point);

    // End of frame: objects marked for destruction go.
    void flushDestroyed();
    // Every object that does not survive scene loads goes, now.
    void unloadScene();

    [[nodiscard]] SceneObject handle(ObjectId id) { return SceneObject(this, id); }
    // Alive objects in scene order (creation order).
    [[nodiscard]] const std::vector<ObjectId>& objects() const { return m_order; }

    // SceneGraph
    bool alive(ObjectId id) const override { return get(id) != nullptr; }
    Application& app() override { return m_app; }
    const std::string& name(ObjectId id) const override;
    const std::string& tag(ObjectId id) const override;
    void setActive(ObjectId id, bool active) override;
    bool activeSelf(ObjectId id) const override;
    bool activeInHierarchy(ObjectId id) const override {
        const Record* r = get(id);
        return r && r->activeInHierarchy;
    }
    void destroy(ObjectId id) override;
    void dontDestroyOnLoad(ObjectId id) override;
    ObjectId parent(ObjectId id) const override;
    int childCount(ObjectId id) const override;
    ObjectId child(ObjectId id, int index) const override;
    void setParent(ObjectId id, ObjectId parent, bool keepWorldPose) override;
    Vec3 localPosition(ObjectId id) const override;
    Quat localRotation(ObjectId id) const override;
    Vec3 localScale(ObjectId id) const override;
    void setLocalPosition(ObjectId id, Vec3 p) override;
    void setLocalRotation(ObjectId id, Quat q) override;
    void setLocalScale(ObjectId id, Vec3 s) override;
    Vec3 position(ObjectId id) const override;
    Quat rotation(ObjectId id) const override;
    void setPosition(ObjectId id, Vec3 p) override;
    void setRotation(ObjectId id, Quat q) override;
    Components* components(ObjectId id) override {
        Record* r = get(id);
        if (r == nullptr) return nullptr;
        ++r->componentsStamp;  // whoever takes them may change them
        return &r->components;
    }
    const Components* readComponents(ObjectId id) const override {
        const Record* r = get(id);
        return r ? &r->components : nullptr;
    }
    // Changes whenever the object's components may have changed, that is whenever components()
    // handed them out. The physics, which writes back only motion, takes them through
    // componentsUnstamped() and so can tell its parts' colliders unchanged without comparing them.
    [[nodiscard]] std::uint64_t componentsStamp(ObjectId id) const {
        const Record* r = get(id);
        return r ? r->componentsStamp : 0;
    }
    [[nodiscard]] Components* componentsUnstamped(ObjectId id) {
        Record* r = get(id);
        return r ? &r->components : nullptr;
    }
    std::span<const std::unique_ptr<Behaviour>> behaviours(ObjectId id) const override;
    ObjectId find(std::string_view name) const override;
    std::vector<ObjectId> findAllWithTag(std::string_view tag) const override;

    // Bumped when objects are created, marked for destruction, destroyed, switched, moved in the
    // hierarchy, tagged or given behaviours, so that a system can tell whether what it found in
    // the scene still holds.
    [[nodiscard]] std::uint64_t structureVersion() const override { return m_structureVersion; }
    // Every object of the name or tag, active or not, in scene order.
    [[nodiscard]] std::span<const ObjectId> named(std::string_view name) const {
        const auto it = m_named.find(name);
        return it == m_named.end() ? std::span<const ObjectId>{} : std::span<const ObjectId>(it->second);
    }
    [[nodiscard]] std::span<const ObjectId> tagged(std::string_view tag) const override {
        const auto it = m_tagged.find(tag);
        return it == m_tagged.end() ? std::span<const ObjectId>{} : std::span<const ObjectId>(it->second);
    }
    // Changes whenever the object's world pose or scale may have: it or an ancestor was moved,
    // turned, scaled or given another parent. Equal stamps mean the same pose.
    [[nodiscard]] std::uint64_t poseStamp(ObjectId id) const {
        const Record* r = get(id);
        return r ? chainStampOf(*r) : 0;
    }
    // Whether the object is alive with both stamps as given: the physics asks this of every
    // static body on every step, so it takes one look-up.
    [[nodiscard]] bool stampsAre(ObjectId id, std::uint64_t pose, std::uint64_t components) const {
        const Record* r = get(id);
        return r && r->componentsStamp == components && chainStampOf(*r) == pose;
    }
    // Objects that carry behaviours, in scene order.
    [[nodiscard]] const std::vector<ObjectId>& objectsWithBehaviours() const { return m_withBehaviours; }

    [[nodiscard]] bool markedForDestroy(ObjectId id) const;

    // The per-frame hooks a behaviour class overrides, itself or through a class in between: a
    // pass calls only the behaviours that override its hook. Where none does, &T::update names
    // Behaviour's own; a hook the world cannot see (private, overloaded) counts as overridden.
    static constexpr std::uint8_t kFixedUpdateHook = 1;
    static constexpr std::uint8_t kUpdateHook = 2;
    static constexpr std::uint8_t kLateUpdateHook = 4;
    static constexpr std::uint8_t kAllHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
    template <class T>
    static constexpr std::uint8_t hooksOf() {
        using Hook = void (Behaviour::*)();
        constexpr bool plainFixedUpdate = requires { requires std::same_as<decltype(&T::fixedUpdate), Hook>; };
        constexpr bool plainUpdate = requires { requires std::same_as<decltype(&T::update), Hook>; };
        constexpr bool plainLateUpdate = requires { requires std::same_as<decltype(&T::lateUpdate), Hook>; };
        return static_cast<std::uint8_t>((plainFixedUpdate ? 0 : kFixedUpdateHook) | (plainUpdate ? 0 : kUpdateHook) |
                                         (plainLateUpdate ? 0 : kLateUpdateHook));
    }

private:
    // What of an object's world pose has to be worked out again. A stale parent's children are
    // stale in the same parts (a stale rotation makes their positions stale too), so marking
    // stops at an object already marked.
    static constexpr std::uint8_t kPositionStale = 1;
    static constexpr std::uint8_t kRotationStale = 2;
    static constexpr std::uint8_t kStampStale = 4;
    static constexpr std::uint8_t kAllStale = kPositionStale | kRotationStale | kStampStale;
    struct Record {
        std::uint32_t generation = 1;
        bool alive = false;
        bool activeSelf = true;
        bool activeInHierarchy = true;
        bool survives = false;
        bool pendingDestroy = false;
        bool fromBuild = false;
        // The newest pose stamp of the object and its ancestors and its world pose, as last
        // worked out: each good while its stale bit is clear. Kept near the start with the
        // stamps, which the physics reads of every static body on every step.
        mutable std::uint8_t stale = kAllStale;
        std::uint64_t sequence = 0;
        std::uint64_t poseStamp = 0;
        mutable std::uint64_t chainStamp = 0;
        std::uint64_t componentsStamp = 0;
        mutable Vec3 worldPosition;
        mutable Quat worldRotation;
        std::string name;
        std::string tag;
        ObjectId parent;
        std::vector<ObjectId> children;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale{1, 1, 1};
        Components components;
        std::vector<std::unique_ptr<Behaviour>> behaviours;
        std::vector<std::uint8_t> hooks;  // of each behaviour, as hooksOf()
    };

    // Inline: the frame loop and physics ask this thousands of times per frame.
    [[nodiscard]] Record* get(ObjectId id) {
        if (id.index >= m_records.size()) return nullptr;
        Record& r = m_records[id.index];
        return r.alive && r.generation == id.generation ? &r : nullptr;
    }
    [[nodiscard]] const Record* get(ObjectId id) const { return const_cast<World*>(this)->get(id); }
    [[nodiscard]] const Vec3& worldPosition(const Record& r) const;
    [[nodiscard]] const Quat& worldRotation(const Record& r) const;
    [[nodiscard]] std::uint64_t chainStamp(const Record& r) const;
    [[nodiscard]] std::uint64_t chainStampOf(const Record& r) const {
        return (r.stale & kStampStale) ? chainStamp(r) : r.chainStamp;
    }
    // The object moved, turned, was scaled or got another parent: a new stamp, and the given
    // parts of its pose and what follows from them below it go stale.
    void poseChanged(Record& r, std::uint8_t stale);
    // Inline: most objects moved are leaves, and most marks find the part marked already.
    void markStale(Record& r, std::uint8_t stale) {
        const std::uint8_t fresh = stale & ~r.stale;
        if (fresh == 0) return;
        r.stale |= fresh;
        if (!r.children.empty()) markChildrenStale(r, fresh);
    }
    void markChildrenStale(const Record& r, std::uint8_t fresh);
    void adoptBehaviour(ObjectId id, std::unique_ptr<Behaviour> behaviour, std::uint8_t hooks);
    void refreshHierarchy(ObjectId id, bool parentActive, std::vector<ObjectId>& changed);
    void activationCalls(const std::vector<ObjectId>& changed);
    void enableBehaviour(Behaviour& b);
    void free(ObjectId id);
    void markDestroy(ObjectId id);
    template <class F>
    void visitBehaviours(ObjectId id, F& f, std::size_t from = 0);
    struct Pass;
    void refreshPasses();
    template <class F>
    void forActiveBehaviours(Pass& pass, F&& f);

    Application& m_app;
    Scheduler& m_scheduler;
    std::vector<Record> m_records;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<ObjectId> m_order;
    // Objects that carry behaviours, in scene order: the frame's calls walk only these.
    std::vector<ObjectId> m_withBehaviours;
    std::vector<ObjectId> m_pendingDestroy;
    std::vector<ObjectId> m_snapshot;
    // The behaviours of the active objects among those with behaviours, in scene order, and those
    // objects, as of m_passVersion: what a pass walks while nothing changes. Where each behaviour
    // sits is kept apart, read only once a call has changed the scene. The frame's hooks each walk
    // only the behaviours that override them.
    struct PassEntry {
        ObjectId object;
        std::size_t index;
        std::uint64_t sequence;
    };
    struct Pass {
        std::vector<Behaviour*> behaviours;
        std::vector<PassEntry> at;
    };
    Pass m_everyPass;
    Pass m_fixedUpdatePass;
    Pass m_updatePass;
    Pass m_lateUpdatePass;
    std::vector<ObjectId> m_passObjects;
    std::uint64_t m_passVersion = ~std::uint64_t{0};
    // Some behaviour has had its scene-start call but not yet its first frame.
    bool m_startPending = false;
    std::uint64_t m_created = 0;
    std::uint64_t m_poseClock = 0;
    std::uint64_t m_structureVersion = 0;
    // Tagged objects by tag and objects by name, in scene order: searches run every frame.
    std::map<std::string, std::vector<ObjectId>, std::less<>> m_tagged;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<ObjectId>, NameHash, std::equal_to<>> m_named;
    bool m_building = false;
};

}  // namespace furrow
