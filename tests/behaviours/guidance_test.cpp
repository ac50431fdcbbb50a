/*
 * Checks the aids that lead a driver through a level: the choice of the next target, the beacon
 * that stands on it, the ring that shows a fill, and the motion and tilt of the arrow. The Route
 * fixture lays out a chain of gates with a pad and a finish; its tests change that scene and ask
 * for the target again, either afresh or through a memo. The Shown fixture hangs an arrow body
 * under a parent and moves a camera round it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "behaviours/bob.hpp"
#include "behaviours/face_camera.hpp"
#include "behaviours/fill_ring.hpp"
#include "behaviours/guide_beacon.hpp"
#include "behaviours/guide_target.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// A level as the scenes build it: a chain of three gates (the first lit), a loading pad and a
// finish, each off until the test turns it on, and a tractor at the origin.
struct Route : ::testing::Test {
    Route() {
        chain = t.create("CheckPoints");
        for (int k = 0; k < 3; ++k) {
            gates.push_back(t.create("CheckPoint" + std::to_string(k + 1), "CheckPoints", chain, k == 0));
            gates.back().transform().setPosition({0, 0, 20.0f * static_cast<float>(k + 1)});
        }
        pad = place("LoadingZone", "Bus_Park", {30, 0, 0});
        finish = place("CubeFinish", "CubeFinish", {0, 0, -50});
        tractor = t.create("Car[0]");
    }
    SceneObject place(std::string name, std::string tag, Vec3 at) {
        SceneObject o = t.create(std::move(name), std::move(tag), {}, false);
        o.transform().setPosition(at);
        ColliderData trigger;
        trigger.size = {6, 4, 8};
        trigger.isTrigger = true;
        o.components()->colliders.push_back(trigger);
        return o;
    }
    // Passing a gate as the controllers do: it goes, at the end of the frame, and the next one is
    // lit; the guide has moved on by the frame after.
    void pass(std::size_t k) {
        gates[k].destroy();
        // The last gate has no successor, so passing it leaves the chain with nothing lit.
        if (k + 1 < gates.size()) gates[k + 1].setActive(true);
        t.frames(2);
    }
    [[nodiscard]] SceneObject target() { return guideTarget(t.world(), tractor.transform().position()); }

    test::TestWorld t;
    SceneObject chain, pad, finish, tractor;
    std::vector<SceneObject> gates;
};

TEST_F(Route, TheGuideLeadsToTheLitGateThenToThePadsAndFinishesLeft) {
    t.startScene();
    pad.setActive(true);
    finish.setActive(true);
    EXPECT_EQ(target(), gates[0]) << "the chain comes before any pad, however near";
    pass(0);
    EXPECT_EQ(target(), gates[1]);
    pass(1);
    pass(2);
    EXPECT_EQ(target(), pad) << "the chain used up: the nearer of pad and finish";
    // From the origin the pad is 30 m away and the finish 50. At z -40 the finish is 10 m away and
    // the pad 50, so the order flips.
    tractor.transform().setPosition({0, 0, -40});
    EXPECT_EQ(target(), finish);
    finish.setActive(false);
    EXPECT_EQ(target(), pad) << "only what is switched on counts";
    pad.destroy();
    t.frame();
    EXPECT_FALSE(target().valid());
}

// Each step changes the scene further; a remembered target must follow it every time.
TEST_F(Route, ARememberedTargetFollowsEveryChangeOfTheChain) {
    t.startScene();
    pad.setActive(true);
    // One memo serves every step, so an answer kept from an earlier scene would show up as a
    // mismatch.
    GuideTargetMemo memo;
    SceneObject late;
    struct Step {
        const char* what;
        std::function<void()> apply;
        std::function<SceneObject()> expected;
    };
    // The steps build on one another and must stay in this order: gates[0] is switched off in the
    // third, which is why gates[1] is the answer once the chain is back on. The expected object is
    // looked up after the change, since `late` is empty until its step has run.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, [&] { return gates[0]; }},
        {"the next gate lit before the lit one goes", [&] { gates[1].setActive(true); }, [&] { return gates[0]; }},
        {"the lit gate switched off", [&] { gates[0].setActive(false); }, [&] { return gates[1]; }},
        {"the chain switched off", [&] { chain.setActive(false); }, [&] { return pad; }},
        {"the chain back on", [&] { chain.setActive(true); }, [&] { return gates[1]; }},
        {"the lit gate taken out of the chain", [&] { gates[1].transform().setParent({}); }, [&] { return pad; }},
        {"a gate added to the chain", [&] { late = t.create("CheckPoint4", "CheckPoints", chain); },
         [&] { return late; }},
        {"that gate destroyed",
         [&] {
             late.destroy();
             t.frame();
         },
         [&] { return pad; }},
        {"the finish switched on nearer",
         [&] {
             finish.setActive(true);
             tractor.transform().setPosition({0, 0, -40});
         },
         [&] { return finish; }},
        {"the tractor driven back",
         [&] {
             // No object is switched here; the tractor's position alone must change the answer,
             // from the finish at 10 m back to the pad at 30.
             tractor.transform().setPosition({0, 0, 0});
         },
         [&] { return pad; }},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(memo.target(t.world(), tractor.transform().position()), step.expected()) << step.what;
        // This second call meets an unchanged scene and has to agree with a fresh search.
        EXPECT_EQ(memo.target(t.world(), tractor.transform().position()), target()) << step.what;
    }
}

// The ground offset is 3 by 4, which gives 5; the heights 50 and -3 play no part.
TEST(GroundDistance, LeavesHeightOut) { EXPECT_FLOAT_EQ(groundDistance({1, 50, 2}, {4, -3, 6}), 5.0f); }

TEST_F(Route, TheBeaconStandsOnTheTargetSizedToItAndGoesDarkWithNothingLeft) {
    SceneObject beacon = t.create("GuideBeacon");
    auto& b = t.add<GuideBeacon>(beacon);
    b.vehicles = {tractor};
    b.Light = t.create("BeaconLight", beacon);
    b.Column = t.create("BeaconColumn", b.Light);
    b.Column.components()->renderer = RendererData{true, "cylinder", {Material{{1, 0, 1, 0.5f}, {}, {}, {1, 1}}}};
    b.Halo = t.create("BeaconHalo", b.Light);
    ColliderData gateTrigger;
    gateTrigger.size = {10, 5, 3};
    // Gates still switched off get the trigger too, since the beacon moves on to them later. Its
    // widest side, 10 m, is what the halo has to enclose.
    for (const SceneObject& g : gates) g.components()->colliders.push_back(gateTrigger);
    t.startScene();

    float smallest = 1e9f, largest = 0.0f, faintest = 1.0f, brightest = 0.0f;
    // Ninety frames of a sixtieth of a second make 1.5 s, in which the halo and the column must
    // show the swing asserted below.
    for (int f = 0; f < 90; ++f) {
        t.frame();
        const float across = b.Halo.transform().localScale().x;
        smallest = std::min(smallest, across);
        largest = std::max(largest, across);
        const float alpha = b.Column.components()->renderer->materials[0].color.a;
        faintest = std::min(faintest, alpha);
        brightest = std::max(brightest, alpha);
    }
    EXPECT_EQ(beacon.transform().position(), gates[0].transform().position());
    EXPECT_TRUE(b.Light.activeSelf());
    // Round a 10 m gate, breathing, and never brighter than the scene made it.
    EXPECT_GT(smallest, 10.0f);
    EXPECT_GT(largest, smallest + 0.5f);
    EXPECT_LT(largest, 14.0f);
    EXPECT_LE(brightest, 0.5f);
    EXPECT_LT(faintest, brightest - 0.1f);

    pass(0);
    EXPECT_EQ(beacon.transform().position(), gates[1].transform().position());
    pass(1);
    pass(2);
    EXPECT_FALSE(b.Light.activeSelf()) << "nothing left to reach";
    pad.setActive(true);
    t.frame();
    EXPECT_TRUE(b.Light.activeSelf());
    EXPECT_EQ(beacon.transform().position(), pad.transform().position());
    EXPECT_LT(b.Halo.transform().localScale().x, 11.0f) << "sized to the 8 m pad now";
}

// A ring of 32 pieces on a zone, filled from a slider of 0 to 10 as the cargo bar is.
TEST(FillRing, LightsAPieceOnceTheFillHasReachedItsEnd) {
    test::TestWorld t;
    SceneObject bar = t.create("SliderGame");
    bar.components()->slider = SliderData{0, 10, 0, {}, false};
    SceneObject ring = t.create("FillRing");
    auto& fill = t.add<FillRing>(ring);
    for (int k = 0; k < 32; ++k) fill.arcs.push_back(t.create("Arc[" + std::to_string(k) + "]", ring, false));
    fill.SliderGame = Slider(bar);
    t.startScene();
    struct Case {
        float value;
        int lit;
    };
    // Each piece stands for 10 / 32 = 0.3125 of the slider. A value of 0.3 falls short of the
    // first piece's end, 9.99 / 0.3125 = 31.97 leaves the last one dark, and 4 gives 12.8, so 12.
    // The drop from 10 to 4 also makes pieces go out again.
    for (const Case c :
         {Case{0, 0}, Case{0.3f, 0}, Case{2.5f, 8}, Case{5, 16}, Case{9.99f, 31}, Case{10, 32}, Case{4, 12}}) {
        SCOPED_TRACE(c.value);
        Slider(bar).setValue(c.value);
        t.frame();
        int lit = 0;
        for (std::size_t k = 0; k < fill.arcs.size(); ++k) {
            const bool on = fill.arcs[k].activeSelf();
            lit += on ? 1 : 0;
            EXPECT_EQ(on, static_cast<int>(k) < c.lit) << "pieces light in order round the ring, piece " << k;
        }
        EXPECT_EQ(lit, c.lit);
    }
}

TEST(Bob, FloatsAboutWhereItWasPutAndComesBackAfterAPeriod) {
    test::TestWorld t;
    SceneObject o = t.create("ArrowBody");
    o.transform().setLocalPosition({1, 2, 3});
    auto& bob = t.add<Bob>(o);
    bob.height = 0.3f;
    bob.period = 1.0f;
    t.startScene();
    float lowest = 1e9f, highest = -1e9f;
    // Sixty frames make one second, which is one full period. The body should swing 0.3 either
    // side of its starting height of 2, so between 1.7 and 2.3.
    for (int f = 0; f < 60; ++f) {
        t.frame();
        const Vec3 p = o.transform().localPosition();
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.z, 3.0f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(highest, 2.3f, 0.01f);
    EXPECT_NEAR(lowest, 1.7f, 0.01f);
    EXPECT_NEAR(o.transform().localPosition().y, 2.0f, 1e-3f) << "a whole period brings it back";
}

// An arrow pointing +z under a parent turned as the controllers turn it, seen from a camera.
struct Shown : ::testing::Test {
    Shown() {
        arrow = t.create("Arrow");
        arrow.transform().setPosition({0, 5, 0});
        body = t.create("ArrowBody", arrow);
        face = &t.add<FaceCamera>(body);
        camera = t.create("Camera");
        camera.components()->camera = CameraData{60, 0};
        t.startScene();
    }
    // How far above the body's top plane the camera is seen, in degrees.
    [[nodiscard]] float seenFromAbove() const {
        // For unit vectors the dot product with the body's up is the sine of the elevation: 0 when
        // the camera lies in the body's top plane, 1, so 90 degrees, when it is straight over it.
        const Vec3 v = normalize(camera.transform().position() - body.transform().position());
        return std::asin(dot(v, body.transform().up())) * kRadToDeg;
    }

    test::TestWorld t;
    SceneObject arrow, body, camera;
    FaceCamera* face = nullptr;
};

TEST_F(Shown, FaceCameraTipsTheTopTowardsALowCameraAndLeavesAHighOneBe) {
    struct Case {
        const char* where;
        float yaw;    // the parent's heading
        Vec3 camera;  // world place
        float seen;   // the least angle the top is seen from, or -1: untouched
    };
    // The four low cameras must end up seeing the top at 35 degrees. The high one is nearly
    // overhead, 35 m up and under 4 m to the side, so it needs no tip. It comes last, after four
    // tipped frames, and so also shows that an earlier tip is not kept.
    const Case cases[] = {
        {"behind, level", 0, {0, 5, -10}, 35}, {"behind, a little higher", 0, {0, 7, -12}, 35},
        {"beside", 0, {12, 5, 0}, 35},         {"ahead, below", 180, {0, 2, -10}, 35},
        {"high above", 30, {2, 40, -3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        arrow.transform().setRotation(Quat::euler(10, c.yaw, 0));
        camera.transform().setPosition(c.camera);
        t.frame();
        if (c.seen < 0) {
            EXPECT_EQ(body.transform().localRotation(), Quat::identity());
        } else {
            EXPECT_NEAR(seenFromAbove(), c.seen, 0.5f);
        }
    }
}

TEST_F(Shown, FaceCameraShrinksTheArrowOnlyWhenTheCameraIsNear) {
    face->nearDistance = 10.0f;
    face->leastScale = 0.5f;
    // The scale is distance / 10, held between 0.5 and 1: 30 m is capped at 1, 7 m gives 0.7, and
    // 2 m would give 0.2 but stops at 0.5.
    for (const auto& [away, scale] : {std::pair{30.0f, 1.0f}, {10.0f, 1.0f}, {7.0f, 0.7f}, {2.0f, 0.5f}}) {
        SCOPED_TRACE(away);
        // The camera goes straight above the arrow, which stands at height 5, so `away` is the
        // full distance between them.
        camera.transform().setPosition({0, 5 + away, 0});
        t.frame();
        EXPECT_NEAR(body.transform().localScale().x, scale, 1e-4f);
        EXPECT_NEAR(body.transform().localScale().y, scale, 1e-4f);
    }
}

}  // namespace
}  // namespace furrow
