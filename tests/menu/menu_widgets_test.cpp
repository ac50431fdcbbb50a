/*
 * Tests four small menu components, each in a world of its own and without the menu controller.
 * What matters for them is mostly when they act: the lock gate as its lock is shown or hidden, the
 * slider on its first frame, the mission tiles each time their panel is shown, the panel switch
 * when its handlers are called. The tests therefore build the objects, start the scene, and check
 * on both sides of that moment.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu/lock_gate.hpp"
#include "menu/mission_states.hpp"
#include "menu/panel_switch.hpp"
#include "menu/slider_from_pref.hpp"
#include "state/keys.hpp"
#include "test_world.hpp"

namespace furrow {
namespace {

// The garage's lock on the second tractor and the three ways on that it guards.
struct Garage : ::testing::Test {
    // Call this first in a test: it creates the objects and starts the scene. The gate sits on the
    // lock object itself, and the three guarded buttons are created shown, so finding them off is
    // the gate's work.
    void build(bool lockShown) {
        lock = t.create("LockedButton", {}, lockShown);
        guarded = {t.create("DriveButton"), t.create("BackButton"), t.create("MapButton")};
        t.add<LockGate>(lock).guarded = guarded;
        t.startScene();
    }
    void expectGuarded(bool active) const {
        for (const SceneObject& o : guarded) EXPECT_EQ(o.activeSelf(), active) << o.name();
    }

    test::TestWorld t;
    SceneObject lock;
    std::vector<SceneObject> guarded;
};

TEST_F(Garage, WhileTheLockShowsWhatItGuardsIsOff) {
    build(true);
    expectGuarded(false);
    // No frame runs between this call and the check, so the gate has to act within the change
    // itself and not on a later update.
    lock.setActive(false);
    expectGuarded(true);
    lock.setActive(true);
    expectGuarded(false);
}

TEST_F(Garage, ALockHiddenWhenTheMenuOpensLeavesItsButtonsAsBuilt) {
    build(false);
    expectGuarded(true);
    lock.setActive(true);
    expectGuarded(false);
}

// Writes the stored volume in its scene-start call, as the menu's first launch does.
class WritesVolume : public Behaviour {
public:
    // Set after the component is added and before the scene starts, so that the scene-start call
    // writes the value of the case.
    float value = 0.0f;
    [[nodiscard]] std::string_view className() const override { return "WritesVolume"; }
    void awake() override { app().prefs().setFloat(keys::Sound, value); }
};

TEST(SliderFromPref, ShowsTheStoredValueWithinTheSliderRangeOnTheFirstFrame) {
    struct Case {
        float stored;
        float shown;
    };
    for (const Case c : {Case{0.35f, 0.35f}, Case{0.0f, 0.0f}, Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.stored);
        test::TestWorld t;
        SceneObject volume = t.create("VolumeSlider");
        // The slider starts at 0.5, which is none of the expected values, so a slider that was
        // never updated cannot pass. Its range is 0 to 1, hence a stored 3 shows as 1 and a stored
        // -1 as 0.
        volume.components()->slider = SliderData{0.0f, 1.0f, 0.5f, {}};
        t.add<SliderFromPref>(volume).key = std::string(keys::Sound);
        // Later in scene order: the value is read after every scene-start call has written.
        t.add<WritesVolume>(t.create("levelSelection")).value = c.stored;
        t.startScene();
        EXPECT_FLOAT_EQ(Slider(volume).value(), 0.5f) << "not before its first frame";
        t.frame();
        EXPECT_FLOAT_EQ(Slider(volume).value(), c.shown);
    }
}

TEST(MissionStates, WonBelowTheHighestOpenMissionLockedAboveItWrittenEachShowing) {
    struct Case {
        int missionCheck;
        std::vector<std::string> shown;  // four missions
    };
    // The stored number counts from zero and the tiles from one: with 2, tiles 1 and 2 are won,
    // tile 3 is open and tile 4 is locked.
    const Case cases[] = {
        {0, {"1\nOPEN", "2\nLOCKED", "3\nLOCKED", "4\nLOCKED"}},
        {2, {"1\nWON", "2\nWON", "3\nOPEN", "4\nLOCKED"}},
        {3, {"1\nWON", "2\nWON", "3\nWON", "4\nOPEN"}},
        // The last mission won: "MissionCheck" points past the campaign.
        {4, {"1\nWON", "2\nWON", "3\nWON", "4\nWON"}},
        // An edited store: the first mission is open all the same, as on the level map.
        {-3, {"1\nOPEN", "2\nLOCKED", "3\nLOCKED", "4\nLOCKED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionCheck);
        test::TestWorld t;
        // The panel starts hidden and the key is written after scene start, so the texts can only
        // be right if they are made when the panel is shown.
        SceneObject panel = t.create("mission", {}, false);
        auto& states = t.add<MissionStates>(panel);
        for (int i = 0; i < 4; ++i) {
            SceneObject tile = t.create("tiles[" + std::to_string(i) + "]", panel);
            tile.components()->text = UiTextData{};
            states.tiles.push_back(UiText(tile));
        }
        t.startScene();
        t.prefs.setInt(keys::MissionCheck, c.missionCheck);
        panel.setActive(true);
        std::vector<std::string> shown;
        std::map<std::string, Color> colours;
        for (const UiText& tile : states.tiles) {
            shown.push_back(tile.text());
            // The state is what follows the line break: in "3\nOPEN" the break is at position 1,
            // so the text from position 2 on is "OPEN".
            const std::string state = tile.text().substr(tile.text().find('\n') + 1);
            // Tiles in the same state must share a colour. The lookup comes first because indexing
            // the map would add a default colour for a state not met yet.
            if (colours.contains(state)) {
                EXPECT_EQ(colours[state], tile.object().components()->text->color);
            }
            colours[state] = tile.object().components()->text->color;
        }
        EXPECT_EQ(shown, c.shown);
        // Different states must differ in colour. When the four missions are won there is a single
        // state, and this loop has nothing to compare.
        for (const auto& [a, ca] : colours) {
            for (const auto& [b, cb] : colours) {
                if (a != b) {
                    EXPECT_NE(ca, cb) << a << " and " << b << " look the same";
                }
            }
        }
    }
}

TEST(MissionStates, ShowingAgainReadsTheStoreAgain) {
    test::TestWorld t;
    SceneObject panel = t.create("mission", {}, false);
    SceneObject tile = t.create("tiles[0]", panel);
    tile.components()->text = UiTextData{};
    t.add<MissionStates>(panel).tiles = {UiText(tile)};
    t.startScene();
    panel.setActive(true);
    EXPECT_EQ(UiText(tile).text(), "1\nOPEN");
    // The key changes while the panel is hidden, so the tile must be rewritten on the next
    // showing; with one tile, a stored 1 turns it from open to won.
    panel.setActive(false);
    t.prefs.setInt(keys::MissionCheck, 1);
    panel.setActive(true);
    EXPECT_EQ(UiText(tile).text(), "1\nWON");
}

TEST(PanelSwitch, OpenShowsItsPanelInPlaceOfTheOtherAndCloseGoesBack) {
    test::TestWorld t;
    SceneObject main = t.create("main");
    SceneObject about = t.create("about", {}, false);
    auto& swap = t.add<PanelSwitch>(t.create("AboutSwitch"));
    swap.from = main;
    swap.to = about;
    t.startScene();
    ASSERT_TRUE(swap.invoke("Open"));
    EXPECT_FALSE(main.activeSelf());
    EXPECT_TRUE(about.activeSelf());
    ASSERT_TRUE(swap.invoke("Close"));
    EXPECT_TRUE(main.activeSelf());
    EXPECT_FALSE(about.activeSelf());
}

}  // namespace
}  // namespace furrow
