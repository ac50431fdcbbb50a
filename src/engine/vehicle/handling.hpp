#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/vehicle/vehicle_spec.hpp"

namespace furrow {

// What a driver feels of a vehicle, each figure measured by one manoeuvre on flat ground.
enum class Figure : std::uint8_t {
    TopSpeed,          // full throttle
    ZeroToTop,         // from a standstill to 95% of top speed
    StoppingDistance,  // full brake from top speed
    CoastDistance,     // throttle let go at top speed: rolling resistance and engine braking
    TurningRadius,     // path of the centre on full lock at 3 m/s
    ReverseSpeed,      // full reverse
    ReverseIn2s,       // metres covered in the first 2 s of full reverse from a standstill
    SteerResponse,     // full lock thrown at 5 m/s until the turn is at 63% of the rate it settles at
    Count
};

inline constexpr std::size_t kFigureCount = static_cast<std::size_t>(Figure::Count);

struct FigureName {
    std::string_view name;
    std::string_view unit;
};

inline constexpr std::array<FigureName, kFigureCount> kFigureNames{{
    {"top speed", "m/s"},
    {"0 to top speed", "s"},
    {"stopping distance", "m"},
    {"coasting distance", "m"},
    {"turning radius", "m"},
    {"reverse speed", "m/s"},
    {"reverse in 2 s", "m"},
    {"steering response", "s"},
}};

using HandlingFigures = std::array<float, kFigureCount>;

struct Band {
    float low = 0.0f;
    float high = 0.0f;
    [[nodiscard]] constexpr bool holds(float v) const { return v >= low && v <= high; }
};

// One vehicle of the garage, its build and the band each of its figures must lie in.
struct HandlingRow {
    std::string_view vehicle;
    VehicleDesign design;
    std::array<Band, kFigureCount> bands;
};

// The handling each tractor is tuned to; tests drive every row and hold it to its bands.
[[nodiscard]] std::span<const HandlingRow> handlingTable();

}  // namespace furrow
