#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/vehicle_driver.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

class RaycastVehicle;

// The moments of a mission that the player hears and feels.
enum class Cue : std::uint8_t { Checkpoint, Hitch, Collision, Failure, Splash };

// Whether any corner of the underside of a vehicle's chassis is in one of the water triggers, as
// the mission's own contact sees it.
[[nodiscard]] bool chassisInWater(SceneObject vehicle, const RaycastVehicle& v, const std::vector<SceneObject>& water);
// Whether a point lies in one of an object's box triggers.
[[nodiscard]] bool insideTrigger(SceneObject object, Vec3 point);

// How each cue shakes the controller, each mild and short.
struct RumbleFeel {
    float strength;  // 0..1
    int milliseconds;
};
[[nodiscard]] RumbleFeel rumbleFeel(Cue cue);

// Watches the mission for its moments: a checkpoint's chime, the rig taking over from the
// tractor at the hitch, a knock that stops the driven vehicle short, the driven vehicle going
// into water, the failure panel coming up. It sounds the hitch, the knock and the splash (the
// chime is the mission's own) and hands every cue to the sink, which shakes the controller.
class MissionCues final : public EngineSystem {
public:
    // Slowing faster than this (m/s per second) is a knock, not braking.
    static constexpr float kKnock = 40.0f;
    // Speed lost in one frame (m/s) that makes the loudest knock.
    static constexpr float kHardKnock = 6.0f;

    using Sink = std::function<void(Cue)>;
    MissionCues(AudioSystem& audio, VehicleDriver& driver, Sink sink)
        : m_audio(audio), m_driver(driver), m_sink(std::move(sink)) {}

    void endFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

    // The vehicle driven now took over from another in this scene: the rig, with the car in tow.
    [[nodiscard]] bool towing() const { return m_towing; }

private:
    void cue(Cue cue, float strength = 1.0f);
    void findMarks(World& world);
    void watchFailure();
    void watchKnocks(Engine& engine, const RaycastVehicle& v);
    void watchWater(SceneObject vehicle, const RaycastVehicle& v);

    AudioSystem& m_audio;
    VehicleDriver& m_driver;
    Sink m_sink;
    std::uint32_t m_chimes = 0;
    SceneObject m_vehicle;
    bool m_towing = false;
    float m_speed = 0.0f;
    Vec3 m_position;
    std::uint64_t m_steps = 0;
    bool m_knocking = false;
    bool m_inWater = false;
    std::uint64_t m_structure = ~std::uint64_t{0};
    std::vector<SceneObject> m_failPanels;
    std::vector<SceneObject> m_water;
    bool m_failed = false;
};

}  // namespace furrow
