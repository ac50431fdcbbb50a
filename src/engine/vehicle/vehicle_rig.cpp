/*
 * Turns a design into component data on the chassis and on four new child objects, then returns
 * handles to them all. The chassis must already be a live object with components.
 */
#include "engine/vehicle/vehicle_rig.hpp"

namespace furrow {

VehicleRig rigVehicle(World& world, SceneObject chassis, const VehicleDesign& design) {
    VehicleRig rig{chassis, {}};
    Components& c = *chassis.components();
    RigidBodyData body;
    body.mass = design.mass;
    c.rigidBody = body;
    ColliderData box;
    box.shape = ColliderShape::Box;
    box.size = design.chassisSize;
    box.center = design.chassisCenter;
    // This replaces the whole list, so colliders the chassis had before are gone.
    c.colliders = {box};
    c.vehicleController = VehicleControllerData{design.engineTorque};

    struct Place {
        const char* name;
        Vec3 at;
        float radius;
    };
    // Half the track goes to each side of the centre line: a rear track of 1.8 puts RL at x = -0.9
    // and RR at +0.9. The order must match VehicleRig::wheels, because the loop below copies by
    // index.
    const Place places[4] = {
        {"FL", {-0.5f * design.frontTrack, design.frontAxleY, design.frontAxleZ}, design.frontRadius},
        {"FR", {0.5f * design.frontTrack, design.frontAxleY, design.frontAxleZ}, design.frontRadius},
        {"RL", {-0.5f * design.rearTrack, design.rearAxleY, design.rearAxleZ}, design.rearRadius},
        {"RR", {0.5f * design.rearTrack, design.rearAxleY, design.rearAxleZ}, design.rearRadius},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject wheel = world.create(places[i].name, chassis);
        wheel.transform().setLocalPosition(places[i].at);
        WheelColliderData data;
        data.radius = places[i].radius;
        data.suspension = design.suspensionRest;
        wheel.components()->wheelCollider = data;
        rig.wheels[i] = wheel;
    }
    return rig;
}

}  // namespace furrow
