#include "engine/vehicle/vehicle_rig.hpp"

namespace furrow {

VehicleRig rigVehicle(World& world, SceneObject chassis, const VehicleSpec& spec) {
    VehicleRig rig{chassis, {}};
    Components& c = *chassis.components();
    RigidBodyData body;
    body.mass = spec.mass;
    c.rigidBody = body;
    ColliderData box;
    box.shape = ColliderShape::Box;
    box.size = spec.chassisSize;
    box.center = spec.chassisCenter;
    c.colliders = {box};
    c.vehicleController = VehicleControllerData{spec.engineTorque};

    struct Place {
        const char* name;
        Vec3 at;
        float radius;
    };
    const Place places[4] = {
        {"FL", {-0.5f * spec.frontTrack, spec.frontAxleY, spec.frontAxleZ}, spec.frontRadius},
        {"FR", {0.5f * spec.frontTrack, spec.frontAxleY, spec.frontAxleZ}, spec.frontRadius},
        {"RL", {-0.5f * spec.rearTrack, spec.rearAxleY, spec.rearAxleZ}, spec.rearRadius},
        {"RR", {0.5f * spec.rearTrack, spec.rearAxleY, spec.rearAxleZ}, spec.rearRadius},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject wheel = world.create(places[i].name, chassis);
        wheel.transform().setLocalPosition(places[i].at);
        WheelColliderData data;
        data.radius = places[i].radius;
        data.suspension = spec.suspensionRest;
        wheel.components()->wheelCollider = data;
        rig.wheels[i] = wheel;
    }
    return rig;
}

}  // namespace furrow
