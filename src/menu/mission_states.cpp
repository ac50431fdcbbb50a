/*
 * Compares each tile's index with the stored MissionCheck to pick its label and colour; labels
 * count from 1, indexes from 0. With 2 stored, tiles 1 and 2 are won, tile 3 is open and the rest
 * are locked.
 */
#include "menu/mission_states.hpp"

#include <cstddef>
#include <string>

#include "platform/prefs_store.hpp"
#include "state/keys.hpp"

namespace furrow {

namespace {
constexpr Color kWon{0.45f, 0.9f, 0.4f, 1};
constexpr Color kOpen{1.0f, 0.82f, 0.2f, 1};
constexpr Color kLocked{0.62f, 0.62f, 0.62f, 1};
}  // namespace

void MissionStates::onEnable() {
    const int open = app().prefs().getInt(keys::MissionCheck);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int mission = static_cast<int>(i);
        // The first mission is always open, whatever the store holds.
        const bool won = mission < open;
        // The second clause matters for a negative stored value, which would otherwise leave tile
        // 0 locked.
        const bool isOpen = mission == open || (mission == 0 && !won);
        tiles[i].setText(std::to_string(mission + 1) + (won ? "\nWON" : isOpen ? "\nOPEN" : "\nLOCKED"));
        tiles[i].setColor(won ? kWon : isOpen ? kOpen : kLocked);
    }
}

}  // namespace furrow
