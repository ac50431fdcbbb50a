#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "menu/level_selection.hpp"
#include "test_world.hpp"

namespace furrow::test {

// The simulated ad network behind an engine, and the ad manager as the first object of the
// scene. Declare it before the TestWorld, so that it outlives the engine.
struct AdNetwork {
    AdNetwork() { AdsScript::resetClassWide(); }
    ~AdNetwork() { AdsScript::resetClassWide(); }

    void attach(TestWorld& t) {
        network.setLatency(0.0);
        t.engine.setAdSdks(network, network);
        t.engine.addSystem(system);
        manager = &t.add<AdsScript>(t.create("AdsManager"));
        manager->isTest = true;
    }
    [[nodiscard]] int count(std::string_view event) const { return network.count(event); }

    SimulatedAdNetwork network;
    AdNetworkSystem system{network};
    AdsScript* manager = nullptr;
};

// The menu scene in small: every object field of the controller as an object named after it,
// the level buttons on three pages of the level map, each from index 1 on with its lock as first
// child. Build, adjust, then start().
struct MenuScene {
    static constexpr int kButtons = 14;

    explicit MenuScene(TestWorld& world) : t(world) {
        host = t.create("Menu");
        menu = &t.add<levelSelection>(host);
        levelSelection& m = *menu;
        const std::pair<const char*, SceneObject*> fields[] = {
            {"main", &m.main},
            {"mission", &m.mission},
            {"levelsel", &m.levelsel},
            {"SoundOn", &m.SoundOn},
            {"SoundOff", &m.SoundOff},
            {"loding", &m.loding},
            {"Tractor1", &m.Tractor1},
            {"Tractor2", &m.Tractor2},
            {"Next", &m.Next},
            {"Back", &m.Back},
            {"VechilePannel", &m.VechilePannel},
            {"LockedButton", &m.LockedButton},
            {"ShopPannel", &m.ShopPannel},
            {"SettingPannel", &m.SettingPannel},
            {"Lnext1", &m.Lnext1},
            {"Lnext2", &m.Lnext2},
            {"Lback1", &m.Lback1},
            {"Lback2", &m.Lback2},
            {"one", &m.one},
            {"two", &m.two},
            {"three", &m.three},
            {"HN", &m.HN},
            {"HB", &m.HB},
            {"Tilt", &m.Tilt},
            {"Steer", &m.Steer},
            {"Both", &m.Both},
        };
        for (const auto& [name, field] : fields) {
            const std::string n = name;
            const bool onMap =
                n == "one" || n == "two" || n == "three" || n.starts_with("Lnext") || n.starts_with("Lback");
            *field = t.create(n, onMap ? m.levelsel : SceneObject{});
            objects[n] = *field;
        }
        for (SceneObject* steering : {&m.Tilt, &m.Steer, &m.Both}) steering->components()->button = ButtonData{};
        const SceneObject pages[] = {m.one, m.two, m.three};
        for (int i = 0; i < kButtons; ++i) {
            SceneObject button = t.create("b[" + std::to_string(i) + "]", pages[i < 5 ? 0 : (i < 10 ? 1 : 2)]);
            button.components()->button = ButtonData{true, {Binding{host, "setlevel", i, {}}}};
            if (i > 0) locks.push_back(t.create("Lock", button));
            m.b.push_back(button);
        }
        m.aud = AudioSource(t.create("aud"));
        m.aud.object().components()->audioSource = AudioSourceData{};
        m.clip = AudioClip{"click"};
    }

    void start() {
        t.startScene();
        t.frame();
    }

    // A button bound to one of the controller's handlers.
    SceneObject button(std::string handler, HandlerArg arg = {}) {
        SceneObject o = t.create("Button:" + handler);
        o.components()->button = ButtonData{true, {Binding{host, std::move(handler), std::move(arg), {}}}};
        return o;
    }

    [[nodiscard]] std::map<std::string, bool> arrangement() const {
        std::map<std::string, bool> shown;
        for (const auto& [name, o] : objects) shown[name] = o.activeSelf();
        return shown;
    }
    void arrange(bool active) {
        for (auto& [name, o] : objects) o.setActive(active);
    }
    [[nodiscard]] bool pressable(SceneObject o) const { return Button(o).interactable(); }

    TestWorld& t;
    SceneObject host;
    levelSelection* menu = nullptr;
    std::map<std::string, SceneObject> objects;
    std::vector<SceneObject> locks;  // locks[i - 1] is the lock of b[i]
};

}  // namespace furrow::test
