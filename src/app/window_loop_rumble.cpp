/*
 * Polls the game once a frame and hands a cue to the sink when something has changed since the
 * last look: the chime's play count, the driven vehicle, its speed or the failure panels. The
 * remembered values make each cue fire on the change and not for as long as the state lasts.
 */
#include "app/window_loop_rumble.hpp"

#include <cmath>

#include "app/window_loop.hpp"
#include "engine/vehicle/raycast_vehicle.hpp"

namespace furrow {

namespace {
constexpr std::string_view kChime = "checkpoint";
// The failure panels of the two campaigns, as their controllers name them.
constexpr std::string_view kFailPanels[] = {"GameOverPanel", "LevelFailPanel"};
}  // namespace

RumbleFeel rumbleFeel(RumbleCue cue) {
    switch (cue) {
        case RumbleCue::Checkpoint:
            return {0.25f, 120};
        case RumbleCue::Hitch:
            return {0.4f, 220};
        case RumbleCue::Collision:
            return {0.45f, 160};
        case RumbleCue::Failure:
            return {0.55f, 350};
    }
    return {0.0f, 0};
}

void RumbleCues::endFrame(Engine& engine) {
    if (const std::uint32_t chimes = m_audio.plays(kChime); chimes != m_chimes) {
        // Several plays since the last frame make one cue, and a count that has dropped is only
        // stored.
        if (chimes > m_chimes) m_sink(RumbleCue::Checkpoint);
        m_chimes = chimes;
    }
    const SceneObject vehicle = m_driver.drivenVehicle();
    if (vehicle.id() != m_vehicle.id()) {
        // Another vehicle taking over in the same scene is the hitched rig.
        if (m_vehicle.valid() && vehicle.valid()) m_sink(RumbleCue::Hitch);
        m_vehicle = vehicle;
        // Zero means no earlier speed to compare, so the new vehicle isn't measured against the
        // old one's speed.
        m_steps = 0;
    }
    watchKnocks(engine, vehicle);
    watchFailure(engine.world());
}

void RumbleCues::watchKnocks(Engine& engine, SceneObject vehicle) {
    const RaycastVehicle* v = raycastVehicleOf(engine.world(), vehicle);
    if (v == nullptr || !v->inSimulation()) return;
    const float speed = std::abs(v->forwardSpeed());
    const std::uint64_t steps = engine.physicsSteps();
    if (m_steps != 0 && steps > m_steps) {
        // Measured over the physics steps taken, not the frame. If a step were 0.02 s, falling
        // from 10 to 8 m/s in two steps would be 50, a knock.
        const float seconds = static_cast<float>(steps - m_steps) * Engine::kFixedStep;
        if ((m_speed - speed) / seconds > kKnock) m_sink(RumbleCue::Collision);
    }
    m_speed = speed;
    m_steps = steps;
}

void RumbleCues::watchFailure(World& world) {
    if (world.structureVersion() != m_structure) {
        m_structure = world.structureVersion();
        m_failPanels.clear();
        for (const ObjectId id : world.objects())
            for (const std::string_view name : kFailPanels)
                if (world.name(id) == name) m_failPanels.push_back(world.handle(id));
    }
    bool failed = false;
    for (const SceneObject& panel : m_failPanels) failed = failed || panel.activeInHierarchy();
    if (failed && !m_failed) m_sink(RumbleCue::Failure);
    m_failed = failed;
}

// m_chimes is kept, since zeroing it would make an old count look like a new chime.
void RumbleCues::sceneUnloading(Engine& /*engine*/) {
    m_vehicle = {};
    m_steps = 0;
    m_failed = false;
}

}  // namespace furrow
