#pragma once

#include <string>
#include <vector>

#include "ads/ads_script.hpp"
#include "engine/ads/ad_network_system.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "platform/behaviour.hpp"
#include "test_world.hpp"

namespace furrow::test {

// A small gameplay scene built in code: the vehicle with its rigid body, the panels, texts,
// cameras and guide arrow of a mission controller, and `levels` level roots, each holding a "P1"
// and a "CheckPoints" object whose children are the chain (the first active, the rest not).
// Root 0 starts active and the others inactive, as the scenes are authored.
class MissionScene {
public:
    MissionScene(TestWorld& world, int levels, int chainLength = 3) : t(world) {
        vehicle = t.create("Tractor1", "Player");
        vehicle.components()->rigidBody.emplace();
        LevelCompletePanel = t.create("LevelCompletePanel", {}, false);
        FailPanel = t.create("GameOverPanel", {}, false);
        NextBtn = t.create("NextBtn", LevelCompletePanel);
        InstructionPanel = t.create("InstructionPanel", {}, false);
        TimerText = text("TimerText", "Timer");
        CheckText = text("CheckText", "Check");
        InsText = text("InsText", "Scene text");
        FailReason = text("FailReason", "");
        Arrow = t.create("Arrow");
        Arrow.transform().setPosition({0, 2, -5});
        VehicleCamera = t.create("VehicleCamera");
        Camera1 = t.create("Camera1", {}, false);
        Camera2 = t.create("Camera2", {}, false);
        Source = t.create("Source");
        Source.components()->audioSource.emplace();
        for (int k = 0; k < levels; ++k) {
            const std::string n = std::to_string(k);
            LevelRoot r;
            r.root = t.create("Level[" + n + "]", {}, k == 0);
            r.p1 = t.create("P1", r.root);
            r.p1.transform().setPosition({10.0f * static_cast<float>(k) + 5.0f, 0, 50});
            r.checkPoints = t.create("CheckPoints", r.root);
            for (int c = 0; c < chainLength; ++c) {
                SceneObject cp = t.create("CP " + n + "." + std::to_string(c), "CheckPoints", r.checkPoints, c == 0);
                cp.transform().setPosition({static_cast<float>(c) * 20.0f - 10.0f, 0, 30.0f + static_cast<float>(k)});
                r.chain.push_back(cp);
            }
            roots.push_back(r);
            SceneObject start = t.create("PlayerStartingPoint[" + n + "]");
            start.transform().setPosition({100.0f * static_cast<float>(k), 1, 0});
            start.transform().setRotation(Quat::euler(0, 10.0f * static_cast<float>(k), 0));
            startPoints.push_back(start.transform());
            levelTimes.push_back(60 + k);
        }
    }

    // The fields both controllers share, wired to this scene.
    template <class C>
    void wire(C& c) const {
        c.LevelCompletePanel = LevelCompletePanel;
        c.NextBtn = NextBtn;
        c.InstructionPanel = InstructionPanel;
        c.TimerText = TimerText;
        c.CheckText = CheckText;
        c.InsText = InsText;
        c.FailReason = FailReason;
        for (const LevelRoot& r : roots) c.Level.push_back(r.root);
        c.SetLevelTime = levelTimes;
        c.PlayerStartingPoint = startPoints;
        c.Arrow = Arrow;
        c.VehicleCamera = VehicleCamera;
        c.Camera1 = Camera1;
        c.Camera2 = Camera2;
        c.CpSound = AudioClip{"checkpoint"};
        c.Source = AudioSource(Source);
    }

    [[nodiscard]] UiText text(std::string name, std::string initial) const {
        SceneObject o = t.create(std::move(name));
        o.components()->text.emplace();
        UiText(o).setText(std::move(initial));
        return UiText(o);
    }
    // A zone or hazard the vehicle can touch.
    [[nodiscard]] SceneObject thing(std::string name, std::string tag) const {
        return t.create(std::move(name), std::move(tag));
    }

    // Whether the guide arrow's forward axis points at `o`.
    [[nodiscard]] bool arrowPointsAt(SceneObject o) const {
        const Transform a = Arrow.transform();
        return distance(a.forward(), normalize(o.transform().position() - a.position())) < 1e-4f;
    }
    [[nodiscard]] bool frozen() const {
        const RigidBody body(vehicle);
        return body.kinematic() && body.frozen() == static_cast<std::uint8_t>(FreezeAxes::All);
    }
    [[nodiscard]] std::size_t sounds() const { return Source.components()->audioSource->pendingOneShots.size(); }

    // Contacts, each delivered on the next physics step.
    void enter(SceneObject other) const {
        t.triggerEnter(vehicle, other);
        t.physicsStep();
    }
    void hit(SceneObject other) const {
        t.collisionEnter(vehicle, other);
        t.physicsStep();
    }
    void stay(SceneObject zone, int steps) const {
        for (int k = 0; k < steps; ++k) {
            t.triggerStay(vehicle, zone);
            t.physicsStep();
        }
    }

    struct LevelRoot {
        SceneObject root;
        SceneObject p1;
        SceneObject checkPoints;
        std::vector<SceneObject> chain;
    };

    TestWorld& t;
    SceneObject vehicle;
    SceneObject LevelCompletePanel;
    SceneObject FailPanel;
    SceneObject NextBtn;
    SceneObject InstructionPanel;
    UiText TimerText;
    UiText CheckText;
    UiText InsText;
    UiText FailReason;
    SceneObject Arrow;
    SceneObject VehicleCamera;
    SceneObject Camera1;
    SceneObject Camera2;
    SceneObject Source;
    std::vector<LevelRoot> roots;
    std::vector<Transform> startPoints;
    std::vector<int> levelTimes;
};

// The ad manager on a simulated network that answers at once. Declare it before the world that
// uses it, so that it outlives the world.
struct AdWatch {
    AdWatch() { network.setLatency(0.0); }
    ~AdWatch() { AdsScript::resetClassWide(); }
    AdWatch(const AdWatch&) = delete;
    AdWatch& operator=(const AdWatch&) = delete;

    // Puts the ad manager into the scene being built.
    void install(TestWorld& t) {
        AdsScript::resetClassWide();
        t.engine.setAdSdks(network, network);
        t.engine.addSystem(system);
        ads = &t.add<AdsScript>(t.create("AdsManager"));
        ads->isTest = true;
    }
    // Marks the moment from which `asked()` lists the shows.
    void mark() { m_from = network.events().size(); }
    // Banner and interstitial shows since the mark, in order.
    [[nodiscard]] std::vector<std::string_view> asked() const {
        std::vector<std::string_view> out;
        for (std::size_t k = m_from; k < network.events().size(); ++k) {
            const std::string_view e = network.events()[k];
            if (e == adevent::BannerShow || e == adevent::InterstitialShow) out.push_back(e);
        }
        return out;
    }

    SimulatedAdNetwork network;
    AdNetworkSystem system{network};
    AdsScript* ads = nullptr;

private:
    std::size_t m_from = 0;
};

// Frames of the headless loop in `s` seconds.
[[nodiscard]] inline int framesIn(double s) { return static_cast<int>(s / TestWorld::kFrame + 0.5); }

[[nodiscard]] inline bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-4f; }

}  // namespace furrow::test
