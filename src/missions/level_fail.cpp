#include "missions/level_fail.hpp"

#include "missions/game_play1.hpp"

namespace furrow {

void LevelFail::onCollisionEnter(const Collision& collision) {
    if (!collision.compareTag("Cargo") || !flag) return;
    // With no cargo controller in this scene there is nobody to fail; stay armed for one.
    GamePlay1* controller = GamePlay1::ins.get();
    if (controller == nullptr) return;
    flag = false;
    controller->OnGameOver();
}

}  // namespace furrow
