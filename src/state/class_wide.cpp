#include "state/class_wide.hpp"

#include "ads/ads_script.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "hud/active_text.hpp"
#include "hud/pause_game.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"

namespace furrow {

void resetClassWideValues() {
    AdsScript::resetClassWide();
    GamePlay::resetClassWide();
    GamePlay1::resetClassWide();
    PauseGame::resetClassWide();
    ActiveText::resetClassWide();
    WheelRotation::resetClassWide();
}

}  // namespace furrow
