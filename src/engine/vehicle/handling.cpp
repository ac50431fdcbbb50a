#include "engine/vehicle/handling.hpp"

namespace furrow {

std::span<const HandlingRow> handlingTable() {
    // Field hand: nimble, turns on the spot and stops short. Big red: faster and heavier, wider
    // in the turns and longer to stop.
    static const std::array<HandlingRow, 2> table{{
        {"FIELD HAND",
         VehicleDesign::tractor(),
         {{
             {8.7f, 9.3f},    // top speed, m/s
             {1.8f, 3.0f},    // 0 to top speed, s
             {4.0f, 5.5f},    // stopping distance, m
             {13.0f, 21.0f},  // coasting distance, m
             {2.9f, 3.8f},    // turning radius, m
             {3.7f, 4.3f},    // reverse speed, m/s
             {4.5f, 6.5f},    // reverse in 2 s, m
             {0.1f, 0.24f},   // steering response, s
         }}},
        {"BIG RED",
         VehicleDesign::heavyTractor(),
         {{
             {10.1f, 10.9f},
             {2.2f, 3.3f},
             {5.5f, 7.5f},
             {18.0f, 28.0f},
             {3.8f, 4.8f},
             {4.2f, 4.8f},
             {4.5f, 6.5f},
             {0.1f, 0.26f},
         }}},
    }};
    return table;
}

}  // namespace furrow
