/*
 * Moves the static values of six classes away from their launch values, calls
 * resetClassWideValues() once and checks each of them. Being static, the values outlast the test's
 * world. A new one needs a line before the call and a check after it, since a value left at its
 * launch state would pass without any reset.
 */
#include "state/class_wide.hpp"

#include <gtest/gtest.h>

#include "ads/ads_script.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "hud/active_text.hpp"
#include "hud/pause_game.hpp"
#include "missions/game_play.hpp"
#include "missions/game_play1.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// Each class adds its own reset; one that forgets keeps its values into the next launch.
TEST(ClassWide, ResetPutsEveryClassWideValueBackToItsLaunchValue) {
    test::TestWorld t;
    SceneObject holder = t.create("Holder");
    // A real behaviour is attached because a reference that was already empty would pass the later
    // check with no reset.
    AdsScript::instance = BehaviourRef<AdsScript>(&t.add<AdsScript>(holder));
    GamePlay::Inside = GamePlay::StopCo = true;
    GamePlay1::Inside = GamePlay1::StopCo = true;
    GamePlay1::ins = BehaviourRef<GamePlay1>(&t.add<GamePlay1>(holder));
    PauseGame::ThirdPersn = PauseGame::IsSplashShow = PauseGame::IsNextLevelButtonClick = true;
    ActiveText::isText = ActiveText::textClear = ActiveText::isLevel = ActiveText::CompCheck = true;
    ActiveText::IndexNo = ActiveText::FontNo = 3;
    ActiveText::color = "red";
    // This flag is true at launch, so false is the value that shows whether the reset reaches it.
    WheelRotation::Flag = false;

    resetClassWideValues();

    EXPECT_FALSE(AdsScript::instance);
    EXPECT_FALSE(GamePlay::Inside || GamePlay::StopCo);
    EXPECT_FALSE(GamePlay1::Inside || GamePlay1::StopCo);
    EXPECT_FALSE(GamePlay1::ins);
    EXPECT_FALSE(PauseGame::ThirdPersn || PauseGame::IsSplashShow || PauseGame::IsNextLevelButtonClick);
    EXPECT_FALSE(ActiveText::isText || ActiveText::textClear || ActiveText::isLevel || ActiveText::CompCheck);
    EXPECT_EQ(ActiveText::IndexNo, 0);
    EXPECT_EQ(ActiveText::FontNo, 0);
    EXPECT_EQ(ActiveText::color, "");
    EXPECT_TRUE(WheelRotation::Flag);
}

}  // namespace
}  // namespace furrow
