/*
 * Lets tests run scripts against a real Engine with simulated surroundings. run() parses the text
 * and gives it to a ScenarioRunner, which works through TestHost's ScenarioHost methods. prepare()
 * builds a new engine and ad network for each launch, while the preferences stay. RecordingVehicle
 * can be plugged in through driven to log driving commands as text.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario/scenario_host.hpp"
#include "app/scenario/scenario_runner.hpp"
#include "app/scenario/scenario_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "engine/prefs/memory_prefs_store.hpp"

namespace furrow::test {

// A vehicle that notes what it was told.
class RecordingVehicle final : public DrivenVehicleControl {
public:
    bool setDrive(float throttle, float steer, std::string&) override {
        calls.push_back("drive " + formatNumber(throttle) + " " + formatNumber(steer));
        return true;
    }
    bool touch(std::string_view tag, std::string& error) override {
        // This one tag plays the failing case: the error is set and nothing is logged.
        if (tag == "Nowhere") {
            error = "expected an active trigger tagged Nowhere, found none";
            return false;
        }
        calls.push_back("touch " + std::string(tag));
        return true;
    }
    bool leave(std::string&) override {
        calls.push_back("leave");
        return true;
    }
    bool setAutopilot(bool on, std::string&) override {
        calls.push_back(on ? "autopilot on" : "autopilot off");
        return true;
    }
    bool rclick(std::string_view objectName, std::string&) override {
        calls.push_back("rclick " + std::string(objectName));
        return true;
    }
    std::vector<std::string> calls;
};

// One launch at a time of a small game built by the test: its scenes, a store in memory that
// outlives relaunches, and a simulated ad network per launch.
class TestHost final : public ScenarioHost {
public:
    using Builder = std::function<void(World&)>;

    TestHost(std::map<std::string, Builder> scenes, std::string first)
        : m_scenes(std::move(scenes)), m_first(std::move(first)) {
        prepare();
    }

    Engine& engine() override { return *m_engine; }
    void launch() override {
        m_engine->launch(m_first);
        m_launched = true;
    }
    bool launched() const override { return m_launched; }
    void frame() override { m_engine->frame(kScriptFrame); }
    void relaunch() override {
        // The engine was given the ad network and clock by reference, so it must go before
        // prepare() replaces them.
        m_engine.reset();
        prepare();
        ++relaunches;
    }
    std::vector<PrefsEntry> prefsEntries() const override { return prefs.entries(); }
    bool writePref(std::string_view key, PrefsValue value, std::string& error) override {
        // Lets a test see a failed save; prefs stays unchanged.
        if (storeBroken) {
            error = "expected " + std::string(key) + " saved, found the store broken";
            return false;
        }
        prefs.set(key, value);
        return true;
    }
    // With withAds off only this access is hidden; the engine still has its network.
    SimulatedAdNetwork* ads() override { return withAds ? m_ads.get() : nullptr; }
    DrivenVehicleControl* vehicle() override { return driven; }
    bool screenshot(const std::string&, std::string& error) override {
        error = "expected a rendered frame, found none";
        return false;
    }

    // Parses and runs `text` as "t.scn"; a parse error comes back as status 2.
    int run(std::string_view text) {
        // Only the output is cleared. Engine, preferences and relaunches carry over between runs.
        out.str({});
        err.str({});
        const ScriptParse parsed = parseScript(text, "t.scn");
        if (!parsed.error.empty()) {
            err << parsed.error << '\n';
            return 2;
        }
        ScenarioRunner runner(*this, out, err);
        return runner.run(parsed.script);
    }

    MemoryPrefsStore prefs;
    bool storeBroken = false;
    bool withAds = true;
    // Not owned: the test must keep the vehicle alive while scripts use it.
    DrivenVehicleControl* driven = nullptr;
    int relaunches = 0;
    std::ostringstream out;
    std::ostringstream err;

private:
    // Builds in order of need: the clock takes the network, the engine takes both. The scene is
    // not started here, so launched() is false until launch().
    void prepare() {
        m_ads = std::make_unique<SimulatedAdNetwork>();
        m_clock = std::make_unique<AdNetworkSystem>(*m_ads);
        m_engine = std::make_unique<Engine>(prefs);
        m_engine->setAdSdks(*m_ads, *m_ads);
        m_engine->addSystem(*m_clock);
        for (const auto& [name, build] : m_scenes) m_engine->registerScene(name, build);
        m_launched = false;
    }

    std::map<std::string, Builder> m_scenes;
    std::string m_first;
    // Members are destroyed in reverse order, so the engine goes first, then the clock, then the
    // network.
    std::unique_ptr<SimulatedAdNetwork> m_ads;
    std::unique_ptr<AdNetworkSystem> m_clock;
    std::unique_ptr<Engine> m_engine;
    bool m_launched = false;
};

}  // namespace furrow::test
