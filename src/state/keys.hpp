/*
 * Holds the shared names and numbers that the game's state and scenes refer to: the keys of kept
 * values with the type of each, the scene names and two time scales.
 */
#pragma once

#include <array>
#include <string_view>

namespace furrow::keys {

inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view MissionCheck = "MissionCheck";
inline constexpr std::string_view CarNo = "CarNo";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view S1 = "S1";
// Differs from the next key only in its ending, yet the two are separate entries, so a value
// written under one is not found under the other.
inline constexpr std::string_view RemoveAds = "RemoveAds";
inline constexpr std::string_view RemoveAD = "RemoveAD";

enum class KeyType : unsigned char { Int, Float };
// Raise the array's count below along with a new entry: too small a count fails to compile, while
// too large a one leaves entries with an empty name and type Int.
struct KeyInfo {
    std::string_view name;
    KeyType type;
};
// Every key the game keeps, with the type it is written as.
inline constexpr std::array<KeyInfo, 7> All{{{Level, KeyType::Int},
                                             {MissionCheck, KeyType::Int},
                                             {CarNo, KeyType::Int},
                                             {Sound, KeyType::Float},
                                             {S1, KeyType::Int},
                                             {RemoveAds, KeyType::Int},
                                             {RemoveAD, KeyType::Int}}};

}  // namespace furrow::keys

namespace furrow::scenes {

inline constexpr std::string_view Loading = "Loading";
inline constexpr std::string_view MainMenu = "main";
// Differs from the name above only in its capital, and string comparison tells them apart, so both
// have to be registered.
inline constexpr std::string_view MainMenuFromNext = "Main";
inline constexpr std::string_view NewGame = "NewGame";

}  // namespace furrow::scenes

namespace furrow::timescale {

inline constexpr float Normal = 1.0f;
// Above zero, so dividing by it stays finite; a minute scaled by it comes to 0.006 seconds.
inline constexpr float Frozen = 0.0001f;

}  // namespace furrow::timescale
