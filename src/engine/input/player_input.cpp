/*
 * Applies one gathered frame to the engine: lays out the canvases, passes each pointer event on,
 * moves the menu focus and merges keys, controller and on-screen controls into one DriveInput.
 * Every pointer event takes two paths: trackPrimary keeps the single mouse-like pointer of
 * InputState, and route offers presses to the driving controls or the canvases. Layout and control
 * sync must come before the events, because routing compares layout positions to tell which of the
 * two lies in front.
 */
#include "engine/input/player_input.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/keyboard_drive.hpp"

namespace furrow {

SceneObject syncDrivingControls(Engine& engine, DrivingControls& controls, bool allowed) {
    World& world = engine.world();
    const SceneObject canvas = world.handle(world.find(PlayerInput::kDriveCanvasName));
    controls.setMode(engine.steeringInputMode());
    controls.setScreen(engine.viewport());
    controls.setVisible(allowed && canvas.activeInHierarchy(), canvas.valid() ? canvas.id() : ObjectId{});
    return canvas;
}

void PlayerInput::setPointerRouting(bool on) {
    // Setting the same value again does nothing; held presses are let go only on the change from
    // on to off.
    if (on == m_routing) return;
    m_routing = on;
    if (!on) {
        m_ui.cancelAll();
        m_controls.releaseAll();
    }
}

void PlayerInput::apply(Engine& engine, const InputFrame& frame, double realSeconds) {
    World& world = engine.world();
    m_ui.layOut(world, engine.viewport());
    syncControls(engine);

    for (const PointerEvent& event : frame.pointers) {
        // Runs even with routing off, so InputState still follows the pointer while no button or
        // control reacts.
        trackPrimary(engine, event);
        route(engine, event);
    }
    const bool pressed = std::any_of(frame.pointers.begin(), frame.pointers.end(),
                                     [](const PointerEvent& e) { return e.phase == PointerPhase::Down; });
    // With routing off the focus gets no keys but still gathers its candidates. The vector made by
    // the conditional lives until the call returns, long enough for the span over it.
    m_focus.apply(engine, m_ui.layout(), m_controls.visible(), m_routing ? frame.nav : std::vector<NavKey>{}, pressed);
    InputState& in = engine.input();
    // Slot 0 belongs to the primary pointer, so the right button lands in slot 1 and the middle
    // one in slot 2.
    for (std::size_t i = 0; i < frame.otherButtonsDown.size(); ++i) {
        if (frame.otherButtonsDown[i]) in.mouseDown[i + 1] = true;
        in.mouseHeld[i + 1] = frame.otherButtonsHeld[i];
    }

    const DriveInput keys = driveFromKeys(frame.keys);
    // Tilt and key steering go in before advance, so that it steps with this frame's values.
    m_controls.setTilt(frame.tiltDegrees);
    m_controls.setKeySteer(keys.steer);
    m_controls.advance(realSeconds);
    m_ui.flush(engine);
    const DriveInput pad = driveFromPad(m_routing ? frame.pad : PadState{});
    in.drive = mergeDrive(mergeDrive(keys, pad), m_controls.drive());
    if (frame.padLost) engine.requestPause();
    if (frame.quit) engine.quit();
}

void PlayerInput::syncControls(Engine& engine) {
    World& world = engine.world();
    const SceneObject canvas = syncDrivingControls(engine, m_controls, m_routing);

    // Cleared first, so an index from an earlier layout cannot survive when the canvas is absent
    // from this one.
    m_driveCanvasEnd.reset();
    const std::vector<UiNode>& nodes = m_ui.layout().nodes();
    std::size_t i = 0;
    while (i < nodes.size() && nodes[i].id != canvas.id()) ++i;
    if (i == nodes.size()) return;
    // An element comes before its children, so the canvas's elements follow it in one run.
    while (i + 1 < nodes.size() && descendsFrom(world, nodes[i + 1].id, canvas.id())) ++i;
    // With nodes [menu, canvas, wheel, pedal, popup], where wheel and pedal are under the canvas,
    // this is 3; a hit on popup at 4 is then in front of the controls.
    m_driveCanvasEnd = i;
}

bool PlayerInput::controlsInFront(World& world, Vec2 point) const {
    const std::optional<std::size_t> front = m_ui.frontmostAt(world, point);
    if (!front) return true;
    return m_driveCanvasEnd && *front <= *m_driveCanvasEnd;
}

void PlayerInput::trackPrimary(Engine& engine, const PointerEvent& event) {
    InputState& in = engine.input();
    // Until a press claims the role, the mouse counts as primary, so hovering moves the pointer.
    // If finger 0 is down and finger 1 joins, only finger 0 is followed; when it lifts, finger 1
    // does not take over, since only a Down claims the role.
    const bool isPrimary = m_primary ? *m_primary == event.id : event.id == kMousePointer;
    if (event.phase == PointerPhase::Down && !m_primary) {
        m_primary = event.id;
        in.pointer = event.position;
        in.mouseDown[0] = true;
        in.mouseHeld[0] = true;
        return;
    }
    if (!isPrimary) return;
    in.pointer = event.position;
    if (event.phase == PointerPhase::Up || event.phase == PointerPhase::Cancel) {
        m_primary.reset();
        in.mouseHeld[0] = false;
    }
}

void PlayerInput::route(Engine& engine, const PointerEvent& event) {
    World& world = engine.world();
    switch (event.phase) {
        case PointerPhase::Down:
            // A new press first drops whatever the same pointer still held, so a lost release
            // leaves nothing pressed. This comes before the routing check and so happens with
            // routing off too.
            m_ui.cancel(event.id);
            m_controls.release(event.id);
            if (!m_routing) return;
            if (m_controls.visible() && controlsInFront(world, event.position) &&
                m_controls.press(event.id, event.position))
                return;
            m_ui.press(world, event.id, event.position);
            return;
        case PointerPhase::Move:
            // Goes to both, since no record is kept here of which one took the press.
            m_ui.move(world, event.id, event.position);
            m_controls.move(event.id, event.position);
            return;
        case PointerPhase::Up:
            m_ui.release(world, event.id, event.position);
            m_controls.release(event.id);
            return;
        case PointerPhase::Cancel:
            m_ui.cancel(event.id);
            m_controls.release(event.id);
            return;
    }
}

}  // namespace furrow
