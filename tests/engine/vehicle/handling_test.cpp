/*
 * Measures how the tractors of the handling table drive and fails when a figure leaves its band.
 * One parameterised test prints and checks a whole row; a plain test compares two rows with each
 * other, so that bands which overlap cannot hide two tractors that feel the same. The slope tests
 * leave the bands aside and drive each design step by step on an 18 degree hill, watching lean,
 * progress and drift.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "handling_track.hpp"

namespace furrow {
namespace {

// The enumerators of Figure double as indices. The same position picks the measured value, its
// name and unit in kFigureNames and its band in the row, so all of these must keep one order.
float figure(const HandlingFigures& f, Figure which) { return f[static_cast<std::size_t>(which)]; }

class HandlingTable : public ::testing::TestWithParam<HandlingRow> {};

// Every figure of the row, measured in a headless physics world, lies in its band; the table is
// printed as it is measured.
TEST_P(HandlingTable, EachFigureLiesInItsBand) {
    const HandlingRow& row = GetParam();
    const HandlingFigures measured = test::measureHandling(row.design);
    std::printf("%-12s | %-18s | %8s | %s\n", std::string(row.vehicle).c_str(), "figure", "measured", "band");
    for (std::size_t i = 0; i < kFigureCount; ++i) {
        const FigureName& n = kFigureNames[i];
        const Band band = row.bands[i];
        std::printf("%-12s | %-18s | %8.2f | %.2f to %.2f %s\n", "", std::string(n.name).c_str(), measured[i], band.low,
                    band.high, std::string(n.unit).c_str());
        EXPECT_TRUE(band.holds(measured[i])) << row.vehicle << ": " << n.name << " is " << measured[i] << ' ' << n.unit
                                             << ", outside " << band.low << " to " << band.high;
    }
}

// ValuesIn gets its two iterators from separate calls, which works only if handlingTable() refers
// to the same storage each time. Row 0 is named FieldHand and any other row BigRed; a third row
// would repeat a name, and googletest needs them unique.
INSTANTIATE_TEST_SUITE_P(Garage, HandlingTable, ::testing::ValuesIn(handlingTable().begin(), handlingTable().end()),
                         [](const auto& info) { return info.index == 0 ? "FieldHand" : "BigRed"; });

TEST(HandlingTable, TheTwoTractorsFeelDifferent) {
    const auto table = handlingTable();
    ASSERT_EQ(table.size(), 2u);
    const HandlingFigures nimble = test::measureHandling(table[0].design);
    const HandlingFigures heavy = test::measureHandling(table[1].design);
    EXPECT_GT(figure(heavy, Figure::TopSpeed), figure(nimble, Figure::TopSpeed) + 1.0f);
    EXPECT_GT(figure(heavy, Figure::TurningRadius), figure(nimble, Figure::TurningRadius) + 0.5f);
    EXPECT_GT(figure(heavy, Figure::StoppingDistance), figure(nimble, Figure::StoppingDistance) + 1.0f);
}

// A height field rising at 18 degrees, driven the ways a player would take a hill: neither
// tractor leans more than a few degrees away from the ground, so none rolls or flips.
TEST(Slopes, NoManoeuvreOnAnEighteenDegreeHillTipsATractorOver) {
    constexpr float kSlope = 18.0f;
    // The hill rises towards +z, so its normal leans back towards -z: about (0, 0.95, -0.31).
    const Vec3 normal{0, std::cos(kSlope * kDegToRad), -std::sin(kSlope * kDegToRad)};
    struct Manoeuvre {
        const char* name;
        float yaw;  // 0 faces up the hill
        std::function<DriveInput(int)> input;
    };
    const Manoeuvre manoeuvres[] = {
        {"straight up", 0,
         [](int) {
             return DriveInput{1, 0, 0, false};
         }},
        {"down, then the brake", 180,
         [](int i) {
             return i < 300 ? DriveInput{1, 0, 0, false} : DriveInput{0, 0, 1, false};
         }},
        {"across, weaving on full lock", 90,
         [](int i) {
             return DriveInput{1, (i / 60) % 2 ? 1.0f : -1.0f, 0, false};
         }},
        {"across, then full lock downhill", 90,
         [](int i) {
             return DriveInput{1, i < 150 ? 0.0f : 1.0f, 0, false};
         }},
        {"across, then full lock uphill", 90,
         [](int i) {
             return DriveInput{1, i < 150 ? 0.0f : -1.0f, 0, false};
         }},
    };
    for (const HandlingRow& row : handlingTable())
        for (const Manoeuvre& m : manoeuvres) {
            test::HandlingTrack track(row.design, kSlope, {0, 0, 0}, m.yaw);
            const Vec3 start = track.position();
            float leastUpright = 1.0f;
            for (int i = 0; i < 750; ++i) {
                track.step(m.input(i));
                // Measured against the hill's normal, not the vertical: a tractor standing square
                // on the slope scores 1 although it is tilted 18 degrees. The limit, cos 5, is
                // about 0.996.
                leastUpright = std::min(leastUpright, dot(track.up(), normal));
            }
            EXPECT_GT(leastUpright, std::cos(5.0f * kDegToRad)) << row.vehicle << ", " << m.name;
            // A tractor that never moved would pass the lean check, so it must also get away from
            // its start.
            EXPECT_GT(distance(track.position(), start), 5.0f) << row.vehicle << ", " << m.name;
        }
}

TEST(Slopes, BothTractorsClimbTheHillAndTheBrakeHoldsThemOnIt) {
    for (const HandlingRow& row : handlingTable()) {
        test::HandlingTrack track(row.design, 18.0f, {0, 0, -100});
        track.steps({1, 0, 0, false}, 400);
        EXPECT_GT(track.position().z, -85.0f) << row.vehicle;
        EXPECT_GT(track.speed(), 2.0f) << row.vehicle << " at " << track.speed();
        track.steps({0, 0, 1, false}, 150);
        // The first 150 braked steps bring it to a stop and are not measured; drift counts from
        // here.
        const Vec3 held = track.position();
        track.steps({0, 0, 1, false}, 250);
        EXPECT_LT(distance(track.position(), held), 0.05f) << row.vehicle;
    }
}

}  // namespace
}  // namespace furrow
