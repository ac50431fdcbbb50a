#pragma once

#include <cstdint>
#include <functional>

#include "app/vehicle_driver.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// What shakes the controller, each mild and short.
enum class RumbleCue : std::uint8_t { Checkpoint, Hitch, Collision, Failure };

struct RumbleFeel {
    float strength;  // 0..1
    int milliseconds;
};
[[nodiscard]] RumbleFeel rumbleFeel(RumbleCue cue);

// Watches the mission for the moments a controller shakes: a checkpoint's chime, the rig taking
// over from the tractor at the hitch, a knock that stops the driven vehicle short, the failure
// panel coming up.
class RumbleCues final : public EngineSystem {
public:
    // Slowing faster than this (m/s per second) is a knock, not braking.
    static constexpr float kKnock = 40.0f;

    using Sink = std::function<void(RumbleCue)>;
    RumbleCues(AudioSystem& audio, VehicleDriver& driver, Sink sink)
        : m_audio(audio), m_driver(driver), m_sink(std::move(sink)) {}

    void endFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

private:
    void watchFailure(World& world);
    void watchKnocks(Engine& engine, SceneObject vehicle);

    AudioSystem& m_audio;
    VehicleDriver& m_driver;
    Sink m_sink;
    std::uint32_t m_chimes = 0;
    SceneObject m_vehicle;
    float m_speed = 0.0f;
    std::uint64_t m_steps = 0;
    std::uint64_t m_structure = ~std::uint64_t{0};
    std::vector<SceneObject> m_failPanels;
    bool m_failed = false;
};

}  // namespace furrow
