/*
 * Checks that the beacon, the distance text and the fill ring agree with the real tow controller
 * as a chain is worked through. GuidedTow connects them to the same vehicle and starts level 0;
 * the tests then move the vehicle, touch the gates in order and run frames before reading the
 * guides. The last element is a hitch zone, so it needs time spent inside rather than an entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "behaviours/fill_ring.hpp"
#include "behaviours/guide_beacon.hpp"
#include "hud/guide_distance.hpp"
#include "mission_scene.hpp"
#include "missions/game_play.hpp"

namespace furrow {
namespace {

using test::near;

// The guide beside the real tow controller, on a level whose chain is two gates and the hitch
// zone, with "P1" on the first gate as the scenes place it.
struct GuidedTow {
    // Copies the chain's handles, so an element can still be asked whether it is valid after the
    // controller has destroyed it.
    GuidedTow() : s(t, 1, 3), gp(t.add<GamePlay>(s.vehicle)), chain(s.roots[0].chain) {
        GamePlay::resetClassWide();
        s.wire(gp);
        gp.GameOverPanel = s.FailPanel;
        s.roots[0].p1.transform().setPosition(chain[0].transform().position());
        t.world().setTag(chain[2], "Bus_Park");

        SceneObject b = t.create("GuideBeacon");
        beacon = &t.add<GuideBeacon>(b);
        beacon->vehicles = {s.vehicle};
        beacon->Light = t.create("BeaconLight", b);
        SceneObject text = t.create("DistanceText");
        text.components()->text = UiTextData{};
        auto& d = t.add<GuideDistance>(text);
        d.vehicles = {s.vehicle};
        d.DistanceText = distance = UiText(text);
        // As a child of the hitch zone, the ring disappears together with it.
        SceneObject r = t.create("FillRing", chain[2]);
        ring = &t.add<FillRing>(r);
        for (int k = 0; k < 32; ++k) ring->arcs.push_back(t.create("Arc[" + std::to_string(k) + "]", r, false));
        ring->tractors = {s.vehicle};

        t.prefs.setInt("Level", 0);
        t.startScene();
        t.frame();
    }
    // Ignores height and rounds to the nearest metre: offsets of 3 in x and 4 in z give "5 m"
    // whatever the difference in y.
    [[nodiscard]] std::string metresTo(SceneObject o) const {
        const Vec3 a = s.vehicle.transform().position();
        const Vec3 b = o.transform().position();
        return std::to_string(std::lround(std::hypot(b.x - a.x, b.z - a.z))) + " m";
    }
    [[nodiscard]] int lit() const {
        int n = 0;
        for (const SceneObject& a : ring->arcs) n += a.activeSelf() ? 1 : 0;
        return n;
    }

    test::TestWorld t;
    test::MissionScene s;
    GamePlay& gp;
    std::vector<SceneObject> chain;
    GuideBeacon* beacon = nullptr;
    UiText distance;
    FillRing* ring = nullptr;
};

TEST(Guide, TheBeaconAndTheDistanceGoWhereTheControllerTurnsTheArrow) {
    GuidedTow g;
    for (std::size_t k = 0; k < g.chain.size(); ++k) {
        SCOPED_TRACE(k);
        // Moves the vehicle before each reading, to (14, 1, 6) for the last element, so a distance
        // left over from an earlier position would be noticed.
        g.s.vehicle.transform().setPosition({static_cast<float>(k) * 7.0f, 1, static_cast<float>(k) * 3.0f});
        g.t.frame();
        ASSERT_TRUE(g.s.arrowPointsAt(g.chain[k]));
        EXPECT_TRUE(near(g.beacon->transform().position(), g.chain[k].transform().position()));
        EXPECT_TRUE(g.beacon->Light.activeSelf());
        EXPECT_EQ(g.distance.text(), g.metresTo(g.chain[k]));
        // The last element is only looked at, since a hitch zone does not answer to being entered.
        if (k + 1 < g.chain.size()) {
            g.s.enter(g.chain[k]);
            g.t.frame();
        }
    }
}

TEST(Guide, TheHitchZonesRingFillsWithTheControllersTimeAndGoesWithTheZone) {
    GuidedTow g;
    for (std::size_t k = 0; k < 2; ++k) {
        g.s.enter(g.chain[k]);
        g.t.frame();
    }
    const SceneObject zone = g.chain[2];
    ASSERT_TRUE(zone.activeInHierarchy());
    EXPECT_EQ(g.lit(), 0);
    // Each step adds 0.02 s, so 25 steps give 0.5 s, a quarter of the two seconds and 8 of the 32
    // arcs.
    g.s.stay(zone, 25);
    EXPECT_EQ(g.lit(), 8) << "half a second of the two";
    g.s.stay(zone, 25);
    EXPECT_EQ(g.lit(), 16);
    g.s.stay(zone, 49);
    // After 99 steps the share is 1.98 / 2 * 32 = 31.68, and the ring rounds down, so the last arc
    // stays dark until the full two seconds.
    EXPECT_EQ(g.lit(), 31) << "1.98 s";
    // The hitch takes on the step after 2.0 s; the zone goes, and its ring with it.
    g.s.stay(zone, 2);
    g.t.frames(2);
    EXPECT_FALSE(zone.valid());
    EXPECT_FALSE(g.beacon->Light.activeSelf()) << "the chain is used up and nothing else is left";
    EXPECT_EQ(g.distance.text(), "");
}

}  // namespace
}  // namespace furrow
