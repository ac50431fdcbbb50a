/*
 * Fixture that launches a headless game session on a preferences file named after the running test
 * and plays script text on it. The constructor removes a leftover file before launching, so a test
 * starts from an empty store. Successive run() calls continue the same session, and teardown ends
 * it before deleting the file.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/scenario_session.hpp"

namespace furrow::test {

// The real game, headless, on a store of its own that goes with the test, driven by scripts;
// `view` joins each session it launches.
class HeadlessGame : public ::testing::Test {
protected:
    explicit HeadlessGame(SessionView* view = nullptr) {
        m_path =
            std::filesystem::temp_directory_path() /
            ("furrow-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prefs");
        std::filesystem::remove(m_path);
        Options options;
        options.headless = true;
        options.prefsPath = m_path.string();
        const auto setup = loadSceneSetup(options, m_log);
        EXPECT_TRUE(setup) << m_log.str();
        host = std::make_unique<GameSessionHost>(options, *setup, m_log, view);
    }
    ~HeadlessGame() override {
        // Members are destroyed in reverse order, m_log before host, so the session has to end
        // here, while its log and its file still exist.
        host.reset();
        std::filesystem::remove(m_path);
    }

    void run(std::string_view script) {
        const ScriptParse parsed = parseScript(script, "test.scn");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        std::ostringstream out, err;
        ScenarioRunner runner(*host, out, err);
        ASSERT_EQ(runner.run(parsed.script), 0) << err.str();
    }
    Engine& engine() { return host->engine(); }

    std::unique_ptr<GameSessionHost> host;

private:
    std::filesystem::path m_path;
    std::ostringstream m_log;
};

}  // namespace furrow::test
