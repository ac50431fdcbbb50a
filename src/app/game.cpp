/*
 * Works out what a campaign needs (store path, store keys, advert settings and levels) and wires
 * it into a running session. loadSceneSetup comes first, and its result goes to the GameSession
 * constructor, which builds the engine, attaches the backends and registers the scenes. Only then
 * can launch load the first scene.
 */
#include "app/game.hpp"

#include "engine/ads/ad_config.hpp"
#include "scenes/assets.hpp"
#include "scenes/scenes.hpp"
#include "state/class_wide.hpp"
#include "state/keys.hpp"
#include "state/rules.hpp"

namespace furrow {

std::string prefsPathFor(const Options& options) {
    return options.prefsPath ? *options.prefsPath : defaultPrefsPath(options.campaign);
}

std::vector<PrefsKeySpec> prefsKeysFor(const Options& options) {
    // Any name other than cargo counts as tow, here and in loadSceneSetup, so a third campaign
    // means changing both.
    const int missionCount = options.campaign == "cargo" ? rules::CargoMissions : rules::TowMissions;
    const PrefsRange missions{0, static_cast<double>(missionCount)};
    std::vector<PrefsKeySpec> all;
    for (const keys::KeyInfo& k : keys::All) {
        // The second value tells whether the key holds a float. A key that none of the tests below
        // picks keeps an empty range.
        PrefsKeySpec key{k.name, k.type == keys::KeyType::Float, std::nullopt};
        if (k.name == keys::Level || k.name == keys::MissionCheck) key.range = missions;
        if (k.name == keys::CarNo) key.range = PrefsRange{0, 1};
        if (k.name == keys::Sound) key.range = PrefsRange{0.0, 1.0};
        all.push_back(key);
    }
    return all;
}

std::optional<SceneSetup> loadSceneSetup(const Options& options, std::ostream& diagnostics) {
    SceneSetup setup;
    setup.campaign = options.campaign == "cargo" ? Campaign::Cargo : Campaign::Tow;
    const std::string assets = assetDirectory();
    AdConfigLoad ads = loadAdConfig(assets + "/ads.json");
    // The first failure ends the load, so a bad advert file is reported without the levels being
    // read.
    if (!ads.config) {
        diagnostics << "furrow: " << ads.error << '\n';
        return std::nullopt;
    }
    setup.ads = std::move(*ads.config);
    LevelLoadResult levels =
        loadCampaignLayout(assets + "/levels/" + options.campaign + ".json", setup.campaign == Campaign::Cargo);
    if (!levels.campaign) {
        diagnostics << "furrow: " << levels.error << '\n';
        return std::nullopt;
    }
    setup.levels = std::move(*levels.campaign);
    return setup;
}

// Members are built in the order the class declares them. m_engine must stay declared after
// m_prefs, or the store pointer would be used before it is set.
GameSession::GameSession(const Options& options, const SceneSetup& setup, std::ostream& diagnostics,
                         std::span<EngineSystem* const> platformInput, std::unique_ptr<AudioOutput> sound)
    : m_options(options),
      m_prefs(std::make_unique<FilePrefsStore>(prefsPathFor(options), diagnostics, prefsKeysFor(options))),
      m_ads(setup.ads.network),
      m_audio(std::move(sound), diagnostics),
      m_engine(std::make_unique<Engine>(*m_prefs)) {
    // Must run before the scenes are registered and launched, or values left by an earlier session
    // in this process would reach them.
    resetClassWideValues();
    // Without a window the screen is the size asked for, so that the UI is laid out for it.
    if (options.headless)
        m_engine->setViewport({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    m_engine->setLogToStdout(true);
    m_engine->setAdSdks(m_ads, m_ads);
    // The order of adding matters: platform input goes in first and the driver last, so that the
    // driver can override what the player holds.
    for (EngineSystem* system : platformInput) m_engine->addSystem(*system);
    m_engine->addSystem(m_adClock);
    m_engine->addSystem(m_audioBridge);
    m_engine->setPhysics(m_physics);
    m_driver = std::make_unique<VehicleDriver>(*m_engine);
    m_engine->addSystem(*m_driver);
    if (options.demo) {
        std::string ignored;
        m_driver->setDemo(true);
        m_driver->setAutopilot(true, ignored);
    }
    registerScenes(*m_engine, setup, m_physics);
}

GameSession::~GameSession() {
    // Class-wide references point into this session's scene; none may outlive it.
    m_driver.reset();
    // The engine goes after the driver built on it, but before the store, adverts, audio and
    // physics it was given, which are destroyed after this body.
    m_engine.reset();
    resetClassWideValues();
}

void GameSession::launch() { m_engine->launch(scenes::Loading); }

}  // namespace furrow
