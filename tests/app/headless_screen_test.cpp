#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario_session.hpp"
#include "temp_folder.hpp"

namespace furrow {
namespace {

// The menu's dump at a size given as --window, headless.
nlohmann::json menuAt(int width, int height) {
    test::TempFolder folder;
    Options options;
    options.headless = true;
    options.windowWidth = width;
    options.windowHeight = height;
    options.prefsPath = folder.file("tow.prefs");
    std::ostringstream log, out, err;
    const auto setup = loadSceneSetup(options, log);
    EXPECT_TRUE(setup) << log.str();
    GameSessionHost host(options, *setup, log);
    ScenarioRunner runner(host, out, err);
    const ScriptParse parsed = parseScript("until scene main 3\ndump\n", "t.scn");
    EXPECT_EQ(runner.run(parsed.script), 0) << err.str();
    EXPECT_EQ(host.engine().viewport(), (Vec2{static_cast<float>(width), static_cast<float>(height)}));
    return nlohmann::json::parse(out.str(), nullptr, false);
}

nlohmann::json rectOf(const nlohmann::json& state, const std::string& name) {
    for (const auto& e : state["ui"])
        if (e["name"] == name) return e["rect"];
    return nullptr;
}

// A phone held sideways: the menu's buttons are a finger high (48 of its 412 pixels), and the
// banner is as an ad network sizes it for that screen.
TEST(HeadlessScreen, TheUiIsLaidOutForTheWindowAskedFor) {
    const nlohmann::json phone = menuAt(915, 412);
    EXPECT_EQ(rectOf(phone, "top-left standard"), nlohmann::json::parse("[0.0, 0.0, 220.0, 34.0]"));
    EXPECT_EQ(rectOf(phone, "PlayButton")[3], 48.1);
    const nlohmann::json desktop = menuAt(1280, 720);
    EXPECT_EQ(rectOf(desktop, "PlayButton"), nlohmann::json::parse("[140.0, 268.0, 320.0, 84.0]"));
}

// Every screen of both campaigns fits at every shape of screen from 4:3 to 22:9, not only at
// the sizes the scenarios run at: the screens-fit scripts, without their size checks, which
// hold for a phone's screen and larger ones.
TEST(HeadlessScreen, EveryScreenFitsAtEveryShapeBetween) {
    for (const std::string campaign : {"tow", "cargo"}) {
        const std::string name = campaign == "tow" ? "screens-fit" : "screens-fit-cargo";
        std::ifstream in(std::string(FURROW_SCENARIO_DIR) + "/" + name + ".scn");
        std::string script, line;
        while (std::getline(in, line))
            if (!line.starts_with("expect ui-sizes")) script += line + "\n";
        const ScriptParse parsed = parseScript(script, name + ".scn");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        for (const float aspect : {4.0f / 3.0f, 1.45f, 1.6f, 16.0f / 9.0f, 1.9f, 2.0f, 20.0f / 9.0f, 22.0f / 9.0f}) {
            test::TempFolder folder;
            Options options;
            options.headless = true;
            options.campaign = campaign;
            options.windowHeight = 800;
            options.windowWidth = static_cast<int>(800 * aspect);
            options.prefsPath = folder.file(campaign + ".prefs");
            std::ostringstream log, out, err;
            const auto setup = loadSceneSetup(options, log);
            ASSERT_TRUE(setup) << log.str();
            GameSessionHost host(options, *setup, log);
            ScenarioRunner runner(host, out, err);
            EXPECT_EQ(runner.run(parsed.script), 0) << options.windowWidth << "x800: " << err.str();
        }
    }
}

}  // namespace
}  // namespace furrow
