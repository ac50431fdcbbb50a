#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/application.hpp"
#include "platform/assets.hpp"
#include "platform/components.hpp"
#include "platform/scene_object.hpp"

// What the tow and cargo controllers share: the checkpoint chain with its counter and guide
// arrow, the countdown text, the camera cycle and freezing the vehicle. The fields stay in the
// controllers; these functions act on them.
namespace furrow::mission {

// A per-level entry, or an empty value when the scene's array has none.
template <class T>
[[nodiscard]] T entry(const std::vector<T>& array, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < array.size() ? array[static_cast<std::size_t>(index)]
                                                                          : T{};
}

// `level` where every array that the set-up indexes holds an entry for it, else the first level.
[[nodiscard]] int levelInScene(int level, std::initializer_list<std::size_t> arraySizes);

// The line that tells a hand-edited "Level" was replaced by the first mission.
[[nodiscard]] std::string levelFallbackLine(int stored);

// Makes the body kinematic, then freezes every position and rotation axis.
void freeze(SceneObject vehicle);

// "counter / count".
void writeCounter(const UiText& text, int counter, int count);

// One second of the countdown: shows the seconds left, then takes one off.
void showCountdown(const UiText& text, int& LevelTime);

// The children of the "CheckPoints" object, in child order.
[[nodiscard]] std::vector<SceneObject> gatherChain(const Transform& CPs);

// Turns the arrow's forward axis to the target, world up as up. A target that is gone is not aimed at.
void aimArrow(SceneObject Arrow, const Transform& target);

// The chain fields of a controller, by reference.
struct Chain {
    std::vector<SceneObject>& CheckPoint;
    int& i;
    int& TotalCheckPoints;
    int& counter;
    int& count;
    Transform& target;
    const UiText& CheckText;
};

// A "CheckPoints" contact: once the chain is used up it is ignored; before that it plays the
// sound, counts, retires the element and lights the next one.
void chainStep(Application& app, const Chain& chain, SceneObject touched, const AudioSource& Source,
               const AudioClip& CpSound);

// Chase camera, camera 1, camera 2, chase camera again.
void cycleCamera(int& cam, SceneObject VehicleCamera, SceneObject Camera1, SceneObject Camera2);

// The line written when "MissionCheck" was raised by a completion.
[[nodiscard]] std::string nextMissionLine(int missionCheck);

}  // namespace furrow::mission
