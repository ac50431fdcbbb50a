/*
 * Checks that an object's world pose is right whether or not it was read before a change, and that
 * the stamps used to notice changes move exactly when they should. Chain builds the same hierarchy
 * every time, so two of them can be given the same change and compared, one read beforehand and
 * one not. The pose stamp follows an object and its ancestors, the components stamp follows access
 * to the object's components, and stampsAre checks both for one object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_world.hpp"

namespace furrow {
namespace {

// Root > Mid > Leaf, turned, scaled and offset at every level, and Other beside them.
struct Chain {
    Chain() {
        root = t.create("Root");
        mid = t.create("Mid", root);
        leaf = t.create("Leaf", mid);
        other = t.create("Other");
        // Each level combines an offset with a turn, and the scales differ by axis at the root, so
        // combining them in the wrong order would show in the leaf's pose.
        root.transform().setLocalPosition({3, 1, -2});
        root.transform().setLocalRotation(Quat::axisAngle({0, 1, 0.2f}, 35));
        root.transform().setLocalScale({2, 1, 0.5f});
        mid.transform().setLocalPosition({1, 2, 3});
        mid.transform().setLocalRotation(Quat::axisAngle({1, 0, 0}, -20));
        mid.transform().setLocalScale({1.5f, 1.5f, 1.5f});
        leaf.transform().setLocalPosition({0.25f, -1, 4});
        leaf.transform().setLocalRotation(Quat::axisAngle({0, 0, 1}, 50));
        other.transform().setLocalPosition({-7, 0, 9});
        other.transform().setLocalRotation(Quat::axisAngle({0, 1, 0}, 120));
        t.startScene();
    }
    test::TestWorld t;
    SceneObject root, mid, leaf, other;
};

struct Change {
    const char* what;
    // Applied to two separate chains, so it must act only on the one passed in and give the same
    // result each time.
    std::function<void(Chain&)> apply;
};

class PoseAfter : public ::testing::TestWithParam<Change> {};

// A pose read before the change answers exactly as in a world that never read it.
TEST_P(PoseAfter, ReadsAsInAWorldThatNeverReadIt) {
    // These reads come first so that any pose the world remembers is already stored when the
    // change arrives.
    Chain read;
    const Vec3 before = read.leaf.transform().position();
    const Quat turnedBefore = read.leaf.transform().rotation();
    (void)read.mid.transform().position();
    World& w = read.t.world();
    const std::uint64_t stampBefore = w.poseStamp(read.leaf.id());
    const std::uint64_t components = w.componentsStamp(read.leaf.id());
    // The stamps have to match while nothing has changed, or the mismatch after the change would
    // prove nothing.
    ASSERT_TRUE(w.stampsAre(read.leaf.id(), stampBefore, components));
    GetParam().apply(read);
    // Asked before anything reads the new pose, as the physics does.
    EXPECT_FALSE(w.stampsAre(read.leaf.id(), stampBefore, components));

    Chain unread;
    GetParam().apply(unread);
    // Member pointers pick the same object out of both chains. The comparison is exact, without
    // tolerance, because both worlds must arrive at the same values.
    for (SceneObject Chain::*o : {&Chain::mid, &Chain::leaf}) {
        EXPECT_EQ((read.*o).transform().position(), (unread.*o).transform().position()) << (read.*o).name();
        EXPECT_EQ((read.*o).transform().rotation(), (unread.*o).transform().rotation()) << (read.*o).name();
    }
    // Without this, a change that never reached the leaf would pass the comparisons above even
    // with an outdated pose.
    EXPECT_TRUE(read.leaf.transform().position() != before || read.leaf.transform().rotation() != turnedBefore)
        << "the change must reach the leaf";
    EXPECT_NE(w.poseStamp(read.leaf.id()), stampBefore);
    // The components stamp is still the old one: moving an object must not look like a change to
    // its components.
    EXPECT_TRUE(w.stampsAre(read.leaf.id(), w.poseStamp(read.leaf.id()), components));
}

// One case sets a position and then a rotation with no read between, so the second write must
// count as well. The setParent calls pass false, which does not hold the world pose, so the new
// parent, or none, moves the leaf.
INSTANTIATE_TEST_SUITE_P(
    World, PoseAfter,
    ::testing::Values(Change{"RootMoved",
                             [](Chain& c) {
                                 c.root.transform().setPosition({-4, 6, 1});
                             }},
                      Change{"RootTurned",
                             [](Chain& c) {
                                 c.root.transform().setRotation(Quat::axisAngle({0, 1, 0}, -70));
                             }},
                      Change{"MidScaled",
                             [](Chain& c) {
                                 c.mid.transform().setLocalScale({0.5f, 2, 1});
                             }},
                      Change{"MidTurnedAfterItsPositionWasSet",
                             [](Chain& c) {
                                 c.mid.transform().setPosition({2, 2, 2});
                                 c.mid.transform().setRotation(Quat::axisAngle({0, 1, 0}, 15));
                             }},
                      Change{"MidGivenAnotherParent",
                             [](Chain& c) { c.mid.transform().setParent(c.other.transform(), false); }},
                      Change{"LeafLiftedOut", [](Chain& c) { c.leaf.transform().setParent({}, false); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

// A child put under an object already marked for destruction outlives it and stands where its
// own local pose puts it.
TEST(PoseAfter, AParentsDestructionLeavesTheChildAtItsLocalPose) {
    Chain c;
    // The order matters: children already under an object go with it, whereas this leaf is
    // attached after the mark and must survive.
    c.other.destroy();
    c.leaf.transform().setParent(c.other.transform(), false);
    // Other is offset and turned, so the two positions differ while it still exists; otherwise the
    // equality after the frame would say nothing.
    ASSERT_NE(c.leaf.transform().position(), c.leaf.transform().localPosition());
    c.t.frame();
    ASSERT_TRUE(c.leaf.valid());
    EXPECT_EQ(c.leaf.transform().position(), c.leaf.transform().localPosition());
    EXPECT_EQ(c.leaf.transform().rotation(), c.leaf.transform().localRotation());
}

TEST(PoseStamp, StaysWhileNothingMovesAndOnlyFollowsTheObjectsAncestors) {
    Chain c;
    World& w = c.t.world();
    const std::uint64_t leaf = w.poseStamp(c.leaf.id());
    const std::uint64_t root = w.poseStamp(c.root.id());
    (void)c.leaf.transform().position();
    // Neither reading a pose nor idle frames may move a stamp.
    c.t.frames(2);
    EXPECT_EQ(w.poseStamp(c.leaf.id()), leaf);
    // Neither of these two changes concerns an ancestor of Root or Root itself, so its stamp must
    // hold.
    c.other.transform().setPosition({1, 1, 1});
    c.leaf.transform().setLocalScale({3, 3, 3});
    EXPECT_EQ(w.poseStamp(c.root.id()), root) << "a child's change is not its parent's";
    EXPECT_NE(w.poseStamp(c.leaf.id()), leaf);
    // An empty id gives zero and is not an error.
    EXPECT_EQ(w.poseStamp(ObjectId{}), 0u);
}

TEST(PoseStamp, BothStampsAreComparedAndAGoneObjectMatchesNone) {
    Chain c;
    World& w = c.t.world();
    const ObjectId leaf = c.leaf.id();
    const std::uint64_t pose = w.poseStamp(leaf);
    const std::uint64_t components = w.componentsStamp(leaf);
    EXPECT_TRUE(w.stampsAre(leaf, pose, components));
    // One differing stamp is enough to fail, even when the other one matches.
    EXPECT_FALSE(w.stampsAre(leaf, pose + 1, components));
    (void)w.components(leaf);
    EXPECT_FALSE(w.stampsAre(leaf, pose, components)) << "whoever took the components may have changed them";
    // Asking for the stamp does not move it; only taking the components did.
    EXPECT_TRUE(w.stampsAre(leaf, pose, w.componentsStamp(leaf)));
    c.leaf.destroy();
    c.t.frame();
    // Zero is what an empty id reports as its pose stamp, so a gone object has to be refused
    // outright and not matched by value.
    EXPECT_FALSE(w.stampsAre(leaf, 0, 0));
}

}  // namespace
}  // namespace furrow
