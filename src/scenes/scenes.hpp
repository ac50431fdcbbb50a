#pragma once

#include "engine/ads/ad_config.hpp"
#include "engine/core/engine.hpp"
#include "scenes/level_data.hpp"

namespace furrow {

enum class Campaign : unsigned char { Tow, Cargo };

// Everything the scenes are built from, read and checked once at start.
struct SceneSetup {
    Campaign campaign = Campaign::Tow;
    AdConfig ads;
    CampaignLayout levels;
};

class BulletPhysics;

// Registers "Loading", "main" (also as "Main") and "NewGame" with their builders.
void registerScenes(Engine& engine, const SceneSetup& setup, BulletPhysics& physics);

}  // namespace furrow
