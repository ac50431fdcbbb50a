/*
 * Checks the two functions that turn the state of driving into sound figures: engineTone gives the
 * engine's speed, level and effort, tyreTone the skid and brake noise. Both tables describe
 * moments of driving and the range or the yes and no expected for each. Fields left out of a row
 * keep their defaults, so a row names what matters to it. The final test feeds both functions
 * values outside the usual range.
 */
#include "engine/audio/drive_sound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace furrow {
namespace {

// The engine's note and level for what a driver does, each row a moment of driving.
TEST(EngineTone, FollowsTheEnginesSpeedAndLoad) {
    struct Row {
        const char* moment;
        DriveSound sound;
        // Bounds are inclusive; an equal low and high ask for that exact value, as for coasting at
        // 0.8, where the engine speed equals the road speed.
        float rpmLow, rpmHigh;
        float effortLow, effortHigh;
    };
    // The rows build on each other: at top speed under a load of 0.05 the effort is 0.25 to 0.35,
    // and towing alone lifts it to 0.55 to 0.65. The comparisons after the loop pick rows 0, 3 and
    // 6 by index, so a new row belongs at the end.
    const Row rows[] = {
        {"idling, standing", {.running = true}, 0.0f, 0.0f, 0.0f, 0.0f},
        {"pedal down, standing", {.running = true, .throttle = 1.0f, .load = 1.0f}, 0.3f, 0.4f, 1.0f, 1.0f},
        {"wheels spinning, standing",
         {.running = true, .throttle = 1.0f, .load = 1.0f, .slip = 1.0f},
         0.6f,
         0.75f,
         1.0f,
         1.0f},
        {"full throttle at top speed",
         {.running = true, .throttle = 1.0f, .speed = 1.0f, .load = 0.05f},
         1.0f,
         1.0f,
         0.25f,
         0.35f},
        {"coasting", {.running = true, .speed = 0.8f}, 0.8f, 0.8f, 0.0f, 0.0f},
        {"pulling up a slope",
         {.running = true, .throttle = 1.0f, .speed = 0.94f, .load = 0.6f},
         0.94f,
         0.94f,
         0.65f,
         0.75f},
        {"a car in tow",
         {.running = true, .throttle = 1.0f, .speed = 1.0f, .load = 0.05f, .towing = true},
         1.0f,
         1.0f,
         0.55f,
         0.65f},
        {"switched off", {.throttle = 1.0f, .speed = 1.0f, .load = 1.0f}, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Row& r : rows) {
        const EngineTone tone = engineTone(r.sound);
        EXPECT_GE(tone.rpm, r.rpmLow) << r.moment;
        EXPECT_LE(tone.rpm, r.rpmHigh) << r.moment;
        EXPECT_GE(tone.effort, r.effortLow) << r.moment;
        EXPECT_LE(tone.effort, r.effortHigh) << r.moment;
        EXPECT_LE(tone.level, 1.0f) << r.moment;
        // Holds both ways: an idling engine is heard though its speed figure is 0, and one
        // switched off is silent even with the throttle and speed at full.
        EXPECT_EQ(tone.level > 0.0f, r.sound.running) << r.moment;
    }

    // At the same speed, the louder the harder the engine works.
    const float idle = engineTone(rows[0].sound).level;
    // Worked out afresh because the coasting row runs at 0.8; levels are compared at speed 1.0.
    // The climb below is redone for the same reason, its row being at 0.94.
    const float coasting = engineTone({.running = true, .speed = 1.0f}).level;
    const float cruising = engineTone(rows[3].sound).level;
    const float towing = engineTone(rows[6].sound).level;
    const float climbing = engineTone({.running = true, .throttle = 1.0f, .speed = 1.0f, .load = 0.6f}).level;
    EXPECT_LT(idle, coasting);
    EXPECT_LT(coasting, cruising);
    // The margin asks for a clear step in loudness, not merely a larger number.
    EXPECT_GT(climbing, cruising + 0.08f);
    EXPECT_GT(towing, cruising + 0.08f);
}

TEST(TyreTone, SkidsWhenTheTyresSlideAndRubsWhileBraking) {
    struct Row {
        const char* moment;
        DriveSound sound;
        // Whether each noise should pass 0.3, the mark used below to turn a figure from 0 to 1
        // into a yes or no.
        bool skid;
        bool brake;
    };
    // Speed decides what full braking does: at 0.9 the tyres skid and rub, at 0.2 they rub, and
    // standing still there is neither. Slip skids without the brake at 0.35 but not at 0.1, and
    // with the engine off even a full slide is silent.
    const Row rows[] = {
        {"rolling", {.running = true, .speed = 0.9f}, false, false},
        {"full stop from top speed", {.running = true, .speed = 0.9f, .brake = 1.0f}, true, true},
        {"slowing gently", {.running = true, .speed = 0.5f, .brake = 0.5f}, false, true},
        {"the last of a full stop", {.running = true, .speed = 0.2f, .brake = 1.0f}, false, true},
        {"held on the brake, standing", {.running = true, .brake = 1.0f}, false, false},
        {"sharp turn at speed", {.running = true, .speed = 0.9f, .slip = 0.35f}, true, false},
        {"a moment's slip", {.running = true, .speed = 0.9f, .slip = 0.1f}, false, false},
        {"switched off, sliding", {.speed = 0.9f, .brake = 1.0f, .slip = 1.0f}, false, false},
    };
    for (const Row& r : rows) {
        const TyreTone tone = tyreTone(r.sound);
        // The figure itself is printed on failure, to show how far from the mark it was.
        EXPECT_EQ(tone.skid > 0.3f, r.skid) << r.moment << ": " << tone.skid;
        EXPECT_EQ(tone.brake > 0.3f, r.brake) << r.moment << ": " << tone.brake;
        EXPECT_LE(tone.skid, 1.0f) << r.moment;
        EXPECT_LE(tone.brake, 1.0f) << r.moment;
    }
}

TEST(DriveSound, FiguresOutOfRangeAreHeldToIt) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    // NaN stands in for throttle and slip, and infinities of both signs try the upper and the
    // lower end.
    const DriveSound wild{.running = true, .throttle = nan, .speed = inf, .load = -inf, .brake = inf, .slip = nan};
    const EngineTone engine = engineTone(wild);
    const TyreTone tyres = tyreTone(wild);
    for (const float v : {engine.rpm, engine.level, engine.effort, tyres.skid, tyres.brake}) {
        // One such input could spread through sums and products into the results, so all five are
        // checked to be finite and between 0 and 1.
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace furrow
