#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/prefs_store.hpp"
#include "platform/scene_object.hpp"

// The small rules that the mission controllers and the finish trigger share.
namespace furrow::mission {

// A per-level entry, or an empty value when the scene's array has none.
template <class T>
[[nodiscard]] T entry(const std::vector<T>& array, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)] : T{};
}

// Makes the body kinematic, then freezes every position and rotation axis.
void freeze(SceneObject vehicle);

// Finishing the highest open mission ("MissionCheck" equal to `level`) opens the next one.
// True when it did.
bool openNextMission(PrefsStore& prefs, int level);

// The line written when "MissionCheck" was raised by a completion.
[[nodiscard]] std::string nextMissionLine(int missionCheck);

}  // namespace furrow::mission
