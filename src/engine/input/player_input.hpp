#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/driving_controls.hpp"
#include "engine/input/menu_focus.hpp"
#include "engine/input/pointer_event.hpp"
#include "engine/input/ui_pointer_router.hpp"

namespace furrow {

class Engine;

// One frame of the player's input applied to the engine: pointer and buttons into its
// InputState, presses to the canvases or the driving controls, and the merged DriveInput.
// Knows nothing of SDL, so tests feed it plain events.
// Sets `controls` to the engine's steering mode and screen, showing them while the scene's drive
// canvas is active and `allowed`; returns that canvas.
SceneObject syncDrivingControls(Engine& engine, DrivingControls& controls, bool allowed = true);

class PlayerInput {
public:
    // The scene object the driving controls belong to; they show while it is active.
    static constexpr std::string_view kDriveCanvasName = "DriveCanvas";

    void apply(Engine& engine, const InputFrame& frame, double realSeconds);

    // Off while a full-screen advert is up: presses reach neither the canvases nor the
    // driving controls, and those held are let go.
    void setPointerRouting(bool on);

    [[nodiscard]] const UiPointerRouter& ui() const { return m_ui; }
    [[nodiscard]] DrivingControlsLayout drivingControlsLayout() const { return m_controls.layout(); }
    [[nodiscard]] std::vector<SceneObject> pressedButtons() const { return m_ui.pressedButtons(); }
    [[nodiscard]] const MenuFocus& focus() const { return m_focus; }

private:
    void syncControls(Engine& engine);
    void route(Engine& engine, const PointerEvent& event);
    void trackPrimary(Engine& engine, const PointerEvent& event);
    [[nodiscard]] bool controlsInFront(World& world, Vec2 point) const;

    UiPointerRouter m_ui;
    DrivingControls m_controls;
    MenuFocus m_focus;
    // Last layout index of the drive canvas's elements; elements after it are drawn over the controls.
    std::optional<std::size_t> m_driveCanvasEnd;
    std::optional<PointerId> m_primary;
    bool m_routing = true;
};

}  // namespace furrow
