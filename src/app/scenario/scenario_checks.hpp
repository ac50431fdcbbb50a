#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/scenario_host.hpp"
#include "app/scenario/scenario_script.hpp"
#include "engine/ui/font.hpp"

namespace furrow {

struct CheckResult {
    bool holds = false;
    std::string expected;  // "scene main"
    std::string found;     // "Loading"
};

// `fonts` measures the texts of the screen checks.
[[nodiscard]] CheckResult evaluateCheck(const Check& check, ScenarioHost& host, FontCache& fonts);

enum class ControlKind : unsigned char { Button, Slider };

// The buttons or sliders with a binding that matches, as a player's click would reach them.
struct BoundControls {
    std::vector<SceneObject> active;    // on objects active in the hierarchy, in scene order
    std::vector<SceneObject> inactive;  // the same binding on inactive objects
    // Bindings to the same handler whose argument did not match, as "setlevel 2".
    std::vector<std::string> otherArguments;
};

[[nodiscard]] BoundControls findBound(World& world, const BindingRef& ref, ControlKind kind);
// The first binding of a control that matches; nullptr when none does.
[[nodiscard]] const Binding* matchingBinding(World& world, SceneObject control, const BindingRef& ref,
                                             ControlKind kind);
// What a failed search found, for "no active button bound to X, found ...".
[[nodiscard]] std::string describeMiss(const BoundControls& controls);

// "main" and "Main" are the one menu scene.
[[nodiscard]] bool sameScene(std::string_view a, std::string_view b);
// "1", "1.0", "0.25": a float always shows a point, as scripts write it.
[[nodiscard]] std::string formatPref(const PrefsValue& value);

}  // namespace furrow
