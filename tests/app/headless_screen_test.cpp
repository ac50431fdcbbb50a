#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace furrow
