/*
 * Keeps scene objects in reusable slots addressed by index and generation, and runs their
 * behaviours' lifecycle, activation, hierarchy and poses. Structural changes raise
 * m_structureVersion, which makes the frame passes rebuild their lists, or finish a pass already
 * under way with a slower walk that looks records up again. Destruction has two stages: objects
 * are marked first, and flushDestroyed() later frees their slots. World poses are cached behind
 * stale bits and worked out on demand through the parents. Behaviour calls can change the world at
 * nearly any point, so loops around them fetch the record anew after a call.
 */
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/scheduler.hpp"

namespace furrow {

namespace {
// Returned by reference for ids without a record, so it has to outlive the call.
const std::string kEmpty;
}

World::World(Application& app, Scheduler& scheduler) : m_app(app), m_scheduler(scheduler) {}

// The scheduler knows its owners by address, so their sequences are ended while the behaviours
// still exist.
World::~World() {
    for (const ObjectId id : std::vector<ObjectId>(m_order)) {
        if (Record* r = get(id))
            for (auto& b : r->behaviours) m_scheduler.dropOwner(*b);
    }
}

// Takes the last freed slot or adds a new one. A slot freed at generation 4 comes back with
// generation 5, so an old id differs from the new object's. A parent id without a record gives a
// root.
SceneObject World::create(std::string name, SceneObject parent, bool active) {
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_records.size());
        m_records.emplace_back();
    }
    Record& r = m_records[index];
    const std::uint32_t generation = r.generation;
    // Clears what the slot's last occupant left; only the generation is carried over, since
    // resetting it would let old ids match the new object.
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.name = std::move(name);
    r.activeSelf = active;
    r.fromBuild = m_building;
    // Creation order is kept here because slot indices are reused and say nothing about age. The
    // tag lists, m_withBehaviours and the passes go by it.
    r.sequence = ++m_created;
    r.poseStamp = ++m_poseClock;
    ++m_structureVersion;
    const ObjectId id{index, generation};
    m_order.push_back(id);
    m_named[r.name].push_back(id);
    Record* p = get(parent.id());
    if (p != nullptr) {
        r.parent = parent.id();
        p->children.push_back(id);
    }
    r.activeInHierarchy = active && (p == nullptr || p->activeInHierarchy);
    return SceneObject(this, id);
}

// Keeps each tag's list in creation order, whenever the tag was given: tagging the object with
// sequence 5 puts it between those with 2 and 9. An empty tag is not listed. The search
// dereferences the record of the ids it compares, which is why free() takes an object off its
// tag's list.
void World::setTag(SceneObject object, std::string tag) {
    Record* r = get(object.id());
    if (r == nullptr) return;
    const ObjectId id = object.id();
    if (auto old = m_tagged.find(r->tag); old != m_tagged.end()) std::erase(old->second, id);
    r->tag = std::move(tag);
    ++m_structureVersion;
    if (r->tag.empty()) return;
    auto& list = m_tagged[r->tag];
    const auto at = std::upper_bound(list.begin(), list.end(), r->sequence,
                                     [this](std::uint64_t seq, ObjectId other) { return seq < get(other)->sequence; });
    list.insert(at, id);
}

// Attaches a behaviour and keeps its hook bits at the same index in a parallel list. The object
// enters m_withBehaviours with its first behaviour only, at its place by creation order. On an
// object that is inactive or still waiting for startScene(), the lifecycle calls are left for
// later.
void World::adoptBehaviour(ObjectId id, std::unique_ptr<Behaviour> behaviour, std::uint8_t hooks) {
    Record* r = get(id);
    if (r == nullptr) return;
    behaviour->attach(SceneObject(this, id));
    Behaviour& b = *behaviour;
    if (r->behaviours.empty()) {
        const auto at =
            std::upper_bound(m_withBehaviours.begin(), m_withBehaviours.end(), r->sequence,
                             [this](std::uint64_t seq, ObjectId other) { return seq < get(other)->sequence; });
        m_withBehaviours.insert(at, id);
    }
    r->behaviours.push_back(std::move(behaviour));
    r->hooks.push_back(hooks);
    ++m_structureVersion;
    if (!m_building && !r->fromBuild && r->activeInHierarchy) enableBehaviour(b);
}

// Gives awake() once in a behaviour's life and onEnable() once per activation, since
// activationCalls() resets enabledCalled when the object goes inactive. Both flags are set before
// their calls, so a nested activation does not repeat them. start() is only requested here;
// callStartAndUpdate() makes that call.
void World::enableBehaviour(Behaviour& b) {
    auto& life = b.lifecycle();
    if (!life.started) m_startPending = true;
    if (!life.awoken) {
        life.awoken = true;
        b.awake();
    }
    // awake() may have switched its own object off again.
    if (activeInHierarchy(b.object().id()) && !life.enabledCalled) {
        life.enabledCalled = true;
        b.onEnable();
    }
}

// Ends the build phase and gives the built objects their first calls in scene order. Objects
// created by those calls are not in the snapshot; with m_building already false, adoptBehaviour()
// enables their behaviours directly.
void World::startScene() {
    m_building = false;
    m_snapshot = m_order;
    // Objects inactive now get their scene-start calls when first activated, inside that call.
    for (const ObjectId id : m_snapshot)
        if (Record* r = get(id); r && r->fromBuild && !r->activeInHierarchy) r->fromBuild = false;
    for (const ObjectId id : m_snapshot) {
        Record* r = get(id);
        if (r == nullptr || !r->fromBuild) continue;
        // Cleared before the calls, so that switching this object off or on inside one of them
        // goes through activationCalls() at once instead of being skipped.
        r->fromBuild = false;
        if (!r->activeInHierarchy) continue;
        for (std::size_t i = 0; i < r->behaviours.size(); ++i) {
            enableBehaviour(*r->behaviours[i]);
            r = get(id);
            if (r == nullptr) break;
        }
    }
}

// Fetches the record again for each index, so f may add behaviours, which are then reached too, or
// deactivate or remove the object, which ends the walk.
template <class F>
void World::visitBehaviours(ObjectId id, F& f, std::size_t from) {
    for (std::size_t i = from;; ++i) {
        const Record* r = get(id);
        if (r == nullptr || !r->activeInHierarchy || i >= r->behaviours.size()) break;
        Behaviour& b = *r->behaviours[i];
        if (b.lifecycle().awoken) f(b);
    }
}

// Rebuilds the flat lists from active objects in scene order. The raw pointers hold only while
// m_structureVersion stays the same. Whether a behaviour is enabled is not recorded, so the
// callers test it at call time. Each entry also notes object, index and sequence, from which an
// interrupted pass can go on.
void World::refreshPasses() {
    for (Pass* pass : {&m_everyPass, &m_fixedUpdatePass, &m_updatePass, &m_lateUpdatePass}) {
        pass->behaviours.clear();
        pass->at.clear();
    }
    const auto add = [](Pass& pass, Behaviour* b, const PassEntry& at) {
        pass.behaviours.push_back(b);
        pass.at.push_back(at);
    };
    for (const ObjectId id : m_withBehaviours) {
        const Record* r = get(id);
        if (r == nullptr || !r->activeInHierarchy) continue;
        for (std::size_t i = 0; i < r->behaviours.size(); ++i) {
            Behaviour* b = r->behaviours[i].get();
            const PassEntry at{id, i, r->sequence};
            const std::uint8_t hooks = r->hooks[i];
            add(m_everyPass, b, at);
            if (hooks & kFixedUpdateHook) add(m_fixedUpdatePass, b, at);
            if (hooks & kUpdateHook) add(m_updatePass, b, at);
            if (hooks & kLateUpdateHook) add(m_lateUpdatePass, b, at);
        }
    }
    m_passObjects = m_withBehaviours;
    m_passVersion = m_structureVersion;
}

// Suppose objects with sequences 1, 2 and 3 have two behaviours each, and the first on object 2
// changes the scene. The walk goes on with index 1 of object 2, then takes object 3, and returns.
// Object 1 is not visited twice, and objects created meanwhile are absent from m_passObjects.
template <class F>
void World::forActiveBehaviours(Pass& pass, F&& f) {
    if (m_passVersion != m_structureVersion) refreshPasses();
    // A pass reaches the objects that carried behaviours when it began, in scene order, each if
    // it is active when its turn comes. While no call changes the scene, those are the behaviours
    // of the active ones; after a change the rest of the pass goes through them all. Leaving out
    // a behaviour whose hook is Behaviour's empty one changes nothing: it cannot change the scene.
    const std::uint64_t version = m_structureVersion;
    for (std::size_t k = 0; k < pass.behaviours.size(); ++k) {
        Behaviour& b = *pass.behaviours[k];
        if (b.lifecycle().awoken) f(b);
        // Checked after each call and before the next pointer is read, because a structural change
        // may have freed the behaviours behind the remaining pointers.
        if (m_structureVersion == version) continue;
        // Passes do not nest, so the lists still stand as this pass found them.
        const PassEntry e = pass.at[k];
        visitBehaviours(e.object, f, e.index + 1);
        for (const ObjectId id : m_passObjects)
            if (const Record* r = get(id); r != nullptr && r->sequence > e.sequence) visitBehaviours(id, f);
        return;
    }
}

// A behaviour gets no fixed step before its start(), which comes from callStartAndUpdate().
void World::callFixedUpdate() {
    forActiveBehaviours(m_fixedUpdatePass, [](Behaviour& b) {
        if (b.enabled() && b.lifecycle().started) b.fixedUpdate();
    });
}

void World::callStartAndUpdate() {
    // Most frames start nothing: a start pass runs only while a behaviour awaits its first frame.
    if (m_startPending) {
        // Lowered before the pass, so that a behaviour enabled during it can raise the flag again
        // for the next frame. A disabled behaviour raises it too and is asked again each frame
        // until it is enabled.
        m_startPending = false;
        forActiveBehaviours(m_everyPass, [this](Behaviour& b) {
            if (b.lifecycle().started) return;
            if (!b.enabled()) {
                m_startPending = true;
                return;
            }
            b.lifecycle().started = true;
            b.start();
        });
    }
    // Runs after the start pass, so a behaviour that has just started also gets update() in the
    // same frame if it is still enabled and active.
    forActiveBehaviours(m_updatePass, [](Behaviour& b) {
        if (b.enabled() && b.lifecycle().started) b.update();
    });
}

void World::callLateUpdate() {
    forActiveBehaviours(m_lateUpdatePass, [](Behaviour& b) {
        if (b.enabled() && b.lifecycle().started) b.lateUpdate();
    });
}

// Uses the full list, as there is none for this hook, and reaches disabled behaviours too,
// provided they have started.
void World::callPauseRequest() {
    forActiveBehaviours(m_everyPass, [](Behaviour& b) {
        if (b.lifecycle().started) b.onPauseRequest();
    });
}

namespace {
// The list is fetched again at each step because a handler may add behaviours or switch its own
// object off, which stops delivery to the rest. Being awoken is enough, so a contact can arrive
// before start().
template <class F>
void eachBehaviour(World& w, ObjectId id, F&& f) {
    for (std::size_t i = 0;; ++i) {
        auto list = w.behaviours(id);
        if (i >= list.size() || !w.activeInHierarchy(id)) break;
        Behaviour& b = *list[i];
        if (b.enabled() && b.lifecycle().awoken) f(b);
    }
}
}  // namespace

void World::deliverTriggerEnter(ObjectId self, ObjectId other) {
    const Collider c{SceneObject(this, other)};
    eachBehaviour(*this, self, [&](Behaviour& b) { b.onTriggerEnter(c); });
}

void World::deliverTriggerStay(ObjectId self, ObjectId other) {
    const Collider c{SceneObject(this, other)};
    eachBehaviour(*this, self, [&](Behaviour& b) { b.onTriggerStay(c); });
}

void World::deliverCollisionEnter(ObjectId self, ObjectId other, Vec3 point) {
    const Collision c{SceneObject(this, other), point};
    eachBehaviour(*this, self, [&](Behaviour& b) { b.onCollisionEnter(c); });
}

const std::string& World::name(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->name : kEmpty;
}

const std::string& World::tag(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->tag : kEmpty;
}

// Updates the whole subtree before a behaviour hears of it, and collects the ids whose effective
// state flipped, parents before children. A child switched off itself stays inactive when its
// parent comes on, so it is not collected.
void World::refreshHierarchy(ObjectId id, bool parentActive, std::vector<ObjectId>& changed) {
    Record* r = get(id);
    if (r == nullptr) return;
    const bool now = parentActive && r->activeSelf;
    if (now != r->activeInHierarchy) {
        r->activeInHierarchy = now;
        changed.push_back(id);
    }
    const std::vector<ObjectId> children = r->children;
    for (const ObjectId c : children) refreshHierarchy(c, now, changed);
}

// Goes by the state at the time of each call, not by the change that listed the object. If the
// first behaviour's onEnable() switches the object off, the nested call gives it onDisable(); this
// loop then finds the second one inactive and never enabled, and calls nothing. Objects still
// waiting for startScene() are left to it.
void World::activationCalls(const std::vector<ObjectId>& changed) {
    if (m_building) return;
    for (const ObjectId id : changed) {
        Record* r = get(id);
        if (r == nullptr || r->fromBuild) continue;
        for (std::size_t i = 0; i < r->behaviours.size(); ++i) {
            Behaviour& b = *r->behaviours[i];
            if (r->activeInHierarchy) {
                enableBehaviour(b);
            } else if (b.lifecycle().enabledCalled) {
                b.lifecycle().enabledCalled = false;
                b.onDisable();
            }
            r = get(id);
            if (r == nullptr) break;
        }
    }
}

// Under an inactive parent only the object's own flag changes: nothing is collected and no calls
// follow.
void World::setActive(ObjectId id, bool active) {
    Record* r = get(id);
    if (r == nullptr || r->activeSelf == active) return;
    r->activeSelf = active;
    ++m_structureVersion;
    const Record* p = get(r->parent);
    std::vector<ObjectId> changed;
    refreshHierarchy(id, p == nullptr || p->activeInHierarchy, changed);
    activationCalls(changed);
}

bool World::activeSelf(ObjectId id) const {
    const Record* r = get(id);
    return r && r->activeSelf;
}

// Marks the object and then its subtree. Marked objects stay alive, and active ones keep getting
// calls, until flushDestroyed().
void World::markDestroy(ObjectId id) {
    Record* r = get(id);
    if (r == nullptr || r->pendingDestroy) return;
    r->pendingDestroy = true;
    ++m_structureVersion;
    m_pendingDestroy.push_back(id);
    const std::vector<ObjectId> children = r->children;
    for (const ObjectId c : children) markDestroy(c);
}

void World::destroy(ObjectId id) { markDestroy(id); }

bool World::markedForDestroy(ObjectId id) const {
    const Record* r = get(id);
    return r && r->pendingDestroy;
}

void World::dontDestroyOnLoad(ObjectId id) {
    Record* r = get(id);
    if (r == nullptr) return;
    // Only a root can survive; a child is lifted out of its parent first.
    if (get(r->parent) != nullptr) setParent(id, {}, true);
    if (Record* rr = get(id)) rr->survives = true;
}

// Unlinks the object from the indexes while its name and tag can still be read, then retires the
// slot. Children keep their old parent id, which no longer finds a record, so their cached world
// poses must be worked out again as those of roots.
void World::free(ObjectId id) {
    Record* r = get(id);
    if (r == nullptr) return;
    for (auto& b : r->behaviours) m_scheduler.dropOwner(*b);
    if (Record* p = get(r->parent)) std::erase(p->children, id);
    if (auto tagged = m_tagged.find(r->tag); tagged != m_tagged.end()) std::erase(tagged->second, id);
    if (auto named = m_named.find(r->name); named != m_named.end()) {
        std::erase(named->second, id);
        if (named->second.empty()) m_named.erase(named);
    }
    ++m_structureVersion;
    // A child still here when its parent goes stands on its own from now on.
    for (const ObjectId c : r->children)
        if (Record* child = get(c)) markStale(*child, kAllStale);
    // Behaviours are released after the slot is dead, so nothing can reach them mid-destruction.
    auto behaviours = std::move(r->behaviours);
    r->hooks.clear();
    r->alive = false;
    ++r->generation;
    // When the counter wraps to 0 it moves on to 1, so a freed slot is not reused with generation
    // 0.
    if (r->generation == 0) r->generation = 1;
    r->children.clear();
    r->components = Components{};
    m_freeSlots.push_back(id.index);
    behaviours.clear();
}

void World::flushDestroyed() {
    if (m_pendingDestroy.empty()) return;
    // The list is moved out first, so marks made by behaviours' destructors collect in
    // m_pendingDestroy for the next flush and do not disturb this loop.
    const std::vector<ObjectId> doomed = std::move(m_pendingDestroy);
    m_pendingDestroy.clear();
    for (const ObjectId id : doomed) free(id);
    std::erase_if(m_order, [this](ObjectId id) { return !alive(id); });
    std::erase_if(m_withBehaviours, [this](ObjectId id) { return !alive(id); });
}

// Only the survives flag of the topmost ancestor counts, hence the climb for each object. Unlike
// destroy(), this frees the marked objects before it returns.
void World::unloadScene() {
    for (const ObjectId id : m_order) {
        // A survivor keeps its whole subtree.
        ObjectId root = id;
        while (get(get(root)->parent) != nullptr) root = get(root)->parent;
        if (!get(root)->survives) markDestroy(id);
    }
    flushDestroyed();
}

ObjectId World::parent(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->parent : ObjectId{};
}

int World::childCount(ObjectId id) const {
    const Record* r = get(id);
    return r ? static_cast<int>(r->children.size()) : 0;
}

ObjectId World::child(ObjectId id, int index) const {
    const Record* r = get(id);
    if (r == nullptr || index < 0 || index >= static_cast<int>(r->children.size())) return {};
    return r->children[static_cast<std::size_t>(index)];
}

// With A above B, moving A under B climbs from B to A and is refused, as is making an object its
// own parent. A parent id without a record makes the object a root.
void World::setParent(ObjectId id, ObjectId parentId, bool keepWorldPose) {
    Record* r = get(id);
    if (r == nullptr) return;
    // Refuse cycles: the new parent may not sit below the object.
    for (ObjectId a = parentId; get(a) != nullptr; a = get(a)->parent)
        if (a == id) return;
    // Read before relinking, since the world pose is worked out through the current parent.
    const Vec3 wp = position(id);
    const Quat wr = rotation(id);
    ++m_structureVersion;
    if (Record* old = get(r->parent)) std::erase(old->children, id);
    Record* p = get(parentId);
    r->parent = p ? parentId : ObjectId{};
    if (p) p->children.push_back(id);
    poseChanged(*r, kAllStale);
    if (keepWorldPose) {
        setPosition(id, wp);
        setRotation(id, wr);
    }
    std::vector<ObjectId> changed;
    refreshHierarchy(id, p == nullptr || p->activeInHierarchy, changed);
    activationCalls(changed);
}

Vec3 World::localPosition(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->localPosition : Vec3{};
}

Quat World::localRotation(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->localRotation : Quat{};
}

Vec3 World::localScale(ObjectId id) const {
    const Record* r = get(id);
    return r ? r->localScale : Vec3{1, 1, 1};
}

void World::setLocalPosition(ObjectId id, Vec3 p) {
    if (Record* r = get(id)) {
        r->localPosition = p;
        poseChanged(*r, kPositionStale);
    }
}

void World::setLocalRotation(ObjectId id, Quat q) {
    if (Record* r = get(id)) {
        r->localRotation = q;
        poseChanged(*r, kRotationStale);
    }
}

// The stale argument is 0 because scale does not enter the object's own world position or
// rotation, but the new stamp still records the change.
void World::setLocalScale(ObjectId id, Vec3 s) {
    if (Record* r = get(id)) {
        r->localScale = s;
        poseChanged(*r, 0);
        // The object's own pose stays; its children's positions are scaled.
        for (const ObjectId c : r->children)
            if (Record* child = get(c)) markStale(*child, kPositionStale);
    }
}

void World::poseChanged(Record& r, std::uint8_t stale) {
    r.poseStamp = ++m_poseClock;
    markStale(r, stale | kStampStale);
}

// If the parent turned, a child gets the position bit as well: an offset of (1, 0, 0) points
// elsewhere afterwards.
void World::markChildrenStale(const Record& r, std::uint8_t fresh) {
    // A child's position hangs on its parent's rotation as well as its position.
    std::uint8_t below = fresh;
    if (fresh & kRotationStale) below |= kPositionStale;
    for (const ObjectId c : r.children)
        if (Record* child = get(c)) markStale(*child, below);
}

namespace {
Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
}  // namespace

// Looks only at the record's own stale bit, so a change above must have marked the descendants.
// With an unrotated parent at x = 10 and scale 2, a local x of 1 gives 12. Only the direct
// parent's scale is applied.
const Vec3& World::worldPosition(const Record& r) const {
    if (r.stale & kPositionStale) {
        const Record* p = get(r.parent);
        r.worldPosition =
            p ? worldPosition(*p) + worldRotation(*p) * scaled(r.localPosition, p->localScale) : r.localPosition;
        r.stale &= ~kPositionStale;
    }
    return r.worldPosition;
}

const Quat& World::worldRotation(const Record& r) const {
    if (r.stale & kRotationStale) {
        const Record* p = get(r.parent);
        r.worldRotation = p ? worldRotation(*p) * r.localRotation : r.localRotation;
        r.stale &= ~kRotationStale;
    }
    return r.worldRotation;
}

// The newest stamp between the object and its root: own stamp 5 under a parent at 9 gives 9, and
// 12 once the parent moves at 12.
std::uint64_t World::chainStamp(const Record& r) const {
    if (r.stale & kStampStale) {
        const Record* p = get(r.parent);
        r.chainStamp = p ? std::max(chainStamp(*p), r.poseStamp) : r.poseStamp;
        r.stale &= ~kStampStale;
    }
    return r.chainStamp;
}

Vec3 World::position(ObjectId id) const {
    const Record* r = get(id);
    return r ? worldPosition(*r) : Vec3{};
}

Quat World::rotation(ObjectId id) const {
    const Record* r = get(id);
    return r ? worldRotation(*r) : Quat{};
}

// Undoes worldPosition(): for the parent at x = 10 with scale 2, a target of 12 becomes (12 - 10)
// / 2 = 1. On an axis with scale 0 no local value could reach the target, so 0 is stored instead
// of dividing.
void World::setPosition(ObjectId id, Vec3 p) {
    Record* r = get(id);
    if (r == nullptr) return;
    const Record* parentRec = get(r->parent);
    if (parentRec == nullptr) {
        setLocalPosition(id, p);
        return;
    }
    const Vec3 s = parentRec->localScale;
    Vec3 local = worldRotation(*parentRec).conjugate() * (p - worldPosition(*parentRec));
    local = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0};
    setLocalPosition(id, local);
}

void World::setRotation(ObjectId id, Quat q) {
    Record* r = get(id);
    if (r == nullptr) return;
    const Record* parentRec = get(r->parent);
    if (parentRec == nullptr) {
        setLocalRotation(id, q);
        return;
    }
    // The conjugate inverts a unit quaternion; normalizing keeps rounding errors from building up
    // over repeated sets.
    setLocalRotation(id, (worldRotation(*parentRec).conjugate() * q).normalized());
}

// A view into the record's own list, so it must be fetched again after behaviours are added or the
// object is freed.
std::span<const std::unique_ptr<Behaviour>> World::behaviours(ObjectId id) const {
    const Record* r = get(id);
    if (r == nullptr) return {};
    return r->behaviours;
}

// Inactive objects are passed over, so the result can be an empty id although an object has that
// name.
ObjectId World::find(std::string_view name) const {
    for (const ObjectId id : named(name))
        if (const Record* r = get(id); r && r->activeInHierarchy) return id;
    return {};
}

// Returns a copy, so the caller may retag objects while going through it.
std::vector<ObjectId> World::findAllWithTag(std::string_view tag) const {
    std::vector<ObjectId> out;
    for (const ObjectId id : tagged(tag))
        if (const Record* r = get(id); r && r->activeInHierarchy) out.push_back(id);
    return out;
}

}  // namespace furrow
