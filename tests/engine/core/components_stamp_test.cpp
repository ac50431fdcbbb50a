/*
 * Checks which ways of reaching an object's components move its stamp. Each case runs one access
 * on a fresh world and compares the stamp before and after. Handing out writable components counts
 * as a change even if nothing is written, while const reads and handle getters do not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "test_world.hpp"

namespace furrow {
namespace {

// The physics compares an object's colliders again only once its components stamp moved.
TEST(ComponentsStamp, ReadingLeavesItAndTakingToWriteMovesIt) {
    struct Case {
        const char* name;
        std::function<void(World&, SceneObject)> access;
        bool moves;
    };
    const Case cases[] = {
        {"world reads", [](World& w, SceneObject o) { EXPECT_NE(w.readComponents(o.id()), nullptr); }, false},
        {"object reads", [](World&, SceneObject o) { EXPECT_TRUE(o.readComponents()->rigidBody); }, false},
        {"handle reads a field", [](World&, SceneObject o) { EXPECT_FALSE(RigidBody(o).kinematic()); }, false},
        {"handle looks for its component", [](World&, SceneObject o) { EXPECT_TRUE(RigidBody(o).valid()); }, false},
        {"world hands them out", [](World& w, SceneObject o) { EXPECT_NE(w.components(o.id()), nullptr); }, true},
        {"object hands them out", [](World&, SceneObject o) { EXPECT_NE(o.components(), nullptr); }, true},
        {"handle writes", [](World&, SceneObject o) { RigidBody(o).setKinematic(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld t;
        World& w = t.world();
        SceneObject o = t.create("Body");
        // This access moves the stamp itself, so the starting value is taken only after it.
        o.components()->rigidBody = RigidBodyData{};
        const std::uint64_t before = w.componentsStamp(o.id());
        c.access(w, o);
        // Only a difference matters; by how much the stamp moves is left open.
        EXPECT_EQ(w.componentsStamp(o.id()) != before, c.moves);
    }
}

TEST(ComponentsStamp, ReadingSeesWhatWasWrittenAndNothingOfADeadObject) {
    test::TestWorld t;
    World& w = t.world();
    SceneObject o = t.create("Body");
    o.components()->rigidBody = RigidBodyData{};
    RigidBody(o).setKinematic(true);
    EXPECT_TRUE(RigidBody(o).kinematic());
    // Both ways must lead to the same object in memory, not to a copy that could go stale.
    EXPECT_EQ(w.readComponents(o.id()), w.components(o.id()));
    t.startScene();
    o.destroy();
    // The object is looked up only after a frame has passed since destroy().
    t.frame();
    EXPECT_EQ(o.readComponents(), nullptr);
    EXPECT_EQ(w.readComponents(o.id()), nullptr);
}

}  // namespace
}  // namespace furrow
