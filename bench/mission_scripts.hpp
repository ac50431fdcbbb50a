#pragma once

#include <string>

namespace furrow::bench {

// Scenarios from a fresh launch into a tow mission, a second under way with the built-in driver
// at the wheel; interstitials are left unfilled so that none covers the mission.
inline const std::string kToLevelMap = "ad-fill interstitial off\nwait 2.5\npress ActiveLevelFromMain\nframes 1\n";
inline const std::string kUnderWay =
    "until scene NewGame 3.1\nframes 1\npress InstExit\nframes 1\nautopilot on\nwait 1\n";

inline const std::string kIntoTowMission0 = kToLevelMap + "press setlevel 0\n" + kUnderWay;
// The busiest level: the last tow mission, with the car to tow and the most checkpoints and ponds,
// on the map's third page.
inline const std::string kIntoTowMission13 = "set-pref MissionCheck 13\nrelaunch\n" + kToLevelMap +
                                             "press Back2\nframes 1\npress next2\nframes 1\npress setlevel 13\n" +
                                             kUnderWay;

}  // namespace furrow::bench
