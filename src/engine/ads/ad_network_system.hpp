#pragma once

#include "engine/ads/ad_network.hpp"
#include "engine/core/engine.hpp"

namespace furrow {

// Gives the ad network its share of every frame, in real time: loads answer even while the
// game is frozen.
class AdNetworkSystem final : public EngineSystem {
public:
    explicit AdNetworkSystem(AdNetwork& network) : m_network(network) {}
    void beginFrame(Engine& /*engine*/, double realSeconds) override { m_network.advance(realSeconds); }

private:
    AdNetwork& m_network;
};

}  // namespace furrow
