#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/scenario_vehicle.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// Drives the vehicle in play for scenarios and the demo: held inputs, placing it in a zone, and
// a built-in driver that follows the guide target through the same controls a player uses.
class VehicleDriver final : public EngineSystem, public DrivenVehicleControl {
public:
    explicit VehicleDriver(Engine& engine) : m_engine(engine) {}

    // The demo also goes on from panel to panel: the next mission, or another try.
    void setDemo(bool on) { m_demo = on; }
    [[nodiscard]] bool autopilot() const { return m_autopilot; }

    // The tractor in play, or the hitched rig once it is the one being driven; empty in menus.
    [[nodiscard]] SceneObject drivenVehicle();

    // Where the built-in driver heads from the vehicle in play, as a player reads it off the
    // guide arrow: bearing in radians (positive to the right), distance in metres, and whether
    // to stop there. Empty in menus and when there is nothing to head for.
    struct Heading {
        float bearing = 0.0f;
        float distance = 0.0f;
        bool stopThere = false;
    };
    [[nodiscard]] std::optional<Heading> heading();

    // EngineSystem: after the platform has read its input, before physics.
    void beginFrame(Engine& engine, double realSeconds) override;
    void sceneUnloading(Engine& engine) override;

    // DrivenVehicleControl
    bool setDrive(float throttle, float steer, std::string& error) override;
    bool touch(std::string_view tag, std::string& error) override;
    bool leave(std::string& error) override;
    bool setAutopilot(bool on, std::string& error) override;
    bool rclick(std::string_view objectName, std::string& error) override;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // What the driver looks for in the scene every frame, searched again only when the world's
    // structure has changed since.
    struct Lookups {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<ObjectId> cars;  // objects with a car controller, in scene order
        SceneObject tractor;         // the first with a tractor controller
        std::vector<ObjectId> buttons;
        SceneObject gate;  // the next element of the checkpoint chain, empty once it is used up
        bool gateIsZone = false;
        // Active trigger zones of the tags the driver heads for.
        std::vector<SceneObject> finishes;
        std::vector<SceneObject> stops;  // "Bus_Park", then "comleting"
        std::size_t parks = 0;           // how many of `stops` are "Bus_Park"
        bool instructions = false;
        bool levelComplete = false;
        bool failed = false;
        bool mainMenu = false;
        bool levelSelection = false;
    };
    const Lookups& lookups();

    // `at` is where the vehicle stands this frame.
    void drive(SceneObject vehicle, Vec3 at);
    void pressPanels();
    bool press(std::string_view handler, const HandlerArg& arg = {});
    [[nodiscard]] std::optional<Vec3> goal(SceneObject vehicle, Vec3 from, bool& stopThere);
    [[nodiscard]] std::optional<Heading> headingOf(SceneObject vehicle, Vec3 at);
    void holdInZone(SceneObject vehicle);

    Engine& m_engine;
    Lookups m_lookups;
    std::optional<DriveInput> m_held;
    bool m_autopilot = false;
    bool m_demo = false;
    SceneObject m_zone;
    std::optional<Pose> m_beforeTouch;
    Vec3 m_lastPosition;
    float m_speed = 0.0f;
    int m_stuckFrames = 0;
    int m_reverseFrames = 0;
    int m_pressCooldown = 0;
};

}  // namespace furrow
