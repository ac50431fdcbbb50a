/*
 * Registers the game's scenes with the engine, each under a name with a function that fills a
 * World when called. The loading scene is built here: the ads manager with its ids, the boot
 * screen and the Loading behaviour. The menu and gameplay scenes are passed on to their own
 * builders. All of them read one shared, constant copy of the setup.
 */
#include "scenes/scenes.hpp"

#include <memory>

#include "ads/ads_script.hpp"
#include "hud/progress_bar.hpp"
#include "menu/loading.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/ui_builder.hpp"
#include "state/keys.hpp"

namespace furrow {

namespace {

void buildLoading(World& world, const SceneSetup& setup) {
    SceneObject manager = world.create("AdsManager");
    auto& ads = world.addBehaviour<AdsScript>(manager);
    ads.isTest = setup.ads.isTest;
    ads.MainAppId = setup.ads.mainAppId;
    ads.MainBannerId = setup.ads.mainBannerId;
    ads.MainAdaptiveBannerId = setup.ads.mainAdaptiveBannerId;
    ads.MainInterstitialID = setup.ads.mainInterstitialId;
    ads.VideoAdsId = setup.ads.videoAdsId;

    UiBuilder ui(world);
    SceneObject canvas = ui.canvas("BootCanvas");
    ui.panel("Background", canvas, Color{0.36f, 0.55f, 0.28f, 1.0f});
    ui.text("Title", canvas, {{0.5f, 0.5f}, {0, 80}, {900, 120}}, "FURROW", 96);
    ui.text("Campaign", canvas, {{0.5f, 0.5f}, {0, -10}, {900, 50}},
            setup.campaign == Campaign::Tow ? "tow missions" : "cargo missions", 32);
    ui.panel("BarBack", canvas, {{0.5f, 0.5f}, {0, -90}, {600, 24}}, Color{0, 0, 0, 0.4f});
    // Starts with no width at the left end of BarBack, which is 600 wide about the centre and so
    // begins at -300.
    SceneObject bar = ui.panel("Bar", canvas, {{0.5f, 0.5f}, {-300, -90}, {0, 24}}, colours::Button);
    world.addBehaviour<ProgressBar>(bar);
    world.addBehaviour<Loading>(world.create("Loading"));
}

}  // namespace

// The setup is copied and may go once this returns, but engine and physics are captured by
// reference and must outlive every build of the gameplay scene.
void registerScenes(Engine& engine, const SceneSetup& setup, BulletPhysics& physics) {
    // One copy of the campaign's data for all the builders.
    const auto shared = std::make_shared<const SceneSetup>(setup);
    // Used for both menu names below, so the two scenes are built alike.
    const auto menu = [shared](World& world) { buildMenuScene(world, *shared); };
    engine.registerScene(std::string(scenes::Loading), [shared](World& world) { buildLoading(world, *shared); });
    engine.registerScene(std::string(scenes::MainMenu), menu);
    engine.registerScene(std::string(scenes::MainMenuFromNext), menu);
    engine.registerScene(std::string(scenes::NewGame), [shared, &engine, &physics](World& world) {
        buildGameplayScene(world, *shared, SceneServices{engine, physics});
    });
}

}  // namespace furrow
