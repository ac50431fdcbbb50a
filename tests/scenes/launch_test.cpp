/*
 * Launches whole game sessions without a window and checks what a player would meet: the boot
 * scene, the menu, the panels and a driven level. The fixture turns its options into a session,
 * and the tests then push time forward frame by frame and read the engine, world, ads and
 * preferences in between. Preferences live in a file named after the running test, so what one
 * launch saves can reach the next launch in that test unless the file is removed first. Tests that
 * launch more than once drop the old session before starting another, because the ad manager is
 * reached through a class-wide pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "ads/ads_script.hpp"
#include "app/game.hpp"
#include "engine/ui/ui_layout.hpp"
#include "state/keys.hpp"

namespace furrow {
namespace {

// A headless launch on a store of its own.
class Launch : public ::testing::Test {
protected:
    // The test's own name is part of the path, so tests of this fixture running side by side in
    // separate processes do not share a store. A file left by a run that was cut short is removed,
    // since the tests expect to begin with nothing saved.
    Launch() {
        m_path = std::filesystem::temp_directory_path() /
                 ("furrow-launch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".prefs");
        std::filesystem::remove(m_path);
        options.headless = true;
        options.prefsPath = m_path.string();
    }
    ~Launch() override { std::filesystem::remove(m_path); }

    // Options must be filled in before this call, because both the scene setup and the session are
    // made from them. When a session is already held, the assignment builds the new one before it
    // destroys the old, so callers reset the old one first.
    GameSession& start() {
        const auto setup = loadSceneSetup(options, m_diagnostics);
        // A fatal assertion returns without a value and will not compile in a function that
        // returns a reference, so a failed setup is reported with the non-fatal form.
        EXPECT_TRUE(setup) << m_diagnostics.str();
        session = std::make_unique<GameSession>(options, *setup, m_diagnostics);
        session->launch();
        return *session;
    }
    // Time passes in fixed steps of a sixtieth, so a stretch is the same number of frames on a
    // fast or a slow machine. The half rounds to the nearest frame: 1.4 s gives 84 frames even if
    // the product falls a hair below 84.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) session->frame(1.0 / 60);
    }
    // A launch of `campaign` on a fresh store, on to its menu.
    GameSession& menuOf(std::string campaign) {
        options.campaign = std::move(campaign);
        // An earlier campaign in the same test may have saved progress under this path, which
        // would change what the menu shows.
        std::filesystem::remove(m_path);
        GameSession& s = start();
        // The boot scene gives way to the menu after about two seconds; the extra half second lets
        // the menu start and settle.
        seconds(2.5);
        return s;
    }
    int adManagers() {
        int n = 0;
        World& w = session->engine().world();
        for (ObjectId id : w.objects())
            for (const auto& b : w.behaviours(id)) n += b->className() == "AdsScript";
        // The comparison adds 0 or 1, so an object carrying two such behaviours would count twice.
        return n;
    }

    Options options;
    std::unique_ptr<GameSession> session;
    std::filesystem::path m_path;

private:
    std::ostringstream m_diagnostics;
};

TEST_F(Launch, BootSceneShowsTheTopLeftBannerAndReachesTheMenuTwoSecondsLater) {
    GameSession& s = start();
    EXPECT_EQ(s.engine().currentScene(), "Loading");
    seconds(0.5);  // the network answers the banner's load after its latency
    const BannerInfo* banner = s.ads().newestBanner(AdPosition::TopLeft, AdSizeKind::Standard);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->state, BannerState::Visible);
    // The steps bracket the two-second wait: 0.5 + 1.4 = 1.9 s must still be the boot scene, and
    // 0.2 more, 2.1 s in all, must be the menu.
    seconds(1.4);
    EXPECT_EQ(s.engine().currentScene(), "Loading");
    seconds(0.2);
    EXPECT_EQ(s.engine().currentScene(), "main");
    // The menu's first start writes the defaults.
    EXPECT_EQ(s.prefs().getInt(keys::S1), 1);
    EXPECT_FLOAT_EQ(s.prefs().getFloat(keys::Sound), 1.0f);
}

TEST_F(Launch, HomeFromAFrozenGameReachesTheMenuInRealSecondsWithOneAdManager) {
    GameSession& s = start();
    seconds(2.5);
    // Kept for its address, to tell later whether the same manager survived the scene changes.
    AdsScript* first = AdsScript::instance.get();
    ASSERT_NE(first, nullptr);
    for (int round = 0; round < 3; ++round) {
        // At this scale 2.1 real seconds advance game time by about 0.0002 s, so a boot scene that
        // waited in scaled time would still be showing when the check below runs.
        s.engine().setTimeScale(0.0001f);
        s.engine().setMasterVolume(0.0f);
        s.engine().loadScene("Loading");
        seconds(2.1);
        EXPECT_EQ(s.engine().currentScene(), "main") << "round " << round;
        // Loading the boot scene again brings in another manager, which has to give way to the
        // first one; a count of 2 would mean that both stayed.
        EXPECT_EQ(adManagers(), 1);
        EXPECT_EQ(AdsScript::instance.get(), first);
    }
    // The banner was shown through the first manager each time.
    EXPECT_GE(s.ads().count("banner-show"), 4);
}

// The texts a panel shows of its own, its buttons' labels left out, by panel.
std::map<std::string, std::vector<std::string>> panelTexts(World& w) {
    // Panels are the direct children of the controller object. A panel without text of its own
    // gets no entry, which is why the test looks for the names it needs before comparing.
    std::map<std::string, std::vector<std::string>> out;
    const ObjectId controller = w.find("levelSelection");
    // A named function object rather than plain auto, because the lambda has to call itself.
    const std::function<void(ObjectId, const std::string&)> gather = [&](ObjectId id, const std::string& panel) {
        const Components* c = w.components(id);
        // Returning here skips the whole subtree, so a label placed as a child of the button is
        // left out too.
        if (c != nullptr && c->button) return;
        if (c != nullptr && c->text && !c->text->text.empty()) out[panel].push_back(c->text->text);
        for (int i = 0; i < w.childCount(id); ++i) gather(w.child(id, i), panel);
    };
    for (int i = 0; i < w.childCount(controller); ++i) {
        const ObjectId panel = w.child(controller, i);
        gather(panel, w.name(panel));
    }
    return out;
}

TEST_F(Launch, NoTwoMenuPanelsShowTheSameText) {
    for (const char* campaign : {"tow", "cargo"}) {
        SCOPED_TRACE(campaign);
        GameSession& s = menuOf(campaign);
        ASSERT_EQ(s.engine().currentScene(), "main");
        const auto texts = panelTexts(s.engine().world());
        for (const char* panel :
             {"main", "mission", "levelsel", "VechilePannel", "SettingPannel", "ShopPannel", "about"})
            EXPECT_TRUE(texts.contains(panel)) << panel << " shows no text of its own";
        std::map<std::string, std::string> seenIn;
        for (const auto& [panel, list] : texts)
            for (const std::string& text : list) {
                // emplace keeps the entry that is already there, so the iterator gives the panel
                // where the text was first seen. A text repeated within one panel passes; the same
                // text on a second panel fails.
                const auto [it, fresh] = seenIn.emplace(text, panel);
                EXPECT_TRUE(fresh || it->second == panel) << "\"" << text << "\" on " << it->second << " and " << panel;
            }
        // What the about panel owes the libraries and fonts it is made with.
        std::string about;
        for (const std::string& text : texts.at("about")) about += text + "\n";
        for (const char* credit :
             {"SDL2 (zlib licence)", "Bullet Physics (zlib licence)", "stb_truetype (public domain",
              "nlohmann/json (MIT licence)", "DejaVu fonts (Bitstream Vera licence)", "version 0.1"})
            EXPECT_NE(about.find(credit), std::string::npos) << credit;
        // The old session goes before the next campaign's is built, so that they do not overlap.
        session.reset();
    }
}

// Gives the first match in the world's order, or a default id when no object has the name.
ObjectId named(World& w, std::string_view name) {
    for (const ObjectId id : w.objects())
        if (w.name(id) == name) return id;
    return {};
}

// Starts with the object itself, so a panel counts as lying within itself. The climb ends when a
// parent is no longer a live object, that is, above a root.
bool within(World& w, ObjectId id, std::string_view ancestor) {
    for (ObjectId o = id; w.alive(o); o = w.parent(o))
        if (w.name(o) == ancestor) return true;
    return false;
}

TEST_F(Launch, EveryPanelDrawsOverTheHudTheFillBarAndTheDrivingControls) {
    for (const char* campaign : {"tow", "cargo"}) {
        SCOPED_TRACE(campaign);
        GameSession& s = menuOf(campaign);
        s.engine().loadScene("NewGame");
        seconds(0.1);
        World& w = s.engine().world();
        const bool cargo = std::string(campaign) == "cargo";
        // Every panel up at once; the result panels first, as they put the pause panel away.
        const std::vector<std::string> panels = {"LevelCompletePanel", cargo ? "LevelFailPanel" : "GameOverPanel",
                                                 "LoadingAd", "Paused", "InstructionPanel"};
        for (const std::string& panel : panels) w.handle(named(w, panel)).setActive(true);
        UiLayout layout;
        layout.build(w, {1280, 720});
        // Nodes are taken to be in drawing order, later ones over earlier ones. The two marks
        // start at opposite ends, so the first node of either sort moves them.
        std::size_t lastUnder = 0, firstPanel = layout.nodes().size();
        bool sawFillBar = false;
        for (std::size_t i = 0; i < layout.nodes().size(); ++i) {
            const ObjectId id = layout.nodes()[i].id;
            // Proves that the fill bar really took part in the comparison: it is expected in the
            // cargo campaign and must be absent from the tow one.
            sawFillBar = sawFillBar || w.name(id) == "SliderGame";
            const bool onAPanel =
                std::any_of(panels.begin(), panels.end(), [&](const std::string& p) { return within(w, id, p); });
            // Every node of a panel counts, but outside the panels just those with a graphic do,
            // since a bare container draws nothing that a panel could fail to cover.
            if (onAPanel)
                firstPanel = std::min(firstPanel, i);
            else if (layout.nodes()[i].graphic)
                lastUnder = i;
        }
        EXPECT_EQ(sawFillBar, cargo);
        EXPECT_LT(lastUnder, firstPanel);
        // Among the panels a result covers the pause panel, and the loading cover everything.
        const auto at = [&](std::string_view name) {
            for (std::size_t i = 0; i < layout.nodes().size(); ++i)
                if (w.name(layout.nodes()[i].id) == name) return i;
            return layout.nodes().size();
        };
        EXPECT_LT(at("Paused"), at("LevelCompletePanel"));
        EXPECT_LT(at(cargo ? "LevelFailPanel" : "GameOverPanel"), at("LoadingAd"));
        session.reset();
    }
}

TEST_F(Launch, ANewSessionStartsClassWideValuesOver) {
    start();
    seconds(2.5);
    ASSERT_TRUE(AdsScript::instance);
    session.reset();
    // The pointer is static and would outlive the session if nothing cleared it; a stale manager
    // would then make the next boot scene's own one look like a duplicate.
    EXPECT_FALSE(AdsScript::instance);
    start();
    EXPECT_TRUE(AdsScript::instance) << "the new boot scene registers its own manager";
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

// Where the tractor is, and what the game said, after a stretch of autopilot on a hitch level.
struct Trace {
    Vec3 position;
    std::vector<std::string> log;
};

TEST_F(Launch, TheSameRunGivesTheSameTraceEveryTime) {
    auto run = [&] {
        // Both runs must begin from the same empty store, or what the first one saved would steer
        // the second.
        std::filesystem::remove(m_path);
        GameSession& s = start();
        // Written while the boot scene is still up, so the values are in place before the menu and
        // the level scene start.
        s.prefs().setInt(keys::Level, 3);
        s.prefs().setInt(keys::MissionCheck, 3);
        seconds(2.5);
        s.engine().loadScene("NewGame");
        seconds(0.1);
        std::string error;
        EXPECT_TRUE(s.driver().setAutopilot(true, error));
        seconds(25);
        // The position and the log are copied out before the session they come from is destroyed.
        Trace t{s.driver().drivenVehicle().transform().position(), s.engine().logLines()};
        session.reset();
        return t;
    };
    const Trace first = run();
    const Trace second = run();
    // Compared exactly, with no tolerance: the claim is that the simulation repeats itself, and a
    // small drift would already break that.
    EXPECT_EQ(first.position, second.position);
    EXPECT_EQ(first.log, second.log);
    // Two runs in which the tractor stood still would also be equal, so the distance from the
    // origin shows that the autopilot did drive.
    EXPECT_GT(distance(first.position, Vec3{}), 10.0f) << "the tractor should have gone somewhere";
}

}  // namespace
}  // namespace furrow
