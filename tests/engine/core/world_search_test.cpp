/*
 * Checks searching the world by name, and the version number that tells systems when results they
 * kept may be out of date. The searches must follow scene order, skip inactive objects and stay
 * right when objects go and their slots are reused. A table of changes then checks that each one
 * moves the version, and a last test that plain movement does not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_world.hpp"

namespace furrow {
namespace {

class Idle : public Behaviour {
public:
    std::string_view className() const override { return "Idle"; }
};

TEST(FindByName, FirstActiveOfTheNameInSceneOrderAndTheNextOnceItGoes) {
    test::TestWorld t;
    // First in scene order but inactive, so the search passes over it until it is switched on.
    SceneObject hidden = t.create("Panel", {}, false);
    SceneObject first = t.create("Panel");
    SceneObject second = t.create("Panel");
    t.startScene();
    World& w = t.world();
    EXPECT_EQ(w.handle(w.find("Panel")), first);
    hidden.setActive(true);
    // Its place in the scene decides, not when it became active, so it now comes ahead of the one
    // found before.
    EXPECT_EQ(w.handle(w.find("Panel")), hidden);
    hidden.destroy();
    first.destroy();
    t.frame();
    EXPECT_EQ(w.handle(w.find("Panel")), second);
    // Names must match in full; a mere beginning finds nothing and gives the empty id.
    EXPECT_EQ(w.find("Pan"), ObjectId{});
}

TEST(FindByName, AReusedSlotAnswersToItsNewNameOnly) {
    test::TestWorld t;
    SceneObject old = t.create("Old");
    t.startScene();
    // Kept aside to compare slots later, when the object itself is gone.
    const ObjectId oldId = old.id();
    old.destroy();
    t.frame();
    SceneObject fresh = t.create("Fresh");
    // The test means something only if the new object really took the old slot, so this is checked
    // first.
    ASSERT_EQ(fresh.id().index, oldId.index);
    World& w = t.world();
    EXPECT_EQ(w.find("Old"), ObjectId{});
    EXPECT_EQ(w.handle(w.find("Fresh")), fresh);
}

// What a system found in the scene may no longer hold after any of these, so each moves the
// version it checks its findings against.
struct Change {
    const char* what;
    std::function<void(test::TestWorld&, SceneObject)> apply;
};

class StructureVersion : public ::testing::TestWithParam<Change> {};

TEST_P(StructureVersion, MovesWith) {
    test::TestWorld t;
    SceneObject o = t.create("Object");
    t.create("Other");
    t.startScene();
    // Lets the scene start and first frame finish, so the version read next is not moved by
    // leftover setup.
    t.frame();
    const std::uint64_t before = t.world().structureVersion();
    GetParam().apply(t, o);
    EXPECT_NE(t.world().structureVersion(), before);
}

// No frame runs after the change, so destroy must move the version when it marks the object, not
// only when the object goes. The new-parent case relies on the "Other" object made in the test
// body.
INSTANTIATE_TEST_SUITE_P(
    World, StructureVersion,
    ::testing::Values(Change{"Creation", [](test::TestWorld& t, SceneObject) { t.create("New"); }},
                      Change{"Deactivation", [](test::TestWorld&, SceneObject o) { o.setActive(false); }},
                      Change{"NewParent",
                             [](test::TestWorld& t, SceneObject o) {
                                 o.transform().setParent(t.world().handle(t.world().find("Other")).transform());
                             }},
                      Change{"Tag", [](test::TestWorld& t, SceneObject o) { t.world().setTag(o, "Player"); }},
                      Change{"Behaviour", [](test::TestWorld& t, SceneObject o) { t.add<Idle>(o); }},
                      Change{"MarkForDestruction", [](test::TestWorld&, SceneObject o) { o.destroy(); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

TEST(StructureVersion, StaysWhileObjectsOnlyMove) {
    test::TestWorld t;
    SceneObject o = t.create("Object");
    t.startScene();
    t.frame();
    const std::uint64_t before = t.world().structureVersion();
    o.transform().setPosition({1, 2, 3});
    o.transform().setLocalScale({2, 2, 2});
    t.frames(3);
    EXPECT_EQ(t.world().structureVersion(), before);
}

}  // namespace
}  // namespace furrow
