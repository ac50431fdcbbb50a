/*
 * Checks three small components that switch other objects on and off. HandOnOf reacts to a button
 * click, which is queued and delivered by the next frame. OnOff and HideOnShow react to the
 * activation of their own object, and their tests read the result straight after setActive() with
 * no frame between, so the reaction has to happen inside that call.
 */
#include <gtest/gtest.h>

#include "hud/hand_on_of.hpp"
#include "hud/hide_on_show.hpp"
#include "hud/on_off.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

TEST(HandOnOf, ButtonDownMovesTheHintAndAgainChangesNothing) {
    test::TestWorld t;
    SceneObject host = t.create("Hints");
    HandOnOf& hand = t.add<HandOnOf>(host);
    hand.ButtonHand = t.create("ButtonHand");
    hand.Button1Hand = t.create("Button1Hand", {}, false);
    SceneObject button = t.create("Steering");
    // The click finds its method on the host by the name "ButtonDown", so the two spellings have
    // to agree.
    button.components()->button = ButtonData{true, {Binding{host, "ButtonDown", {}, {}}}};
    t.startScene();
    t.frames(2);
    EXPECT_TRUE(hand.ButtonHand.activeSelf()) << "nothing moves before a press";
    // The second press proves that the hints are set, not toggled; a toggle would bring ButtonHand
    // back.
    for (int press = 0; press < 2; ++press) {
        t.engine.queueClick(button);
        t.frame();
        EXPECT_TRUE(hand.Button1Hand.activeSelf());
        EXPECT_FALSE(hand.ButtonHand.activeSelf());
    }
}

TEST(OnOff, TractorFollowsTheActivationOfItsObject) {
    test::TestWorld t;
    SceneObject holder = t.create("Holder");
    SceneObject tractor = t.create("Tractor", {}, false);
    t.add<OnOff>(holder).tractor = tractor;
    SceneObject parent = t.create("Panel");
    // Off itself under a parent that is on, so scene start must not count it as activated.
    SceneObject nested = t.create("NestedHolder", parent, false);
    SceneObject nestedTractor = t.create("NestedTractor", {}, false);
    t.add<OnOff>(nested).tractor = nestedTractor;
    t.startScene();
    EXPECT_TRUE(tractor.activeSelf()) << "an object active at scene start counts as activated";
    EXPECT_FALSE(nestedTractor.activeSelf());

    holder.setActive(false);
    EXPECT_FALSE(tractor.activeSelf());
    holder.setActive(true);
    EXPECT_TRUE(tractor.activeSelf());

    nested.setActive(true);
    EXPECT_TRUE(nestedTractor.activeSelf());
    parent.setActive(false);
    EXPECT_FALSE(nestedTractor.activeSelf()) << "hiding a parent deactivates the holder too";
}

TEST(HideOnShow, EachShowingHidesTheListAgain) {
    test::TestWorld t;
    SceneObject panel = t.create("ResultPanel", {}, false);
    SceneObject pauseButton = t.create("PauseButton");
    SceneObject paused = t.create("Paused", {}, false);
    SceneObject other = t.create("TimerText");
    t.add<HideOnShow>(panel).hidden = {pauseButton, paused};
    t.startScene();
    t.frames(2);
    EXPECT_TRUE(pauseButton.activeSelf()) << "nothing is hidden while the panel is not shown";

    paused.setActive(true);
    panel.setActive(true);
    EXPECT_FALSE(pauseButton.activeSelf());
    EXPECT_FALSE(paused.activeSelf()) << "a pause panel already up goes too";
    EXPECT_TRUE(other.activeSelf());

    panel.setActive(false);
    pauseButton.setActive(true);
    EXPECT_TRUE(pauseButton.activeSelf()) << "hiding the panel gives nothing back";
    // The pause button was switched on again by hand, so this shows that the list is applied at a
    // later showing too, not just the first.
    panel.setActive(true);
    EXPECT_FALSE(pauseButton.activeSelf());
}

}  // namespace
}  // namespace furrow
