#pragma once

#include "engine/input/sdl_input.hpp"

namespace furrow {

// The browser build's accelerometer: the page's motion events, for as long as this lives, each
// handed to `input` as a reading of the device's tilt. SDL has no sensor driver there. Until
// the player has allowed motion (iOS asks on the first tap) no event comes.
class BrowserMotion {
public:
    explicit BrowserMotion(SdlInput& input);
    ~BrowserMotion();
    BrowserMotion(const BrowserMotion&) = delete;
    BrowserMotion& operator=(const BrowserMotion&) = delete;

private:
    SdlInput& m_input;
};

}  // namespace furrow
