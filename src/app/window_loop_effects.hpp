#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/vehicle_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"

namespace furrow {

class RaycastVehicle;
class TerrainMesh;

// The driven vehicle's dust on bare earth, exhaust smoke that thickens as the engine works, mud
// thrown up in mud and a splash where it drives into water. Only drawn runs have it: it reads
// the game and changes nothing in it, and its randomness is its own. What is in the air goes on
// moving in real time, so a splash lands while the mission stands still; new particles come
// only as game time passes.
class VehicleEffects final : public EngineSystem {
public:
    // `ground` is the drawn ground, whose cover says where the earth is bare.
    VehicleEffects(VehicleDriver& driver, const TerrainMesh& ground) : m_driver(driver), m_ground(ground) {}

    void beginFrame(Engine& engine, double realSeconds) override;
    void endFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

    [[nodiscard]] const ParticlePool& pool() const { return m_pool; }

private:
    // Particles due this frame from an emitter at `perSecond`, carrying the fraction over.
    int due(float& carry, float perSecond, float seconds);
    void findMarks(World& world);
    // How bare the ground is at a point: 0 on grass and crops, 1 on the track.
    [[nodiscard]] float earthAt(Vec3 at) const;
    void exhaust(const Transform& body, const RaycastVehicle& v, float seconds);
    void wheels(const Transform& body, const RaycastVehicle& v, float seconds);
    void splash(const Transform& body, const RaycastVehicle& v);

    VehicleDriver& m_driver;
    const TerrainMesh& m_ground;
    ParticlePool m_pool;
    EffectRandom m_random;
    std::uint64_t m_structure = ~std::uint64_t{0};
    std::vector<SceneObject> m_water;
    std::vector<SceneObject> m_mud;
    ObjectId m_vehicle;
    float m_realSeconds = 0.0f;
    bool m_inWater = false;
    float m_smokeCarry = 0.0f;
    std::array<float, 4> m_wheelCarry{};
};

}  // namespace furrow
