#pragma once

#include "engine/ads/simulated_ad_network.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// Gives the ad network its share of every frame, in real time: loads answer even while the
// game is frozen.
class AdNetworkSystem final : public EngineSystem {
public:
    explicit AdNetworkSystem(SimulatedAdNetwork& network) : m_network(network) {}
    void beginFrame(Engine& /*engine*/, double realSeconds) override { m_network.advance(realSeconds); }

private:
    SimulatedAdNetwork& m_network;
};

}  // namespace furrow
