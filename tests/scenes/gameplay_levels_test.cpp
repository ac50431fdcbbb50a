#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/game.hpp"
#include "behaviours/mud.hpp"
#include "scenes/terrain.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

// The first tow mission of the real data, given a hill, a wall, a stream with a bridge, a
// patch of mud and an evening, built headless as the game builds it.
class BuiltLevel : public ::testing::Test {
protected:
    BuiltLevel() {
        m_path = std::filesystem::temp_directory_path() / "furrow-built-level.prefs";
        std::filesystem::remove(m_path);
        Options options;
        options.headless = true;
        options.prefsPath = m_path.string();
        std::ostringstream log;
        setup = *loadSceneSetup(options, log);
        LevelLayout& l = setup.levels.levels[0];
        l.hills = {{-120, 120, 40, 8}};
        l.obstacles = {{ObstacleKind::Wall, {-60, -60, 30}, {12, 1.5f, 0.8f}}};
        // The bridge stands 5 m short of a bend, where the next leg's water reaches back.
        l.streams = {{{{-200, -120, 0}, {45, -120, 0}, {245, -100, 0}}, 6, {{40, -120, 0}}}};
        l.mud = {{{-80, 40, 45}, 10, 20, 1.2f}};
        l.evening = true;
        session = std::make_unique<GameSession>(options, setup, log);
        session->launch();
        for (int i = 0; i < 150; ++i) session->frame(1.0 / 60);
        session->engine().loadScene("NewGame");
        // Built at the end of this frame; on the next the controller switches its level on.
        session->frame(1.0 / 60);
        session->frame(1.0 / 60);
    }
    ~BuiltLevel() override {
        session.reset();
        std::filesystem::remove(m_path);
    }
    World& world() { return session->engine().world(); }
    SceneObject named(std::string_view name) { return world().handle(world().find(name)); }

    SceneSetup setup;
    std::unique_ptr<GameSession> session;

private:
    std::filesystem::path m_path;
};

// Whether `point` lies inside one of the object's colliders of the given kind.
bool inside(const SceneObject& o, Vec3 point, bool trigger) {
    const Transform t = o.transform();
    const Vec3 local = t.rotation().conjugate() * (point - t.position());
    for (const ColliderData& c : o.components()->colliders) {
        if (c.isTrigger != trigger) continue;
        const Vec3 d = local - c.center;
        if (std::abs(d.x) <= c.size.x / 2 && std::abs(d.y) <= c.size.y / 2 && std::abs(d.z) <= c.size.z / 2)
            return true;
    }
    return false;
}

TEST_F(BuiltLevel, TheTerrainColliderStandsOnTheGroundOfTheLevelInPlay) {
    const auto field = session->physics().shapes().heightField("terrain");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->heights, TerrainShape(setup.levels.levels[0]).field()->heights);
    EXPECT_NE(field->heights, TerrainShape(setup.levels.levels[1]).field()->heights);
}

// An evening's sun stands low, under 20 degrees.
TEST_F(BuiltLevel, AnEveningMissionHasALowSun) {
    const SceneObject sun = named("Directlght");
    ASSERT_TRUE(sun);
    const Vec3 along = sun.transform().rotation() * Vec3::forward();
    EXPECT_LT(along.y, 0.0f);
    EXPECT_GT(along.y, -std::sin(20.0f * kDegToRad));
}

TEST_F(BuiltLevel, ObstaclesAreSolidAndReachIntoTheGround) {
    const SceneObject wall = named("wall0");
    ASSERT_TRUE(wall);
    const float ground = TerrainShape(setup.levels.levels[0]).heightAt(-60, -60);
    EXPECT_TRUE(inside(wall, {-60, ground + 1.4f, -60}, false));
    EXPECT_TRUE(inside(wall, {-60, ground - 0.9f, -60}, false));
    // Along its length, turned 30 degrees from x towards -z.
    EXPECT_TRUE(
        inside(wall, Vec3{-60, ground + 0.5f, -60} + Quat::axisAngle(Vec3::up(), 30) * Vec3{5.5f, 0, 0}, false));
    EXPECT_FALSE(inside(wall, {-60, ground + 0.5f, -60 + 3}, false));
}

// The stream's water fails the mission all along it but where the bridge, solid with its rails,
// carries the way over, even by a bend.
TEST_F(BuiltLevel, TheStreamIsOpenOnlyUnderItsBridge) {
    auto wet = [&](float x, float z) {
        const Vec3 at{x, TerrainShape(setup.levels.levels[0]).heightAt(x, z) + 1.0f, z};
        for (ObjectId id : world().findAllWithTag("Water"))
            if (inside(world().handle(id), at, true)) return true;
        return false;
    };
    EXPECT_TRUE(wet(-150, -120));
    EXPECT_TRUE(wet(35, -120));
    for (const float side : {-2.5f, 0.0f, 2.5f}) EXPECT_FALSE(wet(40 + side, -120)) << side;
    EXPECT_FALSE(wet(42.8f, -118));
    EXPECT_TRUE(wet(50, -119.5f));
    EXPECT_TRUE(wet(150, -109.5f));
    const SceneObject bridge = named("Bridge0");
    ASSERT_TRUE(bridge);
    const Transform deck = bridge.transform();
    EXPECT_TRUE(inside(bridge, deck.position() + deck.rotation() * Vec3{0, -0.2f, 6}, false));
    EXPECT_TRUE(inside(bridge, deck.position() + deck.rotation() * Vec3{-2.85f, 0.5f, 0}, false)) << "a rail";
    EXPECT_FALSE(inside(bridge, deck.position() + deck.rotation() * Vec3{0, 0.5f, 0}, false)) << "the way over";
}

TEST_F(BuiltLevel, MudHoldsWhatItsDataSays) {
    const SceneObject patch = named("Mud0");
    ASSERT_TRUE(patch);
    const Mud* mud = nullptr;
    for (const auto& b : world().behaviours(patch.id()))
        if (const auto* m = dynamic_cast<const Mud*>(b.get())) mud = m;
    ASSERT_NE(mud, nullptr);
    EXPECT_FLOAT_EQ(mud->drag, 1.2f);
    EXPECT_EQ(mud->size, (Vec2{10, 20}));
    EXPECT_TRUE(inside(patch, patch.transform().position() + Vec3{0, 1, 0}, true));
}

// Only the level in play has its scenery; another level's root keeps what a controller's field
// names, here the car of the second mission.
TEST_F(BuiltLevel, OtherLevelsKeepOnlyWhatTheControllersName) {
    ObjectId root{};
    for (ObjectId id : world().objects())
        if (world().name(id) == "Level[1]") root = id;
    const SceneObject level1 = world().handle(root);
    ASSERT_TRUE(level1.valid());
    ASSERT_EQ(level1.transform().childCount(), 1);
    EXPECT_EQ(level1.transform().child(0).object().name(), "JoinCars[0]");
    EXPECT_GT(named("Level[0]").transform().childCount(), 10);
}

}  // namespace
}  // namespace furrow
