/*
 * Checks the texts that tell the player about steering and time. Faces builds a pause menu whose
 * three buttons are bound to PauseGame handlers and labelled by SteeringFaces; tests set the
 * engine's steering mode, start the scene, click the one active face and compare mode and label.
 * The TimeLimitText tests need a world with a single text object, and take the level from the
 * store.
 */
#include "hud/steering_faces.hpp"

#include <gtest/gtest.h>

#include <string>

#include "hud/pause_game.hpp"
#include "hud/time_limit_text.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// The pause menu's three steering faces, bound to the pause menu and labelled by SteeringFaces.
struct Faces {
    // Faces is a plain struct and not a gtest fixture, so a loop can build a fresh scene for each
    // case.
    Faces() {
        PauseGame::resetClassWide();
        host = t.create("PauseMenu");
        pause = &t.add<PauseGame>(host);
        faces = &t.add<SteeringFaces>(host);
        const std::pair<const char*, SteeringInputMode> made[] = {{"Steer", SteeringInputMode::SteeringWheel},
                                                                  {"Tilt", SteeringInputMode::GyroTilt},
                                                                  {"BothWay", SteeringInputMode::TouchButtons}};
        // One string names the button object and the handler its binding calls, so it has to match
        // a handler of PauseGame exactly.
        for (const auto& [handler, sets] : made) {
            SceneObject button = t.create(handler);
            button.components()->button = ButtonData{true, {Binding{host, handler, {}, {}}}};
            SceneObject label = t.create("Label", button);
            // The text component is made before the UiText that refers to it, so the label has
            // somewhere to be written.
            label.components()->text.emplace();
            faces->faces.push_back({button, UiText(label), sets});
        }
        // The indexes follow the order of `made`: 0 is Steer, 1 is Tilt, 2 is BothWay. Reordering
        // that table would wire the wrong faces to the menu.
        pause->ster = faces->faces[0].button;
        pause->tillt = faces->faces[1].button;
        pause->Both = faces->faces[2].button;
    }
    ~Faces() { PauseGame::resetClassWide(); }

    // The one face shown, or none when not exactly one is.
    [[nodiscard]] const SteeringFaces::Face* shown() const {
        const SteeringFaces::Face* one = nullptr;
        for (const SteeringFaces::Face& f : faces->faces) {
            if (!f.button.activeSelf()) continue;
            // Two active faces give none, so the callers' null check catches a doubled face as
            // well as a missing one.
            if (one != nullptr) return nullptr;
            one = &f;
        }
        return one;
    }

    test::TestWorld t;
    SceneObject host;
    PauseGame* pause = nullptr;
    SteeringFaces* faces = nullptr;
};

TEST(SteeringFaces, TheFaceShownAtSceneStartMovesOnFromTheModeInForce) {
    struct Case {
        SteeringInputMode inForce;
        SteeringInputMode pressSets;
        const char* label;
    };
    // The label names the mode in force first and then the one a press sets. The modes follow each
    // other from wheel to tilt to buttons and back to wheel.
    const Case cases[] = {
        {SteeringInputMode::SteeringWheel, SteeringInputMode::GyroTilt, "STEERING: WHEEL\npress for TILT"},
        {SteeringInputMode::GyroTilt, SteeringInputMode::TouchButtons, "STEERING: TILT\npress for BUTTONS"},
        {SteeringInputMode::TouchButtons, SteeringInputMode::SteeringWheel, "STEERING: BUTTONS\npress for WHEEL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SteeringFaces::name(c.inForce)));
        Faces scene;
        // Must come before startScene: all three faces are active until then, and the start picks
        // the one to leave according to this mode.
        scene.t.engine.setSteeringInputMode(c.inForce);
        scene.t.startScene();
        const SteeringFaces::Face* f = scene.shown();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->sets, c.pressSets);
        EXPECT_EQ(f->label.text(), c.label);
    }
}

TEST(SteeringFaces, EveryPressSetsWhatItsLabelSaidAndTheLabelsFollow) {
    Faces scene;
    test::TestWorld& t = scene.t;
    t.engine.setSteeringInputMode(SteeringInputMode::TouchButtons);
    t.startScene();
    // Starting from buttons, the presses promise wheel, tilt, buttons and wheel again, which
    // covers the whole cycle and its return to the beginning.
    for (int press = 0; press < 4; ++press) {
        const SteeringFaces::Face* f = scene.shown();
        ASSERT_NE(f, nullptr) << "press " << press;
        // Copied before the click, since the press hides this face and shows another with a
        // different promise.
        const SteeringInputMode promised = f->sets;
        t.engine.queueClick(f->button);
        t.frame();
        EXPECT_EQ(t.engine.steeringInputMode(), promised);
        const SteeringFaces::Face* next = scene.shown();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->sets, SteeringFaces::after(promised)) << "no press is ever wasted";
        EXPECT_EQ(next->label.text(), "STEERING: " + std::string(SteeringFaces::name(promised)) + "\npress for " +
                                          std::string(SteeringFaces::name(next->sets)));
    }
}

TEST(TimeLimitText, ShowsTheWholeLimitOfTheLevelOrOfTheFirstOutsideTheScene) {
    struct Case {
        int level;
        std::string shown;
    };
    // With limits of 55, 105 and 70, level 2 shows the third, 70. Levels 3 and -1 lie outside the
    // list and fall back to the first, 55.
    const Case cases[] = {{0, "55"}, {2, "70"}, {3, "55"}, {-1, "55"}};
    for (const Case& c : cases) {
        test::TestWorld t;
        SceneObject timer = t.create("TimerText");
        timer.components()->text = UiTextData{"", {}, {}, 10};
        auto& limit = t.add<TimeLimitText>(timer);
        limit.TimerText = UiText(timer);
        limit.SetLevelTime = {55, 105, 70};
        t.prefs.setInt(keys::Level, c.level);
        t.startScene();
        ASSERT_TRUE(limit.invoke("ShowTimeLimit"));
        EXPECT_EQ(limit.TimerText.text(), c.shown) << "level " << c.level;
    }
}

TEST(TimeLimitText, NoTimeAtAllLeavesTheTextAlone) {
    test::TestWorld t;
    SceneObject timer = t.create("TimerText");
    timer.components()->text = UiTextData{"--", {}, {}, 10};
    auto& limit = t.add<TimeLimitText>(timer);
    limit.TimerText = UiText(timer);
    // A lone 0 counts as no time at all, so the \"--\" already in the text must survive.
    limit.SetLevelTime = {0};
    t.startScene();
    limit.invoke("ShowTimeLimit");
    EXPECT_EQ(limit.TimerText.text(), "--");
}

}  // namespace
}  // namespace furrow
