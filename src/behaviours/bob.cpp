/*
 * Moves an object on a sine about its starting local position, keeping the phase within one turn.
 */
#include "behaviours/bob.hpp"

#include <cmath>

namespace furrow {

void Bob::start() { m_rest = transform().localPosition(); }

void Bob::lateUpdate() {
    m_phase = std::fmod(m_phase + app().deltaTime() / period, 1.0f);
    transform().setLocalPosition(m_rest + Vec3{0, height * std::sin(2.0f * kPi * m_phase), 0});
}

}  // namespace furrow
