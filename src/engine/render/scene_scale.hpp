#pragma once

#include <array>
#include <cstddef>

namespace furrow {

// The scale a weak GPU draws the 3D scene at, from the frame times it gives: a step down when
// the frames stay slower than the budget, a step back up only when they are fast enough that
// the larger scene would still fit, so that it does not go back and forth.
class SceneScale {
public:
    static constexpr std::array<float, 3> kLevels{1.0f, 0.75f, 0.5f};
    // Frames averaged for each decision; after a change, the next waits for as many new ones.
    static constexpr std::size_t kWindow = 20;

    explicit SceneScale(double budgetSeconds = 1.0 / 30.0) : m_budget(budgetSeconds) {}

    // One frame's seconds; a pause longer than half a second (a page hidden, a load) is not
    // counted. Returns the scale of the next frame.
    float frame(double seconds);
    [[nodiscard]] float scale() const { return kLevels[m_level]; }

private:
    double m_budget;
    std::size_t m_level = 0;
    std::size_t m_frames = 0;
    double m_seconds = 0.0;
};

}  // namespace furrow
