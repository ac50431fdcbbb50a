#pragma once

namespace furrow::rules {

// The last mission that has a Next button on its completion panel (both controllers hide it here).
inline constexpr int LastMissionWithoutNext = 13;
// The highest tow mission; its finish rules know no level above it.
inline constexpr int LastTowMission = 13;
// How many missions each campaign has.
inline constexpr int TowMissions = 14;
inline constexpr int CargoMissions = 20;
// The second tractor is locked until this mission is open.
inline constexpr int SecondTractorOpensAt = 7;

}  // namespace furrow::rules
