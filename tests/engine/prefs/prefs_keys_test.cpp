/*
 * Checks how a stored preference is brought into its key's range, and how that range is put into
 * words. Each case pairs one of the shared key specs with a stored value and the value that
 * reading it must give. Results are compared by type as well as bits, so a float moved to the end
 * of its range must still be a float.
 */
#include "engine/prefs/prefs_keys.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace furrow {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

const PrefsKeySpec kMission{"MissionCheck", false, PrefsRange{0, 14}};
const PrefsKeySpec kSound{"Sound", true, PrefsRange{0.0, 1.0}};
const PrefsKeySpec kAds{"RemoveAds", false, std::nullopt};

struct NearestCase {
    const PrefsKeySpec* key;
    PrefsValue stored;
    PrefsValue read;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NearestCase.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.key->name << ' ' << formatPrefsValue(c.stored); }

class NearestAllowed : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestAllowed, IsTheValueItselfOrTheEndOfTheRangeNearIt) {
    const NearestCase& c = GetParam();
    const PrefsValue read = nearestAllowed(*c.key, c.stored);
    EXPECT_TRUE(samePrefsValue(read, c.read)) << formatPrefsValue(read);
}

// The int extremes would expose a clamp that overflows: with 0 to 14, kMin must give 0 and kMax
// 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestAllowed,
    ::testing::Values(NearestCase{&kMission, 0, 0}, NearestCase{&kMission, 14, 14}, NearestCase{&kMission, -1, 0},
                      NearestCase{&kMission, 15, 14}, NearestCase{&kMission, kMax, 14}, NearestCase{&kMission, kMin, 0},
                      NearestCase{&kSound, 0.5f, 0.5f}, NearestCase{&kSound, 1.5f, 1.0f},
                      NearestCase{&kSound, -0.25f, 0.0f}, NearestCase{&kSound, 1e30f, 1.0f},
                      // Any value of a key without a range; the other type is not this function's to judge.
                      NearestCase{&kAds, kMax, kMax}, NearestCase{&kAds, kMin, kMin},
                      NearestCase{&kMission, 99.0f, 99.0f}, NearestCase{&kSound, 7, 7}));

TEST(RangeText, GivesBothEndsInTheKeysOwnKindOfNumber) {
    EXPECT_EQ(rangeText(kMission), "0 to 14");
    EXPECT_EQ(rangeText(kSound), "0.0 to 1.0");
    EXPECT_EQ(rangeText(PrefsKeySpec{"Pitch", true, PrefsRange{0.25, 1e9}}), "0.25 to 1e+09");
    EXPECT_EQ(rangeText(kAds), "");
}

}  // namespace
}  // namespace furrow
