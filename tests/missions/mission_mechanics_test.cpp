#include "missions/mission_mechanics.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/memory_prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

struct OpenCase {
    int missionCheck;
    int level;
    bool opens;
    int after;
};

// Only clearing the frontier opens a mission, and the largest stored number opens nothing
// rather than wrapping round to a negative one.
TEST(OpenNextMission, OpensOnlyAtTheFrontierAndNeverWraps) {
    const OpenCase cases[] = {
        {0, 0, true, 1}, {3, 3, true, 4}, {3, 2, false, 3}, {3, 4, false, 3}, {INT_MAX, INT_MAX, false, INT_MAX},
    };
    for (const OpenCase& c : cases) {
        MemoryPrefsStore prefs;
        prefs.setInt(keys::MissionCheck, c.missionCheck);
        EXPECT_EQ(mission::openNextMission(prefs, c.level), c.opens) << c.missionCheck << " at " << c.level;
        EXPECT_EQ(prefs.getInt(keys::MissionCheck), c.after) << c.missionCheck << " at " << c.level;
    }
}

}  // namespace
}  // namespace furrow
