#include <gtest/gtest.h>

#include "hud/guide_distance.hpp"
#include "hud/guide_map.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Two tractors (the first off) and a rig that comes out later, a chain of two gates on a hill,
// and the distance text and minimap of the HUD.
struct GuideHud : ::testing::Test {
    GuideHud() {
        rig = t.create("join1", {}, false);
        cars = {t.create("Car[0]", {}, false), t.create("Car[1]")};
        cars[1].transform().setPosition({0, 1, 0});
        SceneObject chain = t.create("CheckPoints");
        gates = {t.create("CheckPoint1", "CheckPoints", chain), t.create("CheckPoint2", "CheckPoints", chain, false)};
        gates[0].transform().setPosition({30, 9, 40});
        gates[1].transform().setPosition({-60, 0, 0});
        text = t.create("DistanceText");
        text.components()->text = UiTextData{};
        auto& d = t.add<GuideDistance>(text);
        d.vehicles = {rig, cars[0], cars[1]};
        d.DistanceText = UiText(text);
        map = t.create("Minimap");
        map.components()->minimap = MinimapData{};
        map.components()->minimap->vehicles = {rig, cars[0], cars[1]};
        t.add<GuideMap>(map);
        t.startScene();
        t.frame();
    }
    [[nodiscard]] std::string shown() const { return UiText(text).text(); }
    [[nodiscard]] SceneObject marked() const { return map.components()->minimap->next; }

    test::TestWorld t;
    SceneObject rig, text, map;
    std::vector<SceneObject> cars, gates;
};

TEST_F(GuideHud, TheDistanceToTheNextGateInWholeMetresAcrossTheGround) {
    EXPECT_EQ(shown(), "50 m") << "30 m across and 40 m on, whatever the hill";
    EXPECT_EQ(marked(), gates[0]);
    for (const auto& [z, text] : {std::pair{20.4f, "36 m"}, {39.6f, "30 m"}, {40.0f, "30 m"}, {70.0f, "42 m"}}) {
        cars[1].transform().setPosition({0, 1, z});
        t.frame();
        EXPECT_EQ(shown(), text) << "at z " << z;
    }
    cars[1].transform().setPosition({30, 1, 40.4f});
    t.frame();
    EXPECT_EQ(shown(), "0 m");
}

TEST_F(GuideHud, FollowsTheChainAndTheVehicleInPlayAndGoesBlankAtTheEnd) {
    gates[0].destroy();
    gates[1].setActive(true);
    t.frames(2);
    EXPECT_EQ(shown(), "60 m");
    EXPECT_EQ(marked(), gates[1]);
    // The rig takes over where the tractor was hitched; the tractor is put out of the way.
    rig.transform().setPosition({-60, 0, 12});
    rig.setActive(true);
    cars[1].transform().setPosition({0, -500, 0});
    t.frame();
    EXPECT_EQ(shown(), "12 m");
    gates[1].destroy();
    t.frames(2);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(marked().valid());
}

}  // namespace
}  // namespace furrow
