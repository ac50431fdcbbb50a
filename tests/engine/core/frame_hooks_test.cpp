/*
 * Checks that per-frame hooks reach exactly the behaviours that override them, in scene order,
 * even when a behaviour changes the scene in the middle of a pass. Behaviours write a label and
 * hook name to a shared journal, and the tests compare its lines after a frame or a physics step.
 * Static assertions check the set of hooks that the world works out for each class at compile
 * time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_world.hpp"

namespace furrow {
namespace {

using Journal = std::vector<std::string>;

// Notes the per-frame hooks its subclasses override; overrides none itself.
class Noter : public Behaviour {
public:
    // Holds a reference, so all behaviours of a test write to one journal and its order is the
    // order of the calls.
    Noter(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    std::string_view className() const override { return "Noter"; }

protected:
    // Gives lines such as "a update"; lines() relies on the hook's name coming last.
    void note(const char* hook) { m_journal.push_back(m_label + " " + hook); }

private:
    Journal& m_journal;
    std::string m_label;
};

class Every : public Noter {
public:
    using Noter::Noter;
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
};

class UpdateOnly : public Noter {
public:
    using Noter::Noter;
    void update() override { note("update"); }
};

class LateBase : public Noter {
public:
    using Noter::Noter;
    void lateUpdate() override { note("late"); }
};

// Overrides nothing itself: the class in between does.
class LateDerived final : public LateBase {
public:
    using LateBase::LateBase;
};

class Silent : public Behaviour {
public:
    std::string_view className() const override { return "Silent"; }
    // Not a per-frame hook, so this class still counts as having none.
    void start() override { ++starts; }
    int starts = 0;
};

// Its hook is out of the world's sight.
class HiddenUpdate : public Noter {
public:
    using Noter::Noter;

private:
    void update() override { note("update"); }
};

// Evaluated by the compiler: a hook missed for one of these classes breaks the build instead of
// failing a test.
static_assert(World::hooksOf<Silent>() == 0);
static_assert(World::hooksOf<Noter>() == 0);
static_assert(World::hooksOf<Every>() == World::kAllHooks);
static_assert(World::hooksOf<UpdateOnly>() == World::kUpdateHook);
static_assert(World::hooksOf<LateDerived>() == World::kLateUpdateHook);
// A private override must count as well, because the virtual call still reaches it.
static_assert(World::hooksOf<HiddenUpdate>() == World::kUpdateHook);

// Runs a change from its update, once, when armed.
class Actor : public Noter {
public:
    using Noter::Noter;
    void update() override {
        note("update");
        // Empties action before calling it, so the change runs in one frame only.
        if (auto act = std::exchange(action, nullptr)) act();
    }
    std::function<void()> action;
};

// The lines of the journal for the hook, or those for the other hooks.
Journal lines(const Journal& journal, std::string_view hook, bool of) {
    // With "fixed" as the hook, of = true keeps "a fixed" and drops "a update"; of = false does
    // the reverse.
    Journal out;
    for (const auto& line : journal)
        if (line.ends_with(hook) == of) out.push_back(line);
    return out;
}

// Leaves out the fixed steps, which are checked separately through physicsStep().
Journal frameLines(const Journal& journal) { return lines(journal, "fixed", false); }

TEST(FrameHooks, EachHookReachesTheBehavioursThatOverrideItInSceneOrder) {
    test::TestWorld t;
    Journal journal;
    SceneObject first = t.create("First");
    t.add<Silent>(first);
    t.add<Every>(first, journal, "a");
    SceneObject second = t.create("Second");
    t.add<UpdateOnly>(second, journal, "b");
    t.add<LateDerived>(second, journal, "c");
    auto& quiet = t.add<Silent>(t.create("Quiet"));
    SceneObject last = t.create("Last");
    t.add<HiddenUpdate>(last, journal, "d");
    t.add<Every>(last, journal, "e");
    t.startScene();
    t.frame();
    EXPECT_EQ(quiet.starts, 1) << "a behaviour without frame hooks still gets its first frame";
    // The whole update pass comes before the first late update, and each pass follows the order of
    // objects in the scene.
    EXPECT_EQ(frameLines(journal),
              (Journal{"a update", "b update", "d update", "e update", "a late", "c late", "e late"}));
    journal.clear();
    t.physicsStep();
    EXPECT_EQ(lines(journal, "fixed", true), (Journal{"a fixed", "e fixed"}));
}

// A change made in the update pass, and the frame after it.
struct ChangeCase {
    // "during" holds the lines of the frame in which the change is made, "after" those of the next
    // frame.
    const char* name;
    std::function<void(test::TestWorld&, Journal&)> change;
    Journal during;
    Journal after;
};

TEST(FrameHooks, ChangesDuringAPassReachTheSameBehavioursAsBefore) {
    const Journal steady{"x update", "b update", "e update", "c late", "e late"};
    struct Scene {
        SceneObject first, second, quiet, last;
        Every* e = nullptr;
    };
    // The cases capture this by reference and are built once; the loop refills it for every new
    // world before a change runs.
    Scene s;
    const std::vector<ChangeCase> cases = {
        {"disable",
         [&](test::TestWorld&, Journal&) { s.e->setEnabled(false); },
         {"x update", "b update", "c late"},
         {"x update", "b update", "c late"}},
        {"disable and enable again",
         [&](test::TestWorld&, Journal&) {
             // "e" comes after the actor in the pass, so it has not run yet when it is disabled;
             // enabled again in time, it must not lose its turn.
             s.e->setEnabled(false);
             s.e->setEnabled(true);
         },
         steady, steady},
        {"add later and beside",
         [&](test::TestWorld& t, Journal& j) {
             // The newcomers stay out of the running frame. In the next one they appear by place
             // in the scene and not by age: "m" right after "x" on the first object, "n" between
             // "b" and "e".
             t.add<Every>(s.quiet, j, "n");
             t.add<UpdateOnly>(s.first, j, "m");
             t.add<Silent>(s.second);
         },
         steady,
         {"x update", "m update", "b update", "n update", "e update", "c late", "n late", "e late"}},
        {"remove", [&](test::TestWorld&, Journal&) { s.second.destroy(); }, steady, {"x update", "e update", "e late"}},
        {"switch off",
         [&](test::TestWorld&, Journal&) { s.last.setActive(false); },
         {"x update", "b update", "c late"},
         {"x update", "b update", "c late"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld t;
        Journal journal;
        s.first = t.create("First");
        t.add<Silent>(s.first);
        // Sits on the first object, so its change happens before the other noting behaviours get
        // their update.
        auto& actor = t.add<Actor>(s.first, journal, "x");
        s.second = t.create("Second");
        t.add<UpdateOnly>(s.second, journal, "b");
        t.add<LateDerived>(s.second, journal, "c");
        s.quiet = t.create("Quiet");
        t.add<Silent>(s.quiet);
        s.last = t.create("Last");
        s.e = &t.add<Every>(s.last, journal, "e");
        t.startScene();
        t.frame();
        // Confirms the common starting point, so a later difference can only come from the change.
        ASSERT_EQ(frameLines(journal), steady);
        journal.clear();
        // Armed only after a full frame has run, and fired by the next one while the captured case
        // and world still exist.
        actor.action = [&] { c.change(t, journal); };
        t.frame();
        // Disabling or switching off drops the later calls at once, while a destroyed object still
        // finishes this frame and is gone in the next.
        EXPECT_EQ(frameLines(journal), c.during);
        journal.clear();
        t.frame();
        EXPECT_EQ(frameLines(journal), c.after);
    }
}

}  // namespace
}  // namespace furrow
