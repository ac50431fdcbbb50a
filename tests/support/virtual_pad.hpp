#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

namespace furrow::test {

// A game controller made with SDL's virtual joystick: plugged in and out at will, its sticks,
// triggers and buttons set by the test, and the rumble it is asked for recorded.
class VirtualPad {
public:
    static constexpr Sint16 kReleased = -32768;

    VirtualPad() = default;
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad() {
        if (plugged()) unplug();
    }

    // SDL takes the first values it reads as where the axes rest, so a test reads one frame
    // before it presses anything.
    void plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = &VirtualPad::recordRumble;
        m_device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(m_device, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(m_device);
        ASSERT_NE(m_joystick, nullptr) << SDL_GetError();
        // A trigger's axis spans the whole range; let go, it rests at the low end.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kReleased);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kReleased);
    }
    void unplug() {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickDetachVirtual(m_device);
    }
    [[nodiscard]] bool plugged() const { return m_joystick != nullptr; }

    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, a, value); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }

    // Low and high motor strengths, in the order asked.
    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    static int recordRumble(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles.emplace_back(low, high);
        return 0;
    }

    int m_device = -1;
    SDL_Joystick* m_joystick = nullptr;
};

}  // namespace furrow::test
