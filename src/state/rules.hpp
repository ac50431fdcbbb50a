#pragma once

namespace furrow::rules {

// How many missions each campaign has; levels are numbered from 0.
inline constexpr int TowMissions = 14;
inline constexpr int CargoMissions = 20;
inline constexpr int LastTowMission = TowMissions - 1;
inline constexpr int LastCargoMission = CargoMissions - 1;
// Completing this mission hides the Next button of the completion panel: it is the last tow
// mission, and the cargo campaign hides it there too.
inline constexpr int MissionWithoutNext = LastTowMission;
// The second tractor is locked until this mission is open.
inline constexpr int SecondTractorOpensAt = 7;

}  // namespace furrow::rules
