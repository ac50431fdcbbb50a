/*
 * Checks which calls a behaviour gets, and in what order, as scenes start, objects switch on and
 * off and objects are destroyed; it also covers physics stepping and transform maths. The
 * lifecycle tests typically build a TestWorld, attach behaviours, call startScene and then advance
 * time by frames, seconds or a physics step. Recorders append labelled lines to one shared vector,
 * which shows the order across objects, while their plain counters show how many updates each one
 * got. Small helper behaviours change the scene from inside their own calls, to test what happens
 * when it changes halfway through a pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_world.hpp"

namespace furrow {
namespace {

// Writes every lifecycle call it gets into a shared journal.
class Recorder : public Behaviour {
public:
    // Several recorders can share one journal, since the label tells their lines apart: label "A"
    // and the call awake give "A awake".
    Recorder(std::vector<std::string>& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    std::string_view className() const override { return "Recorder"; }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    // Updates are counted and not journalled, so exact comparisons of the journal do not depend on
    // how many frames have run.
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    void onTriggerEnter(const Collider& other) override { note("enter " + other.object.name()); }
    void onTriggerStay(const Collider& other) override { note("stay " + other.object.name()); }
    void onCollisionEnter(const Collision& c) override { note("hit " + c.object.name()); }

    int updates = 0;
    int fixedUpdates = 0;

private:
    void note(const std::string& what) { m_journal.push_back(m_label + " " + what); }
    std::vector<std::string>& m_journal;
    std::string m_label;
};

// Activates another object from its scene-start call.
class Activator : public Behaviour {
public:
    explicit Activator(SceneObject target) : m_target(target) {}
    std::string_view className() const override { return "Activator"; }
    // The switch happens inside this behaviour's own awake, so the target's calls are made while
    // startScene is still running.
    void awake() override { m_target.setActive(true); }

private:
    SceneObject m_target;
};

TEST(Lifecycle, SceneStartRunsAwakeAndEnableInSceneOrderBeforeAnyFirstFrame) {
    test::TestWorld t;
    std::vector<std::string> journal;
    t.add<Recorder>(t.create("A"), journal, "A");
    t.add<Recorder>(t.create("B"), journal, "B");
    t.startScene();
    // "A enable" comes before "B awake": each object finishes its pair of calls before the next
    // object begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"A awake", "A enable", "B awake", "B enable"}));
    t.frame();
    // Four lines from the scene start and one start for each recorder make six; the updates of
    // that frame add none.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal[4], "A start");
    EXPECT_EQ(journal[5], "B start");
}

TEST(Lifecycle, InactiveObjectAwakesInsideTheCallThatActivatesIt) {
    test::TestWorld t;
    std::vector<std::string> journal;
    // Created inactive and ahead of Switch in scene order, so its turn has passed by the time
    // Switch wakes. Its two journal lines can then only come from the setActive call itself.
    SceneObject later = t.create("Later", {}, false);
    auto& rec = t.add<Recorder>(later, journal, "L");
    t.add<Activator>(t.create("Switch"), later);
    t.startScene();
    // Activated from the other object's scene-start call: awake at once, start only on a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"L awake", "L enable"}));
    t.frame();
    EXPECT_EQ(journal.back(), "L start");
    // The first update comes in the same frame as start, not one frame later.
    EXPECT_EQ(rec.updates, 1);
}

TEST(Lifecycle, InactiveParentStopsCallsAndHidesChildrenFromSearches) {
    test::TestWorld t;
    std::vector<std::string> journal;
    SceneObject root = t.create("Root");
    SceneObject child = t.create("Child", "Vehicle", root);
    auto& rec = t.add<Recorder>(child, journal, "C");
    t.startScene();
    t.frame();
    // find gives an id, not a handle, so it is wrapped in a SceneObject; the handle is invalid
    // when the search found nothing.
    EXPECT_TRUE(SceneObject(&t.world(), t.world().find("Child")).valid());
    EXPECT_EQ(t.world().findAllWithTag("Vehicle").size(), 1u);

    root.setActive(false);
    // The child's own flag stays set and only the combined state goes false. That is why switching
    // the root back on is enough to bring the child back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(journal.back(), "C disable");
    EXPECT_FALSE(SceneObject(&t.world(), t.world().find("Child")).valid());
    EXPECT_TRUE(t.world().findAllWithTag("Vehicle").empty());
    // Taken after the deactivation, so the three frames that follow must leave exactly this count.
    const int updates = rec.updates;
    t.frames(3);
    EXPECT_EQ(rec.updates, updates);

    root.setActive(true);
    EXPECT_EQ(journal.back(), "C enable");
    t.frame();
    EXPECT_EQ(rec.updates, updates + 1);
}

// Switches another object on from its per-frame call, once.
class LateSwitch : public Behaviour {
public:
    explicit LateSwitch(SceneObject target) : m_target(target) {}
    std::string_view className() const override { return "LateSwitch"; }
    void update() override {
        // Starts out disarmed, so earlier frames leave the target alone until the test arms it.
        if (armed) m_target.setActive(true);
        armed = false;
    }
    bool armed = false;

private:
    SceneObject m_target;
};

TEST(Lifecycle, ObjectSwitchedOnByAnEarlierUpdateGetsItsUpdateInTheSameFrame) {
    test::TestWorld t;
    std::vector<std::string> journal;
    // The order of creation matters: Switch comes before Later in the scene, so its update runs
    // first within a pass.
    SceneObject switcher = t.create("Switch");
    SceneObject later = t.create("Later");
    auto& lever = t.add<LateSwitch>(switcher, later);
    auto& rec = t.add<Recorder>(later, journal, "L");
    t.startScene();
    t.frame();
    later.setActive(false);
    t.frame();
    // The first frame gave one update and the frame spent inactive gave none, so a count of 2
    // below must come from the frame in which the lever was pulled.
    ASSERT_EQ(rec.updates, 1);
    lever.armed = true;
    t.frame();
    // Later in scene order than the switch: its turn in the same pass comes after the switch.
    EXPECT_EQ(rec.updates, 2);
}

// Switches one object on and another off from its per-frame call, once.
class Swap : public Behaviour {
public:
    Swap(SceneObject on, SceneObject off) : m_on(on), m_off(off) {}
    std::string_view className() const override { return "Swap"; }
    void update() override {
        if (!armed) return;
        armed = false;
        m_on.setActive(true);
        m_off.setActive(false);
    }
    bool armed = false;

private:
    SceneObject m_on, m_off;
};

TEST(Lifecycle, SceneChangedHalfwayThroughAPassReachesEachLaterActiveObjectOnce) {
    test::TestWorld t;
    std::vector<std::string> journal;
    // The test rests on the scene order Before, Swapper, Off, After: the swap runs once Before's
    // turn is over but ahead of the turns of Off and After. Swapper also carries a recorder, added
    // second, to show that the pass goes on within the same object.
    SceneObject before = t.create("Before");
    SceneObject swapper = t.create("Swapper");
    SceneObject off = t.create("Off");
    SceneObject after = t.create("After");
    auto& early = t.add<Recorder>(before, journal, "B");
    auto& swap = t.add<Swap>(swapper, before, off);
    auto& beside = t.add<Recorder>(swapper, journal, "S");
    auto& gone = t.add<Recorder>(off, journal, "O");
    auto& late = t.add<Recorder>(after, journal, "A");
    t.startScene();
    t.frame();
    before.setActive(false);
    t.frame();
    // Before was off for the second frame and so has one update; the recorders that stayed on have
    // two.
    ASSERT_EQ(early.updates, 1);
    ASSERT_EQ(gone.updates, 2);
    swap.armed = true;
    t.frame();
    // Its turn had passed when it came back; the swapper's own next behaviour and the objects
    // after it that are still on each get the frame's call once.
    EXPECT_EQ(early.updates, 1);
    // Third frame: the recorder beside the swap goes from 2 to 3, Off stays at 2 because it was
    // switched off before its turn, and After goes from 2 to 3.
    EXPECT_EQ(beside.updates, 3);
    EXPECT_EQ(gone.updates, 2);
    EXPECT_EQ(late.updates, 3);
    t.frame();
    // From the next full pass on, Before takes its normal turn again, going from 1 to 2.
    EXPECT_EQ(early.updates, 2);
    EXPECT_EQ(gone.updates, 2);
    EXPECT_EQ(late.updates, 4);
}

TEST(Lifecycle, BehaviourEnabledAfterItsSceneStartGetsItsFirstFrameThen) {
    test::TestWorld t;
    std::vector<std::string> journal;
    auto& rec = t.add<Recorder>(t.create("A"), journal, "A");
    rec.setEnabled(false);
    t.startScene();
    t.frames(3);
    // Switching off the behaviour, as opposed to its object, does not hold back awake and enable
    // at scene start. Only start and the updates wait, here through three frames.
    EXPECT_EQ(journal, (std::vector<std::string>{"A awake", "A enable"}));
    rec.setEnabled(true);
    t.frame();
    EXPECT_EQ(journal.back(), "A start");
    EXPECT_EQ(rec.updates, 1);
}

TEST(Lifecycle, DestroyedObjectGoesAtEndOfFrameAndItsHandlesReadEmpty) {
    test::TestWorld t;
    SceneObject parent = t.create("Parent");
    SceneObject child = t.create("Child", parent);
    t.startScene();
    // A second handle to the same object, to show that destroying through one handle is seen
    // through the others.
    SceneObject copy = parent;
    parent.destroy();
    EXPECT_TRUE(copy.valid()) << "destruction waits for the end of the frame";
    t.frame();
    EXPECT_FALSE(copy.valid());
    EXPECT_FALSE(child.valid()) << "children go with their parent";
    // A handle whose object is gone compares equal to a default one, so callers can test for
    // either in the same way.
    EXPECT_TRUE(copy == SceneObject{});
    // Every operation on an empty handle is harmless.
    copy.setActive(true);
    copy.destroy();
    copy.transform().setPosition({1, 2, 3});
    EXPECT_EQ(copy.name(), "");
    EXPECT_EQ(copy.transform().childCount(), 0);
    EXPECT_FALSE(UiText(copy).valid());
    // A new object in the freed slot is not reached through the old handle.
    SceneObject fresh = t.create("Fresh");
    EXPECT_FALSE(copy == fresh);
    EXPECT_FALSE(copy.valid());
    copy.transform().setPosition({5, 6, 7});
    copy.transform().setLocalRotation(Quat::euler(0, 90, 0));
    copy.transform().setLocalScale({2, 2, 2});
    copy.transform().lookAt({1, 0, 0});
    copy.transform().rotateAround({1, 0, 0}, Vec3::up(), 90);
    copy.transform().rotateLocal({30, 0, 0});
    // The calls above wrote non-default values through the old handle, so default values here
    // prove that none of them reached the new object.
    EXPECT_EQ(fresh.transform().position(), Vec3{});
    EXPECT_EQ(fresh.transform().rotation(), Quat{});
    EXPECT_EQ(fresh.transform().localRotation(), Quat{});
    EXPECT_EQ(fresh.transform().localScale(), (Vec3{1, 1, 1}));
    // Reads through a dead handle give the pose of a newly created object, which means a scale of
    // one and not zero.
    EXPECT_EQ(copy.transform().position(), Vec3{});
    EXPECT_EQ(copy.transform().rotation(), Quat{});
    EXPECT_EQ(copy.transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(copy.components(), nullptr);
    EXPECT_FALSE(copy.activeInHierarchy());
}

TEST(Lifecycle, ContactsArriveOnPhysicsStepsInEnterStayCollisionOrder) {
    test::TestWorld t;
    std::vector<std::string> journal;
    SceneObject car = t.create("Car");
    auto& rec = t.add<Recorder>(car, journal, "car");
    SceneObject zone = t.create("Zone");
    SceneObject water = t.create("Water");
    t.startScene();
    t.frame();
    // Drops the lines from the scene start and first frame, so the comparison below sees contacts
    // only.
    journal.clear();
    // Handed over in the reverse of the expected order, so the order in the journal must come from
    // the physics step and not from the order of these calls.
    t.collisionEnter(car, water);
    t.triggerStay(car, zone);
    t.triggerEnter(car, zone);
    t.physicsStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"car enter Zone", "car stay Zone", "car hit Water"}));
    EXPECT_GT(rec.fixedUpdates, 0);
}

TEST(Lifecycle, PhysicsStepsEveryTwoHundredthOfAGameSecond) {
    test::TestWorld t;
    t.startScene();
    t.seconds(1.0);
    // A step is 0.02 s of game time, so one second holds 1.0 / 0.02 = 50 steps.
    EXPECT_EQ(t.engine.physicsSteps(), 50u);
    t.engine.setTimeScale(0.0001f);
    // 100 s at a scale of 0.0001 is 0.01 s of game time, half a step. The second 100 s completes
    // the 0.02 s and brings step 51, so the partial time must be carried over.
    t.seconds(100.0);
    EXPECT_EQ(t.engine.physicsSteps(), 50u) << "frozen: the next step comes after 200 s";
    t.seconds(100.0);
    EXPECT_EQ(t.engine.physicsSteps(), 51u);
}

TEST(Transforms, ChildFollowsParentAndWorldPoseRoundTrips) {
    test::TestWorld t;
    SceneObject parent = t.create("Parent");
    SceneObject child = t.create("Child", parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::axisAngle(Vec3::up(), 90));
    child.transform().setLocalPosition({0, 0, 1});
    // The quarter turn about up carries the child's local +z offset to +x, and the parent's 10 is
    // added: 10 + 1 = 11.
    const Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);

    // A world position set under a moved and turned parent has to be converted to a local one;
    // reading it back checks both directions, within float rounding.
    child.transform().setPosition({3, 4, 5});
    const Vec3 back = child.transform().position();
    EXPECT_NEAR(back.x, 3.0f, 1e-5f);
    EXPECT_NEAR(back.y, 4.0f, 1e-5f);
    EXPECT_NEAR(back.z, 5.0f, 1e-5f);
}

TEST(Transforms, LookAtAndRotateAround) {
    test::TestWorld t;
    SceneObject arrow = t.create("Arrow");
    arrow.transform().lookAt({5, 0, 0});
    const Vec3 f = arrow.transform().forward();
    // The target is 5 away but forward has length one, so x is 1.
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);

    SceneObject moon = t.create("Moon");
    moon.transform().setPosition({1, 0, 0});
    moon.transform().rotateAround({0, 0, 0}, Vec3::up(), 90);
    const Vec3 m = moon.transform().position();
    // A positive turn about up carries +x to -z.
    EXPECT_NEAR(m.x, 0.0f, 1e-5f);
    EXPECT_NEAR(m.z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace furrow
