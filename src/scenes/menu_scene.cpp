/*
 * Builds the main menu as a tree of panels under one controller object. buildMenuScene makes the
 * canvas and the controller with its levelSelection behaviour; MenuBuilder then adds panel after
 * panel and stores most of their handles in that behaviour's fields. Buttons carry the name of a
 * handler, mostly one on the controller, so this code settles what is on screen and not what a
 * press does. The main panel starts on show and the others hidden. Order matters in places: About
 * needs a button the main panel makes, and the tractor cards need the garage's panel.
 */
#include "scenes/menu_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/ad_placements.hpp"
#include "behaviours/wheel_rotation.hpp"
#include "engine/vehicle/vehicle_spec.hpp"
#include "menu/garage_backdrop.hpp"
#include "menu/level_selection.hpp"
#include "menu/lock_gate.hpp"
#include "menu/mission_states.hpp"
#include "menu/panel_switch.hpp"
#include "menu/slider_from_pref.hpp"
#include "scenes/models/models.hpp"
#include "scenes/ui_builder.hpp"
#include "state/keys.hpp"

namespace furrow {

namespace {

// Columns on the main panel are 340 apart, which leaves 20 between neighbouring buttons.
constexpr Vec2 kWide{320, kFinger};

// The garage's turntable turns a full circle in 15 seconds.
constexpr float kTurnSpeed = 24.0f;  // degrees per second

// What sets the garage's two tractors apart, from their designs: top speed and the pull of the
// rear wheels.
std::string statsLine(const VehicleDesign& s) {
    char line[64];
    // topSpeed is in metres per second, so 10 prints as 36 km/h. The pull is the torque at the
    // wheel over its radius, in newtons until divided by 1000: a torque of 600, a ratio of 16 and
    // a radius of 0.8 give 12000 N, printed as 12. lround returns a long, hence %ld.
    std::snprintf(line, sizeof line, "%ld km/h top speed \u00b7 %.0f kN pull", std::lround(s.topSpeed * 3.6f),
                  s.engineTorque * s.driveRatio / s.rearRadius / 1000.0f);
    return line;
}

// Level buttons per page of the level map.
std::array<int, 3> pageSizes(Campaign campaign) {
    // The pages add up to 14 and 20, the level counts parseCampaignLayout insists on. With other
    // sums the map would have too few or too many buttons.
    return campaign == Campaign::Tow ? std::array<int, 3>{5, 5, 4} : std::array<int, 3>{7, 7, 6};
}

// The methods share these handles and write the panels they make into `menu`. buildMenuScene fills
// the first five members by position, so their order must match its initialiser.
struct MenuBuilder {
    World& world;
    UiBuilder ui;
    SceneObject controller;
    levelSelection& menu;
    SceneObject background;
    // Opened by a switch of its own, built with its panel.
    SceneObject aboutButton = {};

    // A button whose press also plays the click.
    SceneObject button(std::string name, SceneObject parent, const Place& place, std::string label, std::string handler,
                       HandlerArg arg = {}, Color colour = colours::Button) {
        // The handler is named by a string, so the compiler does not catch a misspelt one. The
        // click is a second binding on the same button; one made with ui.button directly must have
        // it added by hand, as aboutPanel does.
        SceneObject b = ui.button(std::move(name), parent, place, std::move(label),
                                  bindTo(controller, std::move(handler), std::move(arg)), colour);
        UiBuilder::alsoBind(b, bindTo(controller, "PlayAudio"));
        return b;
    }

    // Below the top banner's strip.
    void title(SceneObject parent, std::string text, float y = 250) {
        ui.text("Title", parent, {{0.5f, 0.5f}, {0, y}, {900, 90}}, std::move(text), 64);
    }

    void mainPanel() {
        menu.main = ui.panel("main", controller, colours::Clear);
        title(menu.main, "FURROW", 230);
        ui.text("Subtitle", menu.main, {{0.5f, 0.5f}, {0, 165}, {900, 40}}, "tractor missions on the farm", 28);
        // Offsets are from the panel's centre with y growing upward, so y0 is the top row.
        const float x0 = -340, x1 = 0, x2 = 340;
        const float y0 = 50, y1 = -50, y2 = -150;
        button("PlayButton", menu.main, {{0.5f, 0.5f}, {x0, y0}, kWide}, "PLAY", "ActiveGarage");
        button("LevelsButton", menu.main, {{0.5f, 0.5f}, {x1, y0}, kWide}, "LEVEL MAP", "ActiveLevelFromMain");
        button("MissionButton", menu.main, {{0.5f, 0.5f}, {x2, y0}, kWide}, "MISSIONS", "ActiveMissionFromMain");
        button("SettingsButton", menu.main, {{0.5f, 0.5f}, {x0, y1}, kWide}, "SETTINGS", "ActiveSetting");
        button("ShopButton", menu.main, {{0.5f, 0.5f}, {x1, y1}, kWide}, "SHOP", "ActiveShop");
        // Made without a handler, because the switch that opens About does not exist yet.
        // aboutPanel adds both that binding and the click through the handle kept here.
        aboutButton = ui.button("AboutButton", menu.main, {{0.5f, 0.5f}, {x2, y1}, kWide}, "ABOUT", {});
        button("RateButton", menu.main, {{0.5f, 0.5f}, {x0, y2}, kWide}, "RATE US", "RateUs");
        button("WebButton", menu.main, {{0.5f, 0.5f}, {x1, y2}, kWide}, "WEBSITE", "OpenUrl",
               std::string("https://furrow.example.org/"));
        button("QuitButton", menu.main, {{0.5f, 0.5f}, {x2, y2}, kWide}, "QUIT", "Quit", {}, colours::Red);
    }

    // Every mission of the campaign with its state, and what it takes to open the next.
    void missionPanel(Campaign campaign, std::size_t missions) {
        menu.mission = ui.panel("mission", controller, colours::Panel, false);
        title(menu.mission, campaign == Campaign::Tow ? "TOW MISSIONS" : "CARGO MISSIONS");
        auto& states = world.addBehaviour<MissionStates>(menu.mission);
        // Rounded up, so an odd count puts the extra tile in the upper row: 15 would split into 8
        // and 7.
        const std::size_t perRow = (missions + 1) / 2;
        // Tiles sit 150 apart unless the row would then pass 1120: 14 missions make rows of 7 at
        // 150, and 20 make rows of 10 at 112. Taking 12 off for the gap gives tiles 138 and 100
        // wide.
        const float step = std::min(150.0f, 1120.0f / static_cast<float>(perRow));
        for (std::size_t i = 0; i < missions; ++i) {
            // Counts columns from the middle of the row, which centres it: 7 tiles run from -3 to
            // 3, and 10 from -4.5 to 4.5.
            const float col = static_cast<float>(i % perRow) - static_cast<float>(perRow - 1) / 2.0f;
            const float y = i < perRow ? 110.0f : -10.0f;
            const Vec2 size{step - 12.0f, 100};
            SceneObject tile = ui.panel("MissionTile", menu.mission, {{0.5f, 0.5f}, {col * step, y}, size},
                                        Color{0.16f, 0.22f, 0.15f, 0.95f});
            const std::string name = "tiles[" + std::to_string(i) + "]";
            // The texts start blank and go in by mission order. Their position in the list is what
            // ties a text to its mission, so tiles[0] must be the first.
            states.tiles.push_back(UiText(ui.text(name, tile, {{0.5f, 0.5f}, {}, size}, "", 22)));
        }
        // The wording follows Reader::level, where the odd indices, missions 2, 4 and so on, get
        // the car or the delivery.
        const std::string rules = campaign == Campaign::Tow
                                      ? "Win the open mission to open the next. Every second one pulls a car."
                                      : "Win the open mission to open the next. Every second one carries a load.";
        ui.text("Rules", menu.mission, {{0.5f, 0.5f}, {0, -120}, {1100, 40}}, rules, 26);
        button("BackButton", menu.mission, {{0.5f, 0.5f}, {0, -250}, kWide}, "BACK", "BackMainFromMission");
    }

    // The game's name and version, its controls, and the libraries and fonts it is made with.
    void aboutPanel() {
        SceneObject about = ui.panel("about", controller, colours::Panel, false);
        title(about, "ABOUT");
        // FURROW_VERSION must be a string literal, as it is joined to the text at compile time.
        ui.text("Version", about, {{0.5f, 0.5f}, {0, 180}, {1100, 44}}, "Furrow, version " FURROW_VERSION, 32);
        ui.text("Controls", about, {{0.5f, 0.5f}, {0, 80}, {1160, 130}},
                "Keyboard: arrows or WASD drive and steer, space brakes, Esc pauses, C changes the camera,\n"
                "F11 is full screen, F12 saves a screenshot. On a touch screen: the buttons, tilt or\n"
                "steering wheel chosen in the settings, and a secondary click on a tractor drives it.",
                22);
        ui.text("Credits", about, {{0.5f, 0.5f}, {0, -70}, {1160, 130}},
                "Made with SDL2 (zlib licence), Bullet Physics (zlib licence),\n"
                "stb_truetype (public domain or MIT licence), nlohmann/json (MIT licence)\n"
                "and the DejaVu fonts (Bitstream Vera licence).",
                22);
        // The switch sits on its own object under the controller, outside the two panels it
        // changes between, so hiding either one does not take it along.
        SceneObject toggle = world.create("AboutSwitch", controller);
        auto& open = world.addBehaviour<PanelSwitch>(toggle);
        open.from = menu.main;
        open.to = about;
        UiBuilder::alsoBind(aboutButton, bindTo(toggle, "Open"));
        UiBuilder::alsoBind(aboutButton, bindTo(controller, "PlayAudio"));
        // Not made with button(), which binds to the controller: Close belongs to the switch, and
        // the click is bound separately.
        SceneObject back =
            ui.button("BackButton", about, {{0.5f, 0.5f}, {0, -250}, kWide}, "BACK", bindTo(toggle, "Close"));
        UiBuilder::alsoBind(back, bindTo(controller, "PlayAudio"));
    }

    void levelMap(Campaign campaign) {
        menu.levelsel = ui.panel("levelsel", controller, colours::Panel, false);
        title(menu.levelsel, "CHOOSE A MISSION");
        const auto sizes = pageSizes(campaign);
        // Points at the fields of `menu`, so the loop sets them directly. Page one alone starts on
        // show.
        SceneObject* pages[3] = {&menu.one, &menu.two, &menu.three};
        const char* pageNames[3] = {"one", "two", "three"};
        // Runs on from page to page: in the tow campaign they hold 0 to 4, 5 to 9 and 10 to 13.
        int level = 0;
        for (int p = 0; p < 3; ++p) {
            *pages[p] = ui.panel(pageNames[p], menu.levelsel, colours::Clear, p == 0);
            const int n = sizes[static_cast<std::size_t>(p)];
            // Pages of 6 or 7 get four to a row and those of 4 or 5 get three, so no page needs
            // more than two rows.
            const int perRow = n > 5 ? 4 : 3;
            for (int k = 0; k < n; ++k, ++level) {
                const int row = k / perRow;
                const int col = k % perRow;
                // The last row may be short and is centred by its own length. On a page of 5, k =
                // 3 falls in row 1 with two in the row, so x is -100 and y is -30; k = 4 gives x =
                // 100.
                const int inRow = std::min(perRow, n - row * perRow);
                const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2.0f) * 200.0f;
                const float y = 120.0f - static_cast<float>(row) * 150.0f;
                const Place place{{0.5f, 0.5f}, {x, y}, {150, 120}};
                // The handler gets the number counted from 0, which is also the button's place in
                // menu.b; the label shows one more.
                SceneObject b = button("b[" + std::to_string(level) + "]", *pages[p], place, "", "setlevel", level);
                // The lock overlay must be the first child: opening the mission hides exactly it. It
                // keeps to the corner, clear of a two-digit number.
                if (level > 0) ui.image("Lock", b, {{1, 1}, {-22, -22}, {32, 32}}, Color{1, 1, 1, 1}, "lock");
                // Added as a text of its own after the lock, not passed to button(), so that it
                // does not come before the lock.
                ui.text("Label", b, {{0.5f, 0.5f}, {}, place.size}, std::to_string(level + 1), 50, colours::ButtonText);
                menu.b.push_back(b);
            }
        }
        // Both pairs of arrows share these two places, so no more than one on each side should be
        // active at a time. Page one starts with just Lnext1.
        const Place left{{0.5f, 0.5f}, {-560, 0}, {90, 120}};
        const Place right{{0.5f, 0.5f}, {560, 0}, {90, 120}};
        menu.Lnext1 = button("Lnext1", menu.levelsel, right, ">", "Back2");
        menu.Lback1 = button("Lback1", menu.levelsel, left, "<", "Back1");
        menu.Lnext2 = button("Lnext2", menu.levelsel, right, ">", "next2");
        menu.Lback2 = button("Lback2", menu.levelsel, left, "<", "Back2");
        menu.Lback1.setActive(false);
        menu.Lnext2.setActive(false);
        menu.Lback2.setActive(false);
        button("HomeButton", menu.levelsel, {{0.5f, 0.5f}, {-170, -280}, kWide}, "HOME", "BackMainFromLevel");
        button("MissionButton", menu.levelsel, {{0.5f, 0.5f}, {170, -280}, kWide}, "MISSIONS",
               "BackToMissionFromLevel");
    }

    void loadingPanel() {
        menu.loding = ui.panel("loding", controller, Color{0.05f, 0.08f, 0.06f, 1.0f}, false);
        ui.text("LoadingText", menu.loding, {{0.5f, 0.5f}, {0, 40}, {900, 90}}, "LOADING...", 60);
        ui.image("Bar", menu.loding, {{0.5f, 0.5f}, {0, -60}, {600, 24}}, colours::Green);
    }

    // A tractor on show: its model turning on the turntable behind the canvas, and over it, at
    // the foot of the card, its name and figures.
    SceneObject tractorCard(std::string name, int index, const char* label, const VehicleDesign& design) {
        // The parent is the garage's panel, so garage() must have made it first. `index` picks the
        // model and `design` the figures, and nothing here checks that they belong together. The
        // card is clear so that the model behind the canvas shows through.
        SceneObject card =
            ui.panel(std::move(name), menu.VechilePannel, {{0.5f, 0.5f}, {0, -5}, {520, 400}}, colours::Clear);
        ui.panel("Plate", card, {{0.5f, 0.5f}, {0, -117}, {520, 100}}, Color{0.16f, 0.22f, 0.15f, 0.9f});
        ui.text("Name", card, {{0.5f, 0.5f}, {0, -95}, {500, 50}}, label, 36);
        ui.text("Stats", card, {{0.5f, 0.5f}, {0, -140}, {500, 40}}, statsLine(design), 24);
        // WheelRotation turns an object about its own x axis: the table's pivot lies on its side,
        // x up, and what stands on it is stood upright again.
        SceneObject pivot = world.create("Turntable", card);
        // A quarter turn about forward points the pivot's x axis up. The table's -90 cancels it,
        // so the tractor stands level while the pivot turns; if one angle changes, the other must
        // follow.
        pivot.transform().setLocalRotation(Quat::axisAngle(Vec3::forward(), 90.0f));
        world.addBehaviour<WheelRotation>(pivot).rotspeed = kTurnSpeed;
        SceneObject table =
            models::addModel(world, pivot, "Table", models::turntable(), {}, Quat::axisAngle(Vec3::forward(), -90.0f));
        // The 215 degrees are a starting direction only, as the model hangs from the table and is
        // carried round with it.
        models::addTractor(world, table, "Model", index, Quat::axisAngle(Vec3::up(), 215.0f));
        return card;
    }

    // The garage's stage, drawn behind the canvas while the garage is up: its floor and back
    // wall, and the camera that looks at the turntable.
    void garageStage() {
        models::addModel(world, menu.VechilePannel, "Stage", models::garage(), {});
        SceneObject camera = world.create("GarageCamera", menu.VechilePannel);
        camera.components()->camera = CameraData{34.0f, 0};
        const Vec3 eye{0, 4.6f, -18.5f}, look{0, 0.2f, 0};
        camera.transform().setLocalPosition(eye);
        // lookRotation gets a direction, here (0, -4.4, 18.5), so the camera looks along +z and
        // about 13 degrees down.
        camera.transform().setLocalRotation(Quat::lookRotation(look - eye));
        // Background is an opaque panel on the canvas and would cover a stage drawn behind it,
        // which is why GarageBackdrop is given its handle.
        world.addBehaviour<GarageBackdrop>(menu.VechilePannel).backdrop = background;
    }

    void garage() {
        menu.VechilePannel = ui.panel("VechilePannel", controller, colours::Clear, false);
        title(menu.VechilePannel, "GARAGE");
        garageStage();
        menu.Tractor1 = tractorCard("Tractor1", 0, "FIELD HAND", VehicleDesign::tractor());
        menu.Tractor2 = tractorCard("Tractor2", 1, "BIG RED", VehicleDesign::heavyTractor());
        // The first tractor is on show at the start, so this card is hidden, and so is the Back
        // arrow below.
        menu.Tractor2.setActive(false);
        // Each tractor carries its own drive button; the lock switches the second one's off.
        button("DriveButton", menu.Tractor1, {{0.5f, 0.0f}, {0, -60}, kWide}, "DRIVE", "PlayGame", {}, colours::Green);
        SceneObject drive2 = button("DriveButton", menu.Tractor2, {{0.5f, 0.0f}, {0, -60}, kWide}, "DRIVE", "PlayGame",
                                    {}, colours::Green);
        // Hangs from the second card, so it can show only with that tractor. It is 500 high
        // against the card's 400 and sits 40 lower, which takes it down over the drive button,
        // placed 60 below the card's foot.
        menu.LockedButton =
            ui.panel("LockedButton", menu.Tractor2, {{0.5f, 0.5f}, {0, -40}, {520, 500}}, colours::Lock, false);
        // The mission number is plain text that nothing here tests. If the rule for opening this
        // tractor changes, the text must be changed by hand.
        ui.text("LockText", menu.LockedButton, {{0.5f, 0.5f}, {0, 0}, {500, 120}}, "LOCKED\nopens with mission 8", 32);
        menu.Next = button("Next", menu.VechilePannel, {{0.5f, 0.5f}, {360, 20}, {90, 120}}, ">", "NextCar");
        menu.Back = button("Back", menu.VechilePannel, {{0.5f, 0.5f}, {-360, 20}, {90, 120}}, "<", "BackCar");
        menu.Back.setActive(false);
        const Vec2 exit{240, kFinger};
        SceneObject leave =
            button("BackButton", menu.VechilePannel, {{0.5f, 0.5f}, {-450, -300}, exit}, "BACK", "Off_Garage");
        SceneObject map =
            button("MapButton", menu.VechilePannel, {{0.5f, 0.5f}, {450, -300}, exit}, "LEVEL MAP", "BackVechile");
        // While the locked tractor is on show the only way on is back to the first one ("<").
        world.addBehaviour<LockGate>(menu.LockedButton).guarded = {drive2, leave, map};
    }

    void settings() {
        menu.SettingPannel = ui.panel("SettingPannel", controller, colours::Panel, false);
        title(menu.SettingPannel, "SETTINGS");
        ui.text("SoundLabel", menu.SettingPannel, {{0.5f, 0.5f}, {-300, 150}, {300, 50}}, "SOUND", 32);
        const Vec2 toggleSize{120, kFinger};
        // One button with two captions in the same place, of which one should show at a time. It
        // is built showing ON, and both handles go to `menu` so that they can be swapped.
        SceneObject toggle =
            button("SoundToggle", menu.SettingPannel, {{0.5f, 0.5f}, {0, 150}, toggleSize}, "", "SetSound");
        menu.SoundOn = ui.text("SoundOn", toggle, {{0.5f, 0.5f}, {}, toggleSize}, "ON", 32, colours::ButtonText);
        menu.SoundOff =
            ui.text("SoundOff", toggle, {{0.5f, 0.5f}, {}, toggleSize}, "OFF", 32, colours::ButtonText, false);
        ui.text("VolumeLabel", menu.SettingPannel, {{0.5f, 0.5f}, {-300, 50}, {300, 50}}, "VOLUME", 32);
        // Built at 1, the top of its range, and bound to the controller without the click that the
        // buttons have.
        SceneObject volume = ui.slider("VolumeSlider", menu.SettingPannel, {{0.5f, 0.5f}, {100, 50}, {400, kFinger}},
                                       0.0f, 1.0f, 1.0f, bindTo(controller, "Sound"));
        world.addBehaviour<SliderFromPref>(volume).key = std::string(keys::Sound);
        ui.text("SteeringLabel", menu.SettingPannel, {{0.5f, 0.5f}, {0, -50}, {600, 50}}, "STEERING", 32);
        // Wide enough for the chosen one's tick beside its label.
        const Vec2 mode{340, kFinger};
        // The last argument is what tells the handler which of the three was pressed: 0 for the
        // wheel, 1 for buttons, 2 for tilt. The labels and places can change freely, but the
        // numbers must stay in step with CarControl.
        menu.Steer = button("Steer", menu.SettingPannel, {{0.5f, 0.5f}, {-360, -140}, mode}, "WHEEL", "CarControl", 0);
        menu.Both = button("Both", menu.SettingPannel, {{0.5f, 0.5f}, {0, -140}, mode}, "BUTTONS", "CarControl", 1);
        menu.Tilt = button("Tilt", menu.SettingPannel, {{0.5f, 0.5f}, {360, -140}, mode}, "TILT", "CarControl", 2);
        // The mode in force is the button that cannot be pressed: it looks chosen.
        for (SceneObject mode : {menu.Steer, menu.Both, menu.Tilt}) mode.components()->button->choice = true;
        button("BackButton", menu.SettingPannel, {{0.5f, 0.5f}, {0, -280}, kWide}, "BACK", "Off_Setting");
    }

    // Nothing is sold: the one thing a player may want, no adverts, is free, and this says how.
    void shop(Campaign campaign) {
        menu.ShopPannel = ui.panel("ShopPannel", controller, colours::Panel, false);
        title(menu.ShopPannel, "SHOP");
        // Goes into the command shown below as well as the sentence, so it must keep the spelling
        // that --campaign takes.
        const std::string name = campaign == Campaign::Tow ? "tow" : "cargo";
        SceneObject shop = menu.ShopPannel;
        ui.text("NoAdverts", shop, {{0.5f, 0.5f}, {0, 140}, {1100, 50}}, "Playing without adverts is free.", 34);
        ui.text("HowToSwitchOff", shop, {{0.5f, 0.5f}, {0, 60}, {1160, 40}},
                "To switch them off for the " + name + " missions, quit the game and run", 26);
        // Text for the player to type: nothing on this panel sets RemoveAds itself.
        ui.text("Command", shop, {{0.5f, 0.5f}, {0, 0}, {1160, 50}},
                "furrow --campaign " + name + " prefs set RemoveAds 1", 30, colours::Button);
        ui.text("SwitchOn", shop, {{0.5f, 0.5f}, {0, -60}, {1160, 40}}, "The same with RemoveAds 0 brings them back.",
                26);
        button("BackButton", menu.ShopPannel, {{0.5f, 0.5f}, {0, -250}, kWide}, "BACK", "Off_Shop");
    }
};

}  // namespace

// The mission panel is sized by the number of levels in `setup`, but the level map by the campaign
// alone. They agree because a parsed file has exactly 14 tow or 20 cargo levels; a layout made
// some other way must keep to that.
void buildMenuScene(World& world, const SceneSetup& setup) {
    UiBuilder ui(world);
    SceneObject canvas = ui.canvas("MenuCanvas");
    // A sibling of the controller and not one of its panels, so the garage can deal with it apart
    // from the rest of the menu.
    SceneObject background = ui.panel("Background", canvas, Color{0.36f, 0.55f, 0.28f, 1.0f});
    SceneObject controller = ui.panel("levelSelection", canvas, colours::Clear);
    // Added before any panel is built, since MenuBuilder keeps a reference to it and stores
    // handles in it.
    auto& menu = world.addBehaviour<levelSelection>(controller);
    controller.components()->audioSource = AudioSourceData{};
    menu.aud = AudioSource(controller);
    menu.clip = AudioClip{"click"};

    MenuBuilder m{world, ui, controller, menu, background};
    // Must run before aboutPanel, which adds bindings to the button made here. The other panels
    // take no handles from one another.
    m.mainPanel();
    m.missionPanel(setup.campaign, setup.levels.levels.size());
    m.levelMap(setup.campaign);
    m.garage();
    m.settings();
    m.shop(setup.campaign);
    m.aboutPanel();
    m.loadingPanel();
    // The end-of-mission banner stays behind when a mission is left; the menu puts it away.
    world.addBehaviour<AdPlacements>(world.create("AdPlacements")).operations = {"HideBottomRightLargeBanner"};
    menu.HN = world.create("HN", controller, false);
    menu.HB = world.create("HB", controller, false);
}

}  // namespace furrow
