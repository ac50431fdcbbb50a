#include "missions/mission_mechanics.hpp"

namespace furrow::mission {

int levelInScene(int level, std::initializer_list<std::size_t> arraySizes) {
    if (level < 0) return 0;
    for (const std::size_t size : arraySizes)
        if (static_cast<std::size_t>(level) >= size) return 0;
    return level;
}

std::string levelFallbackLine(int stored) {
    return "Level " + std::to_string(stored) + " is not in this scene; playing level 0";
}

void freeze(SceneObject vehicle) {
    const RigidBody body(vehicle);
    body.setKinematic(true);
    body.freezeAll();
}

void writeCounter(const UiText& text, int counter, int count) {
    text.setText(std::to_string(counter) + " / " + std::to_string(count));
}

void showCountdown(const UiText& text, int& LevelTime) {
    text.setText(std::to_string(LevelTime));
    --LevelTime;
}

std::vector<SceneObject> gatherChain(const Transform& CPs) {
    std::vector<SceneObject> chain;
    const int n = CPs.childCount();
    chain.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) chain.push_back(CPs.child(k).object());
    return chain;
}

void aimArrow(SceneObject Arrow, const Transform& target) {
    if (!target.valid()) return;
    Arrow.transform().lookAt(target.position(), Vec3::up());
}

void chainStep(Application& app, const Chain& chain, SceneObject touched, const AudioSource& Source,
               const AudioClip& CpSound) {
    if (chain.i >= static_cast<int>(chain.CheckPoint.size())) return;
    Source.playOneShot(CpSound);
    touched.destroy();
    ++chain.counter;
    writeCounter(chain.CheckText, chain.counter, chain.count);
    entry(chain.CheckPoint, chain.i).destroy();
    ++chain.i;
    if (chain.i >= chain.TotalCheckPoints) {
        app.log("AllCollected");
        return;
    }
    const SceneObject next = entry(chain.CheckPoint, chain.i);
    chain.target = next.transform();
    next.setActive(true);
}

void cycleCamera(int& cam, SceneObject VehicleCamera, SceneObject Camera1, SceneObject Camera2) {
    const int c = cam;
    cam = c + 1;
    switch (c) {
        case 0:
            VehicleCamera.setActive(false);
            Camera1.setActive(true);
            break;
        case 1:
            Camera1.setActive(false);
            Camera2.setActive(true);
            break;
        case 2:
            VehicleCamera.setActive(true);
            Camera2.setActive(false);
            cam = 0;
            break;
        default: break;
    }
}

std::string nextMissionLine(int missionCheck) { return std::to_string(missionCheck) + " is the next mission "; }

}  // namespace furrow::mission
