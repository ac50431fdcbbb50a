#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/scenario_vehicle.hpp"
#include "engine/ads/simulated_ad_network.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs_format.hpp"

namespace furrow {

// The running game as a scenario sees it: one launch at a time, relaunched on request.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    [[nodiscard]] virtual Engine& engine() = 0;
    // Starts the game as a launch does: the boot scene loads and its objects get their
    // scene-start calls. Until then the engine and the ad network are there but no scene is, so
    // what a script sets of the network applies to the adverts asked for during launch.
    virtual void launch() = 0;
    [[nodiscard]] virtual bool launched() const = 0;
    // One frame of 1/60 s of real time.
    virtual void frame() = 0;
    // Quits; a new engine and ad network on the same store wait for launch(). The old engine
    // and its scene are gone.
    virtual void relaunch() = 0;

    // Every entry of the store, in key order, with its type.
    [[nodiscard]] virtual std::vector<PrefsEntry> prefsEntries() const = 0;
    // False with `error` set when the store could not keep it.
    virtual bool writePref(std::string_view key, PrefsValue value, std::string& error) = 0;

    // Empty until the simulated network or a driven vehicle exists in this build or scene.
    [[nodiscard]] virtual SimulatedAdNetwork* ads() = 0;
    [[nodiscard]] virtual DrivenVehicleControl* vehicle() = 0;

    // Saves a PNG of the current frame; false with `error` set when nothing is rendered.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace furrow
