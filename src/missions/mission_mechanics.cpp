#include "missions/mission_mechanics.hpp"

#include <limits>

#include "platform/components.hpp"
#include "state/keys.hpp"

namespace furrow::mission {

void freeze(SceneObject vehicle) {
    const RigidBody body(vehicle);
    body.setKinematic(true);
    body.freezeAll();
}

bool openNextMission(PrefsStore& prefs, int level) {
    // A store set to the largest number while the game runs has no mission after it.
    if (level == std::numeric_limits<int>::max() || prefs.getInt(keys::MissionCheck) != level) return false;
    prefs.setInt(keys::MissionCheck, level + 1);
    return true;
}

std::string nextMissionLine(int missionCheck) { return std::to_string(missionCheck) + " is the next mission "; }

}  // namespace furrow::mission
